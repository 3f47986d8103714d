#pragma once

#include "effects/EffectContext.h"

#include <juce_dsp/juce_dsp.h>

// The "Phasor" node: JUCE's phaser. Its mix knob runs from -1 to 1 and is mapped onto the
// phaser's 0..1 wet proportion.
class PhaserEffect
{
public:
    PhaserEffect() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Processes channels [0, context.numChannels) of the node buffer in place.
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context);

private:
    juce::dsp::Phaser<float> phaser;
    // Stands in for the right channel in a mono host: the phaser is prepared for two channels.
    juce::AudioBuffer<float> silentSecondChannel;
    int maximumBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserEffect)
};
