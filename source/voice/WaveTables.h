#pragma once

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <limits>

// One single-cycle table per periodic waveform, built once and then shared read-only by every
// voice, so the audio thread reads it without locks.
class WaveTableList
{
public:
    enum Wave
    {
        sine = 0,
        saw,
        triangle,
        square,
        noise,
        numWaves
    };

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
    // Defined here so the voice's sample loop can keep the oscillator's state in registers.
    inline double get_nextSample (double frequency, int wave) noexcept;

    // For a run of samples in which tableLength, sampleRate, the waveform and the tables stay as
    // they are: the voice calls beginSteadyRun() once and then nextSampleSteady(), which gives what
    // get_nextSample() would but compares only the frequency with the one the increment was
    // computed for, and reads the table found here.
    void beginSteadyRun (int wave) noexcept
    {
        if (tableLength != incrementTableLength || sampleRate != incrementSampleRate)
        {
            incrementFrequency = std::numeric_limits<double>::quiet_NaN();
            steadyInverseLength = exactInverseOf (tableLength); // frexp is a library call: not every block
        }
        incrementTableLength = tableLength;
        incrementSampleRate = sampleRate;

        // A waveform without a table reads as silence, like WaveTableList::read().
        const auto hasTable = tableSet != nullptr && juce::isPositiveAndBelow (wave, WaveTableList::numTables);
        steadyTable = hasTable ? tableSet->tables[(size_t) wave].begin() : nullptr;
        steadyTableSize = hasTable ? tableSet->tables[(size_t) wave].size() : 0;
    }

    // The state a steady run works on. The voice copies it out for a stretch of samples and back
    // afterwards: held in a local, it stays in registers, where the oscillator's own members would
    // be reloaded and stored every sample (the voice's stores into its sample arrays could alias
    // them). next() is nextSampleSteady() step for step.
    struct SteadyRun
    {
        double phase;
        double phaseIncrement;
        double syncPhase;
        double syncPeriod;
        double incrementFrequency;
        double incrementForFrequency;
        double tableLength;
        double sampleRate;
        const double* table;
        int tableSize;
        juce::Random* noise;
        // The step correction's share of a cycle per sample (phaseIncrement / tableLength),
        // recomputed with the increment; and 1 / tableLength when multiplying by it is dividing
        // by tableLength to the bit (a power of two), else 0.
        double cycleIncrement;
        double exactInverseLength;

        // Always inlined: the voice's sample loops are instantiated per path, waveform and kind of
        // stretch, and past GCC's inlining budget for the file a call per sample would remain.
        [[gnu::always_inline]] inline double next (double frequency, int wave) noexcept;

        double read (int index) const noexcept { return juce::isPositiveAndBelow (index, tableSize) ? table[index] : 0.0; }
    };

    SteadyRun openSteadyRun() noexcept
    {
        return { phase, phaseIncrement, syncPhase, syncPeriod, incrementFrequency, incrementForFrequency,
                 tableLength, sampleRate, steadyTable, steadyTableSize, &noiseRandom,
                 incrementForFrequency / tableLength, steadyInverseLength };
    }

    void closeSteadyRun (const SteadyRun& run) noexcept
    {
        phase = run.phase;
        phaseIncrement = run.phaseIncrement;
        syncPhase = run.syncPhase;
        syncPeriod = run.syncPeriod;
        incrementFrequency = run.incrementFrequency;
        incrementForFrequency = run.incrementForFrequency;
    }

    double nextSampleSteady (double frequency, int wave) noexcept
    {
        auto run = openSteadyRun();
        const auto sample = run.next (frequency, wave);
        closeSteadyRun (run);
        return sample;
    }

    static double polyBLEP (double t, double dt) noexcept
    {
        if (t < dt)
        {
            const auto u = t / dt;
            return 2.0 * u - u * u - 1.0;
        }

        if (t > 1.0 - dt)
        {
            const auto u = (t - 1.0) / dt;
            return u * u + 2.0 * u + 1.0;
        }

        return 0.0;
    }

    // Brings x into [0, length) however far outside it lies.
    static double foldIntoCycle (double x, double length) noexcept;

    // 1 / length if length is a power of two from 1 to 2^30 (x * (1 / length) and x / length are
    // then the same rounding of the same value), else 0.
    static double exactInverseOf (double length) noexcept
    {
        int exponent = 0;
        return std::frexp (length, &exponent) == 0.5 && exponent >= 1 && exponent <= 31 ? 1.0 / length : 0.0;
    }

    const WaveTableList* tableSet = nullptr;
    double tableLength = 1024.0;
    double sampleRate = 44100.0; // always a whole number of Hz
    double phase = 0.0; // read position in table samples
    double phaseIncrement = 0.0;
    double syncPeriod = 1024.0; // master cycle length in table samples, written by the voice
    double syncPhase = 0.0;
    juce::Random noiseRandom;

private:
    double incrementFrequency = std::numeric_limits<double>::quiet_NaN();
    double incrementTableLength = 0.0;
    double incrementSampleRate = 0.0;
    double incrementForFrequency = 0.0;
    const double* steadyTable = nullptr;
    int steadyTableSize = 0;
    double steadyInverseLength = 0.0; // exactInverseOf (incrementTableLength)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscWaves)
};

double OscWaves::get_nextSample (double frequency, int wave) noexcept
{
    beginSteadyRun (wave);
    return nextSampleSteady (frequency, wave);
}

double OscWaves::SteadyRun::next (double frequency, int wave) noexcept
{
    // The frequency changes only under modulation; the division is skipped while it holds.
    const auto correctsSteps = wave == WaveTableList::square || wave == WaveTableList::saw;
    if (frequency != incrementFrequency)
    {
        incrementFrequency = frequency;
        incrementForFrequency = frequency * tableLength / sampleRate;
        if (correctsSteps)
            cycleIncrement = exactInverseLength != 0.0 ? incrementForFrequency * exactInverseLength
                                                       : incrementForFrequency / tableLength;
    }
    phaseIncrement = incrementForFrequency;
    phase += phaseIncrement;
    syncPhase += phaseIncrement;

    // The audible cycle restarts where the master cycle restarts, keeping the overshoot.
    if (syncPhase >= syncPeriod)
    {
        syncPhase = std::fmod (syncPhase, syncPeriod);
        phase = std::fmod (syncPhase, tableLength);
    }

    if (syncPhase < 0.0)
    {
        syncPhase += syncPeriod;

        // Deep negative FM can step back more than a whole master cycle per sample.
        if (syncPhase < 0.0)
            syncPhase = foldIntoCycle (syncPhase, syncPeriod);
    }

    const auto wrapped = phase >= tableLength ? phase - tableLength : phase;
    if (wrapped < 0.0 || phase >= tableLength)
        phase = wrapped < 0.0 ? wrapped + tableLength : wrapped;

    // Under strong FM one sample can move the phase by more than a cycle. Left outside the cycle,
    // it would feed the step correction positions far beyond the cycle (giant output values), and
    // backwards it would drift without bound.
    if (phase < 0.0 || phase >= tableLength)
        phase = foldIntoCycle (phase, tableLength);

    const auto index = (int) phase;

    if (wave == WaveTableList::noise)
        return (double) noise->nextFloat() * 0.25 - 0.125;

    // Where in the cycle the phase lies, as phase / tableLength.
    const auto cyclePosition = [this] { return exactInverseLength != 0.0 ? phase * exactInverseLength : phase / tableLength; };

    if (wave == WaveTableList::square)
    {
        const auto t = cyclePosition();
        const auto dt = cycleIncrement;

        // t lies in [0, 1), so this is fmod (t + 0.5, 1.0) without the call (x - 1 is exact there).
        const auto halfCycleLater = t + 0.5 >= 1.0 ? (t + 0.5) - 1.0 : t + 0.5;
        return read (index) + polyBLEP (t, dt) - polyBLEP (halfCycleLater, dt);
    }

    if (wave == WaveTableList::saw)
        return read (index) - polyBLEP (cyclePosition(), cycleIncrement);

    const auto cycle = (int) tableLength;
    const auto nextIndex = index + 1 < cycle ? index + 1 : (index + 1) % cycle;
    const auto a = (float) read (index);
    const auto b = (float) read (nextIndex);
    const auto frac = (float) (phase - index);
    return (double) (b * frac + (1.0f - frac) * a);
}
