#pragma once

#include "effects/EffectContext.h"
#include "effects/EffectLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// A feed-forward comb: the input twice plus the input delayed by up to 200 samples, the delay
// swept by an LFO.
class CombFilterEffect
{
public:
    CombFilterEffect() = default;

    // One second of history per channel, a 0.5 s glide for the delay knob, and the LFO.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context) noexcept;

private:
    std::array<std::vector<float>, 2> combBuffers;
    int combWriteIndex = 0;
    int combSize = 0;
    juce::SmoothedValue<float> combDelaySmoother { 5.0f }; // the knob's default: no glide at start-up
    EffectLfo lfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CombFilterEffect)
};
