#pragma once

#include "effects/EffectContext.h"
#include "effects/ReverbNetwork.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// juce::Reverb's network (ReverbNetwork) driven by the five reverb knobs. It always works on both
// channels: its tail is stereo even when the host is mono.
class ReverbEffect
{
public:
    ReverbEffect() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context) noexcept;

private:
    ReverbNetwork reverb;
    juce::Reverb::Parameters parameters; // room 0.5, damping 0.5, wet 0.33, dry 0.4, width 1, never frozen

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbEffect)
};
