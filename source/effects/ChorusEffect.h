#pragma once

#include "effects/EffectContext.h"
#include "effects/StereoChorus.h"

#include <juce_dsp/juce_dsp.h>

// The "Chorus" node: JUCE's chorus (as StereoChorus), with the centre delay gliding one step per
// block so that a moved delay knob sweeps instead of clicking.
class ChorusEffect
{
public:
    ChorusEffect() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Processes channels [0, context.numChannels) of the node buffer in place.
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context);

private:
    StereoChorus chorus;
    juce::SmoothedValue<float> centreDelaySmoother; // ms
    // Stands in for the right channel in a mono host: the chorus is prepared for two channels.
    juce::AudioBuffer<float> silentSecondChannel;
    int maximumBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusEffect)
};
