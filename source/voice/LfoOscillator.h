#pragma once

#include <juce_dsp/juce_dsp.h>

// juce::dsp::Oscillator<float>'s arithmetic step for step (the 50 ms linear frequency ramp, the
// single-precision increment 2π·f / sample rate, the wrap at 2π, the waveform fed the phase from
// before the advance minus π), with one addition: skipSample() moves on without evaluating the
// waveform. A voice's LFO at depth 0 must keep its phase running, but the eight sine evaluations
// per voice and sample would cost more than the rest of the voice together.
class LfoOscillator
{
public:
    using Generator = float (*) (float);

    void initialise (Generator waveform) noexcept { generator = waveform; }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = static_cast<float> (spec.sampleRate);
        reset();
    }

    void reset() noexcept
    {
        phase.reset();

        if (sampleRate > 0)
            frequency.reset (sampleRate, 0.05);
    }

    void setFrequency (float newFrequency, bool force = false) noexcept
    {
        if (force)
            frequency.setCurrentAndTargetValue (newFrequency);
        else
            frequency.setTargetValue (newFrequency);
    }

    float processSample (float input) noexcept { return input + generator (advance()); }

    void skipSample() noexcept { advance(); }

private:
    // Returns the phase from before the advance, shifted into [-π, π).
    float advance() noexcept
    {
        const auto increment = juce::MathConstants<float>::twoPi * frequency.getNextValue() / sampleRate;
        return phase.advance (increment) - juce::MathConstants<float>::pi;
    }

    Generator generator = nullptr;
    juce::SmoothedValue<float> frequency { 440.0f };
    float sampleRate = 48000.0f;
    juce::dsp::Phase<float> phase;
};
