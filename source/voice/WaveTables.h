#pragma once

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// One single-cycle table per periodic waveform, built once and then shared read-only by every
// voice, so the audio thread reads it without locks.
class WaveTableList
{
public:
    enum Wave { sine = 0, saw, triangle, square, noise, numWaves };

    static constexpr int tableLength = 1024;
    static constexpr int numTables = 4; // noise has no table

    WaveTableList() { build(); }

    // Fills the four tables in wave order; the constructor has already done so.
    void build();

    // Out-of-range reads give silence instead of reading past a table.
    double read (int wave, int index) const noexcept
    {
        return juce::isPositiveAndBelow (wave, numTables) ? tables[(size_t) wave][index] : 0.0;
    }

    std::array<juce::Array<double>, numTables> tables;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveTableList)
};

// A phase accumulator over one table cycle with hard sync to a virtual master cycle. Sine and
// triangle interpolate between table samples; saw and square take the raw sample and smooth their
// jumps with a polyBLEP; noise ignores the tables.
class OscWaves
{
public:
    OscWaves (const WaveTableList* tables, double cycleLength, double initialSampleRate) noexcept
        : tableSet (tables), tableLength (cycleLength), sampleRate (initialSampleRate), syncPeriod (cycleLength)
    {
        noiseRandom.setSeedRandomly();
    }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept { sampleRate = (double) (int) spec.sampleRate; }

    void reset() noexcept
    {
        phase = 0.0;
        syncPhase = 0.0;
    }

    // Advances one sample at the given frequency in Hz and returns the waveform's sample there.
    double get_nextSample (double frequency, int wave) noexcept;

    static double polyBLEP (double t, double dt) noexcept;

    const WaveTableList* tableSet = nullptr;
    double tableLength = 1024.0;
    double sampleRate = 44100.0;     // always a whole number of Hz
    double phase = 0.0;              // read position in table samples
    double phaseIncrement = 0.0;
    double syncPeriod = 1024.0;      // master cycle length in table samples, written by the voice
    double syncPhase = 0.0;
    juce::Random noiseRandom;

private:
    double incrementFrequency = std::numeric_limits<double>::quiet_NaN();
    double incrementTableLength = 0.0;
    double incrementSampleRate = 0.0;
    double incrementForFrequency = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscWaves)
};
