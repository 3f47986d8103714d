/*
 * Produces a linear attack, decay, sustain and release level, one value per getNextSample() call.
 * Setting parameters turns times into per-sample steps; noteOn() and noteOff() choose the stage,
 * and getNextSample() adds or subtracts that stage's step until its limit is reached. Level and
 * stage persist between calls, so parameters may change while a note sounds.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// juce::ADSR's arithmetic step for step (the same float rates from the same expressions, the same
// state changes), with the stage tests in getNextSample() written as a chain of comparisons: the
// voices call it four times per sample, and the jump table a switch compiles to costs more there
// than the comparisons. The moving stages come first: a sound's envelopes spend most samples in
// a long decay or release.
class VoiceEnvelope
{
public:
    using Parameters = juce::ADSR::Parameters;

    VoiceEnvelope() noexcept { recalculateRates(); }

    void setParameters (const Parameters& newParameters) noexcept
    {
        parameters = newParameters;
        recalculateRates();
    }

    const Parameters& getParameters() const noexcept { return parameters; }

    bool isActive() const noexcept { return state != State::idle; }

    // The attack and decay steps keep the old rate until setParameters() is called, so set the
    // sample rate first.
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    void reset() noexcept
    {
        envelopeVal = 0.0f;
        state = State::idle;
    }

    void noteOn() noexcept
    {
        // The level is not cleared here, so a retriggered note attacks from where the envelope
        // stands. A stage without a positive rate is skipped.
        if (attackRate > 0.0f)
        {
            state = State::attack;
        }
        else if (decayRate > 0.0f)
        {
            envelopeVal = 1.0f;
            state = State::decay;
        }
        else
        {
            envelopeVal = parameters.sustain;
            state = State::sustain;
        }
    }

    void noteOff() noexcept
    {
        if (state == State::idle)
            return;

        if (parameters.release > 0.0f)
        {
            // The step is taken from the current level, so the release lasts its full time
            // wherever it starts: from 0.5 over 0.1 s at 44100 Hz it is 0.5 / 4410, about
            // 0.000113.
            releaseRate = (float) (envelopeVal / (parameters.release * sampleRate));
            state = State::release;
        }
        else
        {
            reset();
        }
    }

    float getNextSample() noexcept
    {
        if (state == State::decay)
        {
            envelopeVal -= decayRate;

            if (envelopeVal <= parameters.sustain)
            {
                envelopeVal = parameters.sustain;
                goToNextState();
            }
        }
        else if (state == State::release)
        {
            envelopeVal -= releaseRate;

            // Ending the release resets the level, so the value returned is 0 and not a negative
            // overshoot.
            if (envelopeVal <= 0.0f)
                goToNextState();
        }
        else if (state == State::sustain)
        {
            // Reading the sustain again each sample makes a changed setting take effect at once
            // during a held note.
            envelopeVal = parameters.sustain;
        }
        else if (state == State::attack)
        {
            envelopeVal += attackRate;

            if (envelopeVal >= 1.0f)
            {
                envelopeVal = 1.0f;
                goToNextState();
            }
        }
        else
        {
            return 0.0f;
        }

        return envelopeVal;
    }

private:
    enum class State
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    void recalculateRates() noexcept
    {
        const auto getRate = [] (float distance, float timeInSeconds, double sr) {
            // A time of 0 gives -1, which marks the stage as one to skip and avoids dividing by
            // zero. A full-range attack of 0.1 s at 44100 Hz gives about 0.000227 per sample.
            return timeInSeconds > 0.0f ? (float) (distance / (timeInSeconds * sr)) : -1.0f;
        };

        attackRate = getRate (1.0f, parameters.attack, sampleRate);
        decayRate = getRate (1.0f - parameters.sustain, parameters.decay, sampleRate);
        releaseRate = getRate (parameters.sustain, parameters.release, sampleRate);

        // New parameters can leave the running stage with nothing to do, for example a decay
        // already below a raised sustain; it then moves on at once.
        if ((state == State::attack && attackRate <= 0.0f)
            || (state == State::decay && (decayRate <= 0.0f || envelopeVal <= parameters.sustain))
            || (state == State::release && releaseRate <= 0.0f))
        {
            goToNextState();
        }
    }

    void goToNextState() noexcept
    {
        if (state == State::attack)
        {
            // The decay rate is also not positive when sustain is 1, as there is no distance to
            // fall.
            state = decayRate > 0.0f ? State::decay : State::sustain;
            return;
        }

        if (state == State::decay)
        {
            state = State::sustain;
            return;
        }

        if (state == State::release)
            reset();
    }

    State state = State::idle;
    Parameters parameters;
    // The default lets the constructor compute rates before a sample rate is set.
    double sampleRate = 44100.0;
    float envelopeVal = 0.0f;
    float attackRate = 0.0f;
    float decayRate = 0.0f;
    float releaseRate = 0.0f;
};
