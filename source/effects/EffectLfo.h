#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// The low-frequency oscillator behind the comb filter, the tremolo and the vibrato. Each waveform
// has its own oscillator, so switching waveforms resumes that waveform's phase and glides from
// the rate it last had.
class EffectLfo
{
public:
    enum Waveform : int
    {
        sine = 0,
        square,
        saw,
        inverseSaw,
        numWaveforms
    };

    EffectLfo() = default;

    // Installs the waveforms and prepares every oscillator (phase reset, 50 ms rate glide).
    void setParamaters (const juce::dsp::ProcessSpec& spec);

    // Applies to the waveform that is selected now; call selectWaveform afterwards, so that a
    // waveform change picks up the current rate one block later.
    void setFrequency (float rateHz) noexcept;
    void selectWaveform (int waveform) noexcept;

    // Sets this block's rate on the current waveform, then selects the block's waveform.
    void updateForBlock (float rateHz, int waveform) noexcept;

    int getWaveform() const noexcept { return waveIndex; }

    // One sample in [-1, 1] of the selected waveform.
    double processSample() noexcept;

private:
    std::array<juce::dsp::Oscillator<float>, numWaveforms> waveOscillators;
    int waveIndex = sine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectLfo)
};

// The rate of an LFO that completes one cycle per note value syncValues[syncIndex] at this tempo.
float tempoSyncedRate (double bpm, float syncIndexValue) noexcept;

// The note-value index of a sync choice parameter, kept inside the table.
int syncIndexFromValue (float syncIndexValue) noexcept;
