#pragma once

#include <cmath>
#include <limits>

// Some JUCE processors' feedback paths overflow for inputs near the float limit. An overflowed
// sample becomes the nearest finite value (silence for NaN); the caller learns that it happened
// so it can restart the processor from a clean state.
inline bool replaceNonFinite (float* const* channels, int numChannels, int numSamples) noexcept
{
    constexpr auto largest = std::numeric_limits<float>::max();
    auto replaced = false;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            auto& sample = channels[ch][n];

            if (! std::isfinite (sample))
            {
                sample = std::isnan (sample) ? 0.0f : std::copysign (largest, sample);
                replaced = true;
            }
        }
    }

    return replaced;
}
