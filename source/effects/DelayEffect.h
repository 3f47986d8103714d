#pragma once

#include "effects/EffectContext.h"
#include "effects/LinearDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// A feedback delay of up to five seconds whose time glides towards its target, so that moving
// the time knob or changing the tempo bends the pitch instead of clicking.
class DelayEffect
{
public:
    DelayEffect() = default;

    // Replaces the line by one of (int) (5 x sample rate) samples and restarts the time glide at 0.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context) noexcept;

    // The time the delay glides towards: the time knob, or a note value at the given tempo.
    static float targetTimeSeconds (const EffectValues& values, double bpm) noexcept;

    int getMaximumDelayInSamples() const noexcept { return delayLine.getMaximumDelayInSamples(); }

private:
    LinearDelayLine delayLine;
    double sampleRate = 44100.0;
    std::array<float, 2> delayLastOut {};
    float delaySmoothedTime = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayEffect)
};
