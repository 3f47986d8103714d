#pragma once

#include "parameters/ParametersData.h"
#include "voice/LfoOscillator.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// A voice's low-frequency modulator: one oscillator per waveform, of which the selected one runs.
// Each keeps its own phase and rate, so switching waveforms resumes where that waveform stopped.
class VoiceLfo
{
public:
    enum Waveform
    {
        sine = 0,
        saw,
        triangle,
        square,
        inverseSaw,
        numWaveforms
    };

    VoiceLfo() = default;

    // Installs the waveforms and prepares every oscillator (phase reset, 50 ms rate ramps).
    void setParamaters (juce::dsp::ProcessSpec spec);

    // Once per block: picks the waveform and sets its rate, either free in Hz or locked to the
    // tempo as one cycle per note value. Inline: a voice calls it eight times a block, and with a
    // host's blocks of a few samples the calls cost more than what they do.
    void updateForBlock (float rateHz, int rateSyncIndex, bool tempoSynced, int waveform,
                         float wholeNotesPerSecond) noexcept
    {
        waveIndex = juce::jlimit (0, numWaveforms - 1, waveform);

        auto rate = (double) rateHz;
        if (tempoSynced)
            rate = wholeNotesPerSecond / syncValues[(size_t) juce::jlimit (0, (int) syncValues.size() - 1, rateSyncIndex)];

        waveOscillators[(size_t) waveIndex].setFrequency ((float) rate);
    }

    double processSample() noexcept
    {
        return (double) waveOscillators[(size_t) waveIndex].processSample (0.0f);
    }

    // processSample() × amount, where an amount of 0 only advances the phase: a finite waveform
    // times 0 adds nothing to what it modulates, so the result is the same to the bit.
    template <typename Amount>
    double processSampleTimes (Amount amount) noexcept
    {
        if (amount == 0)
        {
            waveOscillators[(size_t) waveIndex].skipSample();
            return 0.0;
        }
        return processSample() * amount;
    }

    // What processSampleTimes (0) does numSamples times. True: the LFO is at rest, and skipping more
    // samples changes nothing until the next updateForBlock().
    bool skipSamples (int numSamples) noexcept { return waveOscillators[(size_t) waveIndex].skipSamples (numSamples); }

    // What numSamples calls of processSample() return, into samples: the phases first, then the
    // waveform over them, without a call through the waveform pointer per sample.
    void renderSamples (double* samples, int numSamples) noexcept;

    // What numSamples calls of processSampleTimes (amount) return, into samples.
    void renderSamplesTimes (float amount, double* samples, int numSamples) noexcept;

    int waveIndex = sine;

private:
    std::array<LfoOscillator, numWaveforms> waveOscillators;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceLfo)
};
