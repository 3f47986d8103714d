#include "voice/WaveTables.h"

#include <cmath>

void WaveTableList::build()
{
    constexpr auto pi = 3.141592653589793;

    for (auto& table : tables)
        table.clearQuick();

    for (int i = 0; i < tableLength; ++i)
        tables[sine].add (std::sin (2.0 * pi * i / tableLength));

    for (int i = 0; i < tableLength; ++i)
        tables[saw].add (2.0 * i / tableLength - 1.0);

    for (int i = 0; i < tableLength; ++i)
        tables[triangle].add (std::abs (i - tableLength / 2) / (double) tableLength * 4.0 - 1.0);

    for (int i = 0; i < tableLength; ++i)
        tables[square].add (i < tableLength / 2 ? 1.0 : -1.0);
}

namespace
{
// Brings x into [0, length) however far outside it lies.
double foldIntoCycle (double x, double length) noexcept
{
    auto folded = std::fmod (x, length);
    if (folded < 0.0)
        folded += length;
    return folded < length ? folded : 0.0;
}
} // namespace

double OscWaves::polyBLEP (double t, double dt) noexcept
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

double OscWaves::get_nextSample (double frequency, int wave) noexcept
{
    // The frequency changes only under modulation; the division is skipped while it holds.
    if (frequency != incrementFrequency || tableLength != incrementTableLength || sampleRate != incrementSampleRate)
    {
        incrementFrequency = frequency;
        incrementTableLength = tableLength;
        incrementSampleRate = sampleRate;
        incrementForFrequency = frequency * tableLength / sampleRate;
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
        return (double) noiseRandom.nextFloat() * 0.25 - 0.125;

    const auto t = phase / tableLength;
    const auto dt = phaseIncrement / tableLength;

    if (wave == WaveTableList::square)
    {
        // t lies in [0, 1), so this is fmod (t + 0.5, 1.0) without the call (x - 1 is exact there).
        const auto halfCycleLater = t + 0.5 >= 1.0 ? (t + 0.5) - 1.0 : t + 0.5;
        return tableSet->read (wave, index) + polyBLEP (t, dt) - polyBLEP (halfCycleLater, dt);
    }

    if (wave == WaveTableList::saw)
        return tableSet->read (wave, index) - polyBLEP (t, dt);

    const auto cycle = (int) tableLength;
    const auto nextIndex = index + 1 < cycle ? index + 1 : (index + 1) % cycle;
    const auto a = (float) tableSet->read (wave, index);
    const auto b = (float) tableSet->read (wave, nextIndex);
    const auto frac = (float) (phase - index);
    return (double) (b * frac + (1.0f - frac) * a);
}
