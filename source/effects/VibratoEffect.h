#pragma once

#include "effects/EffectContext.h"
#include "effects/EffectLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Pitch wobble from a modulated delay: the read point sits 1 + 100 x (1 + width x lfo) samples
// behind the write point. There is no dry signal.
class VibratoEffect
{
public:
    VibratoEffect() = default;

    // Five seconds of history per channel, write position 0, and the LFO.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context) noexcept;

private:
    std::array<std::vector<float>, 2> vibratoBuffers;
    int vibratoWriteIndex = 0;
    int vibratoSize = 0;
    EffectLfo lfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VibratoEffect)
};
