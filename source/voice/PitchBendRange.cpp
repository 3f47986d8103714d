#include "voice/PitchBendRange.h"

#include <algorithm>
#include <cmath>

namespace PitchBendRange
{
int fromStored (double value) noexcept
{
    if (! std::isfinite (value))
        return defaultSemitones;
    return (int) std::clamp (std::trunc (value), (double) minSemitones, (double) maxSemitones);
}

double factor (int wheelPosition, int semitones) noexcept
{
    // At twelve semitones the scale is exactly 1, so the octave range keeps every bent note as it was.
    const auto octaves = (wheelPosition - 8192) / 8192.0 * (semitones / 12.0);
    return (double) (float) std::pow (2.0, octaves);
}
} // namespace PitchBendRange
