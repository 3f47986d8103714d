/*
 * Computes one cycle each of sine, saw, triangle and square, and folds far-out positions back into
 * a cycle.
 */
#include "voice/WaveTables.h"

#include <cmath>

void WaveTableList::build()
{
    constexpr auto piRadians = 3.141592653589793;

    for (auto& table : tables)
        table.clearQuick();

    for (int i = 0; i < tableLength; ++i)
        tables[sine].add (std::sin (2.0 * piRadians * i / tableLength));

    for (int i = 0; i < tableLength; ++i)
        tables[saw].add (2.0 * i / tableLength - 1.0);

    // Starts at its peak: i = 0 gives 1, 256 gives 0, 512 gives -1.
    for (int i = 0; i < tableLength; ++i)
        tables[triangle].add (std::abs (i - tableLength / 2) / (double) tableLength * 4.0 - 1.0);

    for (int i = 0; i < tableLength; ++i)
        tables[square].add (i < tableLength / 2 ? 1.0 : -1.0);
}

double OscWaves::foldIntoCycle (double x, double length) noexcept
{
    auto folded = std::fmod (x, length);
    if (folded < 0.0)
        folded += length;
    // A tiny negative remainder plus length can round up to length itself, one past the last
    // sample.
    return folded < length ? folded : 0.0;
}
