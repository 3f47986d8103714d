/*
 * Shapes each sample with a selectable curve, blends it with the dry sample, then low-passes the
 * blend per channel. process takes new targets once per block and runs a shaping pass before a
 * separate filter pass. The curves keep no state; the smoothers and filters carry over between
 * blocks until reset settles and clears them. Several curves compute in float first and repeat the
 * work in double only when the result is not finite.
 */
#include "effects/Distortion.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double largestFloat = (double) std::numeric_limits<float>::max();

// Results that exceed the float range saturate instead of becoming infinite.
float saturateToFloat (double value) noexcept
{
    return (float) juce::jlimit (-largestFloat, largestFloat, value);
}

// The drive mapped from 1..100 onto 1..20.
float mappedDrive (float drive) noexcept { return (drive - 1.0f) * 19.0f / 99.0f + 1.0f; }

// The sine turns back once the driven input passes pi/2, so louder input folds instead of
// flattening; the peak is threshold / 3.
float analogClip1Curve (float x, float drive, float threshold) noexcept
{
    const auto y = std::sin (mappedDrive (drive) * x) * threshold / 3.0f;

    if (std::isfinite (y))
        return y;

    // The argument overflowed; the sine of the exact product is still a plain number.
    return (float) (std::sin ((double) mappedDrive (drive) * x) * threshold / 3.0);
}

// The constant brings the arctangent's range of -pi/2..pi/2 to -1..1. An overflowing product needs
// no second try, because the arctangent of infinity is finite.
float analogClip2Curve (float x, float drive, float threshold) noexcept
{
    const auto shaped = (double) std::atan (mappedDrive (drive) * x);
    return (float) (shaped * ((double) threshold * 0.6366197723675814) / 3.0);
}

float hardClipCurve (float x, float drive, float threshold) noexcept
{
    // Threshold 0.02 gives a limit of 1 and threshold 1 gives 0.01, so a higher threshold clips
    // earlier. The limit never reaches zero, and dividing by it below keeps the clipped level at
    // 0.1 for every setting.
    const auto limit = (threshold - 0.02f) * -0.99f / 0.98f + 1.0f;
    const auto v = ((drive - 1.0f) * 9.5f / 99.0f + 0.5f) * x;
    return juce::jlimit (-limit, limit, v) / limit / 10.0f;
}

float hardAnalogCurve (float x, float drive, float threshold) noexcept
{
    // k runs from 0.001 to 100. Its offset keeps tanh (k) above zero, and dividing by that makes
    // an input of 1 come out as threshold / 10 at any drive.
    const auto k = (drive - 1.0f) * 99.999f / 99.0f + 0.001f;
    return std::tanh (k * x) * threshold / std::tanh (k) / 10.0f;
}

float rectifierCurve (float x, float drive, float threshold) noexcept
{
    // The limit falls from 1 at threshold 0.02 to 0 at threshold 1. Values below -limit are
    // mirrored about it: with limit 1, -1.5 becomes -0.5; with limit 0 the curve is a full-wave
    // rectifier.
    const auto limit = (threshold - 0.02f) / -0.98f + 1.0f;
    const auto v = mappedDrive (drive) * x;
    const auto y = (v < -limit ? -2.0f * limit - v : v) / 10.0f;

    if (std::isfinite (y))
        return y;

    const auto wideV = (double) mappedDrive (drive) * x;
    return saturateToFloat ((wideV < -limit ? -2.0 * limit - wideV : wideV) / 10.0);
}

float foldBackCurve (float x, float threshold) noexcept
{
    // The fold point lies between 0.2 and 1.18, so the modulus below never divides by zero. With
    // fold 0.2, an input of 0.3 gives |0.1 - 0.4| - 0.2 = 0.1, as far inside the fold point as it
    // was outside.
    const auto fold = 1.0f - threshold + 0.2f;

    if (x > fold || x < -fold)
        return std::abs (std::abs (std::fmod (x - fold, 4.0f * fold)) - 2.0f * fold) - fold;

    return x;
}

float nonLinear1Curve (float x, float drive, float threshold) noexcept
{
    // a runs from -0.99 to 0.99 and k from about -0.995 to 198. At drive 50.5 both are 0 and the
    // curve is a straight line; an input of 1 gives threshold / 10 at any drive.
    const auto a = (drive - 1.0f) * 1.98f / 99.0f - 0.99f;
    const auto k = 2.0f * a / (1.0f - a);
    const auto y = (1.0f + k) * x / (1.0f + k * std::abs (x)) * threshold / 10.0f;

    if (std::isfinite (y))
        return y;

    // Large inputs overflow numerator and denominator alike, and at low drive the denominator
    // reaches exactly zero at |x| = -1/k; in double precision neither happens in practice.
    const auto wideK = (double) k;
    return saturateToFloat ((1.0 + wideK) * x / (1.0 + wideK * std::abs ((double) x)) * threshold / 10.0);
}

float squareRootCurve (float x, float drive, float threshold) noexcept
{
    // The gain runs from 0 to 4, so drive 1 silences the shaped signal. Each half follows a
    // quarter circle: v = 0.5 gives sqrt (1 - 0.25) = 0.866. Clamping v to 1 or -1 keeps the
    // root's argument from going negative.
    const auto v = (drive - 1.0f) * 4.0f / 99.0f * x;
    float y;

    if (v > 0.0f)
    {
        const auto d = std::min (v, 1.0f) - 1.0f;
        y = std::sqrt (1.0f - d * d);
    }
    else
    {
        const auto d = std::max (v, -1.0f) + 1.0f;
        y = -std::sqrt (1.0f - d * d);
    }

    return y * threshold / 10.0f;
}

float nonLinear2Curve (float x, float drive, float threshold) noexcept
{
    const auto knee = (drive - 1.0f) * -0.9999f / 99.0f + 1.0f;
    auto a = std::abs (x);

    if (a > knee)
    {
        // With knee 0.5, magnitudes 0.75, 1 and 1.5 become 0.7, 0.75 and 0.7: the curve peaks at 1
        // and then sinks back towards the knee. At drive 1 the knee is 1, over is infinite and the
        // magnitude settles at 1.
        const auto over = (a - knee) / (1.0f - knee);
        a = knee + (a - knee) / (1.0f + over * over);
    }

    if (a > 1.0f)
        a = (knee + 1.0f) * 0.5f;

    return (x < 0.0f ? -a : a) * threshold;
}

float waveshaper1Curve (float x, float drive, float threshold) noexcept
{
    const auto v = (((double) drive - 1.0) * 49.0 / 99.0 + 1.0) * x * 0.686306;
    // e falls from 2 at v = 0 towards 1, which makes the halves unequal: v = 1 gives about 0.81, v
    // = -1 about -1.29.
    const auto e = std::exp (-0.75 * std::sqrt (std::abs (v))) + 1.0;
    auto shaped = (std::exp (v) - std::exp (-v * e)) / (std::exp (-v) + std::exp (v));

    if (! std::isfinite (shaped))
    {
        // Beyond |v| of about 700 the exponentials overflow to inf / inf. Scaled by exp(-|v|)
        // the same ratio stays finite; it tends to +1 and -1.
        shaped = v >= 0.0 ? (1.0 - std::exp (-v * (e + 1.0))) / (std::exp (-2.0 * v) + 1.0)
                          : (std::exp (2.0 * v) - std::exp (-v * (e - 1.0))) / (1.0 + std::exp (2.0 * v));
    }

    return (float) (shaped * threshold / 20.0);
}

float waveshaper2Curve (float x, float drive, float threshold) noexcept
{
    const auto v = mappedDrive (drive) * x;
    // The squared term makes the curve lopsided: before scaling, v = 1 gives 0.7 and v = -1 gives
    // -1.
    const auto y = (v - 0.15f * v * v - 0.15f * v * v * v) * threshold / 100.0f;

    if (std::isfinite (y))
        return y;

    // The cube overflows long before the result leaves the float range.
    const auto wideV = (double) mappedDrive (drive) * x;
    return saturateToFloat ((wideV - 0.15 * wideV * wideV - 0.15 * wideV * wideV * wideV) * threshold / 100.0);
}
} // namespace

float DistortionCurve::apply (int mode, float x, float drive, float threshold) noexcept
{
    switch (mode)
    {
        case analogClip1:
            return analogClip1Curve (x, drive, threshold);
        case analogClip2:
            return analogClip2Curve (x, drive, threshold);
        case hardClip:
            return hardClipCurve (x, drive, threshold);
        case hardAnalog:
            return hardAnalogCurve (x, drive, threshold);
        case rectifier:
            return rectifierCurve (x, drive, threshold);
        case foldBack:
            return foldBackCurve (x, threshold);
        case nonLinear1:
            return nonLinear1Curve (x, drive, threshold);
        case squareRoot:
            return squareRootCurve (x, drive, threshold);
        case nonLinear2:
            return nonLinear2Curve (x, drive, threshold);
        case waveshaper1:
            return waveshaper1Curve (x, drive, threshold);
        case waveshaper2:
            return waveshaper2Curve (x, drive, threshold);
        default:
            return x;
    }
}

//==================================================================================================
void DistortionEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rampSteps = (int) std::floor (0.01 * spec.sampleRate);

    // Each smoother jumps to the value it was heading for; only later changes glide.
    for (auto* smoother : { &driveSmoother, &thresholdSmoother, &cutoffSmoother })
        smoother->reset (rampSteps);
}

void DistortionEffect::reset() noexcept
{
    for (auto* smoother : { &driveSmoother, &thresholdSmoother, &cutoffSmoother })
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());

    for (auto& filter : filters)
        filter.reset();
}

void DistortionEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values,
                                const EffectContext& context) noexcept
{
    driveSmoother.setTargetValue (values[EffectParam::distDrive]->load());
    thresholdSmoother.setTargetValue (values[EffectParam::distThreshold]->load());
    cutoffSmoother.setTargetValue (values[EffectParam::distCutoff]->load() / 20000.0f);

    const auto mode = (int) values[EffectParam::distMode]->load();
    const auto mix = values[EffectParam::distMix]->load();
    const auto numChannels = juce::jmin (context.numChannels, 2, nodeBuffer.getNumChannels());
    const auto numSamples = context.numSamples;
    float* channels[2] {};

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = nodeBuffer.getWritePointer (ch);

    for (int n = 0; n < numSamples; ++n)
    {
        // Both smoothers advance once per sample, outside the channel loop, so that the channels
        // get equal values and the glide keeps its length in stereo.
        const auto threshold = thresholdSmoother.getNextValue();
        const auto drive = driveSmoother.getNextValue();

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = channels[ch][n];
            const auto y = DistortionCurve::apply (mode, x, drive, threshold);
            // Mix -1 leaves the dry sample, 0 takes half of each and 1 only the shaped one. The
            // weights reach 2 before the halving, so a large sample can overflow here although the
            // blend itself would fit.
            auto blended = ((mix + 1.0f) * y + (1.0f - mix) * x) * 0.5f;

            if (! std::isfinite (blended))
                blended = saturateToFloat (((mix + 1.0) * y + (1.0 - mix) * x) * 0.5);

            channels[ch][n] = blended;
        }
    }

    for (int n = 0; n < numSamples; ++n)
    {
        const auto cutoff = cutoffSmoother.getNextValue();

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& filter = filters[(size_t) ch];

            // At or below 0.001 the filter keeps its last cutoff. The field is written directly,
            // so calculateFeedback has to follow before process runs.
            if (cutoff > 0.001f)
                filter.cutoff = cutoff;

            filter.calculateFeedback();

            channels[ch][n] = saturateToFloat (filter.process (channels[ch][n]));
        }
    }
}
