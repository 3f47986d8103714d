/*
 * Reduces rendered samples to numbers a test can compare: pitch, crossing times, tone level, RMS,
 * peak and finiteness. The functions keep no state and leave their input unchanged, so they can be
 * called in any order, and the vector that slice returns can be passed to the others. Both
 * frequency overloads share one template.
 */
#include "helpers/SignalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace analysis
{
namespace
{
template <typename Sample>
double frequencyOf (const std::vector<Sample>& samples, double sampleRate)
{
    if (samples.size() < 2)
        return 0.0;

    // Without this, a constant offset larger than the wave's swing would leave no zero crossings
    // to count.
    const auto mean = std::accumulate (samples.begin(), samples.end(), 0.0) / (double) samples.size();
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 1; i < samples.size(); ++i)
    {
        const auto a = (double) samples[i - 1] - mean;
        const auto b = (double) samples[i] - mean;
        // Only one side includes zero, so a sample of exactly 0 counts once, and a - b is never 0
        // in the division below.
        if (a < 0.0 && b >= 0.0)
        {
            // A straight line between the two samples: a = -0.25 and b = 0.75 put the crossing
            // 0.25 of a sample after i - 1.
            const auto position = (double) (i - 1) + a / (a - b);
            if (crossings++ == 0)
                first = position;
            last = position;
        }
    }

    // N crossings enclose N - 1 periods: crossings at 10.5, 110.5 and 210.5 at 48000 Hz give 2 *
    // 48000 / 200 = 480 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}
} // namespace

double estimateFrequency (const std::vector<float>& samples, double sampleRate) { return frequencyOf (samples, sampleRate); }
double estimateFrequency (const std::vector<double>& samples, double sampleRate) { return frequencyOf (samples, sampleRate); }

std::vector<double> upwardCrossingTimes (const std::vector<float>& samples, double sampleRate)
{
    std::vector<double> times;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const auto a = (double) samples[i - 1];
        const auto b = (double) samples[i];
        if (a < 0.0 && b >= 0.0)
            times.push_back (((double) (i - 1) + a / (a - b)) / sampleRate);
    }
    return times;
}

double toneAmplitude (const std::vector<float>& samples, double frequency, double sampleRate)
{
    const auto w = 2.0 * 3.141592653589793 * frequency / sampleRate;
    const auto coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;

    for (auto x : samples)
    {
        const auto s0 = (double) x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    const auto power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // Over whole periods a unit sine has magnitude N / 2, hence the factor 2 / N. Rounding can
    // push a power near zero slightly negative, which sqrt would turn into NaN.
    return 2.0 * std::sqrt (std::max (0.0, power)) / (double) samples.size();
}

double rms (const std::vector<float>& samples)
{
    if (samples.empty())
        return 0.0;
    const auto sumOfSquares = std::accumulate (samples.begin(), samples.end(), 0.0,
                                               [] (double acc, float x) { return acc + (double) x * x; });
    return std::sqrt (sumOfSquares / (double) samples.size());
}

float peak (const std::vector<float>& samples)
{
    float result = 0.0f;
    for (auto x : samples)
        result = std::max (result, std::abs (x));
    return result;
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}

// Both ends are clamped to the signal and the end is exclusive: 0.5 to 1.0 at 48000 Hz gives
// samples 24000 to 47999. A reversed range gives an empty vector.
std::vector<float> slice (const std::vector<float>& samples, double sampleRate, double from, double to)
{
    const auto begin = std::min (samples.size(), (size_t) std::max (0.0, from * sampleRate));
    const auto end = std::min (samples.size(), (size_t) std::max (0.0, to * sampleRate));
    return { samples.begin() + (std::ptrdiff_t) begin, samples.begin() + (std::ptrdiff_t) std::max (begin, end) };
}
} // namespace analysis
