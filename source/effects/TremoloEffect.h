#pragma once

#include "effects/EffectContext.h"
#include "effects/EffectLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Amplitude modulation by an LFO. The gain swings between 1 - 2 x depth and 1, so at full depth
// the troughs invert the signal.
class TremoloEffect
{
public:
    TremoloEffect() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept {}
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context) noexcept;

private:
    EffectLfo lfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TremoloEffect)
};
