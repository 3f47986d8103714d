#pragma once

#include <juce_dsp/juce_dsp.h>

#include <limits>

// juce::dsp::Oscillator<float>'s arithmetic step for step (the 50 ms linear frequency ramp, the
// single-precision increment 2π·f / sample rate, the wrap at 2π, the waveform fed the phase from
// before the advance minus π), with additions: skipSample() and skipSamples() move on without
// evaluating the waveform, and advanceInto() hands out a run of phases for the caller to shape. A
// voice's LFO at depth 0 must keep its phase running, but the eight sine evaluations per voice and
// sample would cost more than the rest of the voice together. The increment is recomputed only
// when the frequency it came from changes (the same float expression on the same value gives the
// same increment), which saves a division per sample while the rate stands still.
class LfoOscillator
{
public:
    using Generator = float (*) (float);

    void initialise (Generator waveform) noexcept { generator = waveform; }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = static_cast<float> (spec.sampleRate);
        incrementFrequency = std::numeric_limits<float>::quiet_NaN();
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

    // skipSample() numSamples times; once the rate ramp is over only the phase moves. Returns true
    // when the oscillator is at rest (ramp over, phase standing still): until its frequency is set
    // again, skipping more samples changes nothing.
    bool skipSamples (int numSamples) noexcept
    {
        auto n = 0;
        for (; n < numSamples && frequency.isSmoothing(); ++n)
            advance();

        if (n == numSamples)
            return false;

        // The target from now on. A phase that does not move (a rate of 0 Hz, the default) stays
        // where it is: it lies below 2π, so adding 0 never wraps it.
        const auto increment = incrementFor (frequency.getNextValue());
        if (increment == 0.0f)
            return true;

        for (; n < numSamples; ++n)
            phase.advance (increment);
        return false;
    }

    // The phases numSamples calls of skipSample() would feed the waveform, into shiftedPhases. Once
    // the rate ramp is over, the increment stays the same and the phase is moved on in a local.
    void advanceInto (float* shiftedPhases, int numSamples) noexcept
    {
        auto n = 0;
        for (; n < numSamples && frequency.isSmoothing(); ++n)
            shiftedPhases[n] = advance();

        if (n == numSamples)
            return;

        const auto increment = incrementFor (frequency.getNextValue());
        auto current = phase.phase;

        for (; n < numSamples; ++n)
        {
            // juce::dsp::Phase::advance(), step for step.
            const auto last = current;
            auto next = last + increment;
            while (next >= juce::MathConstants<float>::twoPi)
                next -= juce::MathConstants<float>::twoPi;
            current = next;
            shiftedPhases[n] = last - juce::MathConstants<float>::pi;
        }

        phase.phase = current;
    }

private:
    float incrementFor (float newFrequency) noexcept
    {
        // NaN never equals itself, so a NaN frequency is recomputed (to NaN) every time.
        if (! (newFrequency == incrementFrequency))
        {
            incrementFrequency = newFrequency;
            steadyIncrement = juce::MathConstants<float>::twoPi * newFrequency / sampleRate;
        }
        return steadyIncrement;
    }

    // Returns the phase from before the advance, shifted into [-π, π).
    float advance() noexcept
    {
        return phase.advance (incrementFor (frequency.getNextValue())) - juce::MathConstants<float>::pi;
    }

    Generator generator = nullptr;
    juce::SmoothedValue<float> frequency { 440.0f };
    float sampleRate = 48000.0f;
    float incrementFrequency = std::numeric_limits<float>::quiet_NaN();
    float steadyIncrement = 0.0f;
    juce::dsp::Phase<float> phase;
};
