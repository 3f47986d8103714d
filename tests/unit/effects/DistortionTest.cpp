// Labels: none
#include "effects/Distortion.h"
#include "helpers/EffectValuesFixture.h"
#include "helpers/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// At this rate the effect's 10 ms glide lasts 480 samples.
constexpr double distortionSampleRate = 48000.0;
// Multiplying this by anything noticeably above 1 overflows to infinity, which makes it the
// hardest finite input for a gain stage.
constexpr float largestFloat = std::numeric_limits<float>::max();

// GoogleTest builds a new fixture for each test, but the cases looped over inside one test share
// it, so a parameter set by one case stays in force until a later case overwrites it.
struct DistortionFixture : ::testing::Test
{
    EffectValuesFixture parameters;
};

} // namespace

// With the shaping bypassed or mixed out, what is left is the post filter alone.
TEST_F (DistortionFixture, UnshapedSignalIsTheFilteredInput)
{
    struct Case
    {
        int mode;
        // At -1 only the unshaped signal is left, so the chosen curve must not matter.
        float mix;
        // The filter takes this divided by 20000, so 150 Hz becomes 0.0075. The reference receives
        // the same value and applies the same floor.
        float cutoffHz;
        // May be smaller than the two channels in the buffer; the channel left out has to come
        // back unchanged.
        int numChannels;
    };
    const Case cases[] {
        { DistortionCurve::byPass, 1.0f, 20000.0f, 2 },
        { DistortionCurve::hardClip, -1.0f, 20000.0f, 2 },
        { DistortionCurve::waveshaper1, -1.0f, 1000.0f, 2 },
        { DistortionCurve::byPass, 1.0f, 150.0f, 2 }, // coefficient below the filter's 0.01 floor
        { DistortionCurve::rectifier, -1.0f, 5000.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " mix " << c.mix << " cutoff " << c.cutoffHz
                                         << " channels " << c.numChannels);
        // A new effect per case starts from clean filters and smoothers, while the parameters
        // carry over.
        DistortionEffect effect;
        effect.prepare ({ distortionSampleRate, 256, 2 });
        parameters.set (EffectParam::distMode, (float) c.mode);
        parameters.set (EffectParam::distMix, c.mix);
        parameters.set (EffectParam::distCutoff, c.cutoffHz);

        // Long enough for the 10 ms smoothers to arrive; silence leaves the filters at rest.
        auto silence = testSignals::constant (0.0f, 2048);
        // 2048 samples are about 43 ms, several times the glide. Without this run the noise would
        // be filtered with a moving cutoff and mix, which the fixed reference cannot follow.
        processInBlocks (effect, silence, parameters.values, c.numChannels);

        const auto input = testSignals::noise (juce::Random (1234), 4096, 0.8f);
        auto output = input;
        processInBlocks (effect, output, parameters.values, c.numChannels);

        for (int ch = 0; ch < 2; ++ch)
        {
            // Each channel gets its own reference, starting from zero state just as the effect's
            // filters do after the silence.
            VoiceFilter reference;
            reference.setCutoff (c.cutoffHz / 20000.0f);

            for (int n = 0; n < input.getNumSamples(); ++n)
            {
                const auto x = input.getSample (ch, n);
                // In the mono case channel 1 is expected to equal the raw input, not the filtered
                // one.
                const auto expected = ch < c.numChannels ? (float) reference.process (x) : x;
                ASSERT_NEAR (output.getSample (ch, n), expected, 1.0e-6f) << "channel " << ch << " sample " << n;
            }
        }
    }
}

TEST (DistortionCurves, HardClipNeverExceedsATenth)
{
    // Gathers the peak over the whole grid of settings, to show afterwards that the limit is
    // reached and not merely never exceeded.
    float loudest = 0.0f;

    for (const auto drive : { 1.0f, 15.0f, 100.0f })
    {
        for (const auto threshold : { 0.02f, 0.3f, 1.0f })
        {
            // From far below the clip level up to magnitudes where applying the drive overflows a
            // float; the limit must hold there too.
            for (const auto magnitude : { 1.0e-3f, 0.05f, 0.5f, 1.0f, 3.0f, 1.0e3f, 1.0e30f, largestFloat })
            {
                for (const auto x : { magnitude, -magnitude })
                {
                    const auto y = DistortionCurve::apply (DistortionCurve::hardClip, x, drive, threshold);
                    // A NaN result fails this as well, since comparisons with NaN are false.
                    // std::max would then keep the old peak, so the NaN would not show there.
                    EXPECT_LE (std::abs (y), 0.1f) << "drive " << drive << " threshold " << threshold << " x " << x;
                    loudest = std::max (loudest, std::abs (y));
                }
            }
        }
    }

    EXPECT_FLOAT_EQ (loudest, 0.1f); // loud inputs do reach the clip level
}

TEST (DistortionCurves, FoldBackFoldsBeyondItsThresholdWithPeriodFourTimesIt)
{
    // Threshold 1 puts the fold points at +-0.2, so the fold repeats every 0.8.
    for (float x = -0.2f; x <= 0.2f; x += 0.01f)
        EXPECT_EQ (DistortionCurve::apply (DistortionCurve::foldBack, x, 15.0f, 1.0f), x);

    // 0.3 is 0.1 beyond the fold point at 0.2, so it is reflected to 0.2 - 0.1 = 0.1.
    EXPECT_NEAR (DistortionCurve::apply (DistortionCurve::foldBack, 0.3f, 15.0f, 1.0f), 0.1f, 1.0e-6f);

    // Starts just past the fold point, so each sample has been folded at least once. The curve
    // falls to -0.2 at 0.6 and is back at 0 at 0.8.
    for (float x = 0.21f; x < 5.0f; x += 0.037f)
    {
        for (const auto sign : { 1.0f, -1.0f })
        {
            const auto y = DistortionCurve::apply (DistortionCurve::foldBack, sign * x, 1.0f, 1.0f);
            // One full period further on the result repeats. A tolerance is needed because adding
            // 0.8 and folding once more both round.
            EXPECT_NEAR (DistortionCurve::apply (DistortionCurve::foldBack, sign * (x + 0.8f), 1.0f, 1.0f), y, 1.0e-5f);
            EXPECT_LE (std::abs (y), 0.2f + 1.0e-6f);
            // Exact equality, because this curve must not use the drive at all: 1 and 100 have to
            // give the same bits.
            EXPECT_EQ (DistortionCurve::apply (DistortionCurve::foldBack, sign * x, 100.0f, 1.0f), y) << "drive matters";
        }
    }
}

TEST (DistortionCurves, EveryCurveIsFiniteForEveryFiniteInput)
{
    // 1e-40 is below the smallest normal float, so the subnormal range is covered along with zero
    // and the largest value.
    std::vector<float> inputs { 0.0f, 1.0e-40f, largestFloat };
    // Growing by a factor of 3.7 spans 41 decades with about seventy values.
    for (auto magnitude = 1.0e-3f; magnitude < 1.0e38f; magnitude *= 3.7f)
        inputs.push_back (magnitude);

    // Around "Non Linear 1"'s pole at |x| = -1/k, which low drives put just above 1.
    for (const auto drive : { 1.0f, 1.5f, 10.0f, 25.0f })
    {
        // The drive range 1 to 100 maps linearly to a = -0.99 to 0.99, and k is 2a / (1 - a).
        // Below a drive of 50.5, a is negative, and so is k, which is what creates a pole.
        const auto a = (drive - 1.0f) * 1.98f / 99.0f - 0.99f;
        // This is -1/k written in terms of a. Drive 1 gives 1.99 / 1.98 = 1.005, drive 25 gives
        // 1.51 / 1.02 = 1.48.
        auto x = (1.0f - a) / (-2.0f * a);
        // Backs off 200 representable floats, so that the 400 steps up that follow straddle the
        // pole, including the neighbours where the denominator is smallest.
        for (int i = 0; i < 200; ++i)
            x = std::nextafter (x, 0.0f);
        for (int i = 0; i < 400; ++i, x = std::nextafter (x, 100.0f))
            inputs.push_back (x);
    }

    // The size is taken before the loop because the loop appends to the same vector; testing
    // against the live size would never end.
    const auto count = inputs.size();
    for (size_t i = 0; i < count; ++i)
        inputs.push_back (-inputs[i]);

    // A drive of 51 lies just above the point where a changes sign, and 99.99 just below the top
    // of the range, where 1 - a is smallest.
    for (int mode = 0; mode < DistortionCurve::numModes; ++mode)
        for (const auto drive : { 1.0f, 1.5f, 10.0f, 25.0f, 51.0f, 99.99f, 100.0f })
            for (const auto threshold : { 0.02f, 0.5f, 1.0f })
                for (const auto x : inputs)
                    ASSERT_TRUE (std::isfinite (DistortionCurve::apply (mode, x, drive, threshold)))
                        << distChoicesStr[mode] << " drive " << drive << " threshold " << threshold << " x " << x;
}

// Where the plain arithmetic of a curve overflows, the result is still the curve's own value.
TEST (DistortionCurves, LoudInputsKeepTheCurvesShape)
{
    struct Case
    {
        int mode;
        float drive;
        float threshold;
        float x;
        // Kept in double so that products such as the cube in the "Waveshaper 2" case, which leave
        // the float range, can be written out directly.
        double expected;
        // A fraction of the expected value, because the results range from 0.025 up to the largest
        // float and no absolute tolerance would suit both.
        double relativeTolerance;
    };
    // For "Waveshaper 2" at 1e12 the cube is 8e39, beyond a float, but times -0.0015 it is
    // -1.2e37, which fits. At 1e20 even the result does not fit, so the largest negative float is
    // expected.
    const Case cases[] {
        // "Waveshaper 1" levels off at +-threshold / 20.
        { DistortionCurve::waveshaper1, 100.0f, 1.0f, 20.0f, 0.05, 1.0e-6 },
        { DistortionCurve::waveshaper1, 100.0f, 1.0f, 22.0f, 0.05, 1.0e-6 },
        { DistortionCurve::waveshaper1, 100.0f, 1.0f, 1.0e3f, 0.05, 1.0e-6 },
        { DistortionCurve::waveshaper1, 100.0f, 0.5f, -1.0e3f, -0.025, 1.0e-6 },
        { DistortionCurve::waveshaper1, 1.0f, 1.0f, -largestFloat, -0.05, 1.0e-6 },
        // "Non Linear 1" at full drive tends to (1 + k) / k x threshold / 10, k = 198.
        { DistortionCurve::nonLinear1, 100.0f, 1.0f, 1.0e38f, 199.0 / 198.0 / 10.0, 1.0e-5 },
        { DistortionCurve::nonLinear1, 100.0f, 1.0f, -largestFloat, -199.0 / 198.0 / 10.0, 1.0e-5 },
        // "Waveshaper 2": the float cube overflows while the result, -0.0015 v^3, still fits.
        { DistortionCurve::waveshaper2, 100.0f, 1.0f, 1.0e12f, -0.0015 * std::pow (2.0e13, 3.0), 1.0e-5 },
        { DistortionCurve::waveshaper2, 100.0f, 1.0f, 1.0e20f, -(double) largestFloat, 1.0e-6 },
        // "Rectifier" at the lowest threshold folds -x up: 20 x 1e38 overflows, 2e38 does not.
        { DistortionCurve::rectifier, 100.0f, 0.02f, -1.0e38f, 2.0e38, 1.0e-5 },
    };

    for (const auto& c : cases)
    {
        const auto y = DistortionCurve::apply (c.mode, c.x, c.drive, c.threshold);
        // An infinite or NaN result fails here too, as its distance from a finite value is never
        // within the tolerance.
        EXPECT_NEAR (y, c.expected, std::abs (c.expected) * c.relativeTolerance)
            << distChoicesStr[c.mode] << " drive " << c.drive << " x " << c.x;
    }
}

// A knob move glides over 10 ms instead of stepping the level.
TEST_F (DistortionFixture, DriveAndThresholdChangesGlide)
{
    // Curves whose level at x = 0.5 is proportional to the parameter that moves.
    struct Case
    {
        int mode;
        EffectParam::Index parameter;
        float from;
        float to;
    };
    const Case cases[] {
        { DistortionCurve::hardAnalog, EffectParam::distThreshold, 1.0f, 0.02f },
        { DistortionCurve::hardAnalog, EffectParam::distThreshold, 0.1f, 0.9f },
        { DistortionCurve::rectifier, EffectParam::distDrive, 1.0f, 100.0f },
        { DistortionCurve::rectifier, EffectParam::distDrive, 60.0f, 20.0f },
    };
    // 480 samples, the length of the glide after a parameter changes.
    const auto rampSamples = (int) (0.01 * distortionSampleRate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << distChoicesStr[c.mode] << " parameter " << (int) c.parameter << " " << c.from << " -> " << c.to);
        DistortionEffect effect;
        effect.prepare ({ distortionSampleRate, 256, 2 });
        parameters.set (EffectParam::distMode, (float) c.mode);
        // Only the moving parameter is set, so the others keep what earlier cases left: both
        // rectifier cases run at the threshold of 0.9 that the second case ended on.
        parameters.set (c.parameter, c.from);

        auto before = testSignals::constant (0.5f, 4096);
        processInBlocks (effect, before, parameters.values);
        // The last of 4096 samples, about 85 ms in, when the smoothers and the post filter have
        // come to rest.
        const auto levelBefore = before.getSample (0, 4095);

        parameters.set (c.parameter, c.to);
        // The same effect goes on running, so the change meets settled state, as a knob move
        // during playback would.
        auto after = testSignals::constant (0.5f, 4096);
        processInBlocks (effect, after, parameters.values);
        const auto levelAfter = after.getSample (0, 4095);
        const auto step = std::abs (levelAfter - levelBefore);

        // The checks below are fractions of the step, so they mean nothing if the level hardly
        // moved. The test stops here in that case.
        ASSERT_GT (step, 0.01f);
        // Five samples into a ramp of 480 only about 1% of the way is covered, so a jump to the
        // new level would exceed the 5% allowed.
        EXPECT_LT (std::abs (after.getSample (0, 4) - levelBefore), 0.05f * step);
        // Halfway through the ramp more than a tenth of the step must still be left, which rules
        // out a glide that is much too short.
        EXPECT_GT (std::abs (after.getSample (0, rampSamples / 2) - levelAfter), 0.1f * step);
        // The extra 200 samples let the post filter catch up after the ramp has ended.
        EXPECT_NEAR (after.getSample (0, rampSamples + 200), levelAfter, 1.0e-4f * step);
    }
}

// Each curve's level and shape at ordinary settings. The expected outputs were worked out from each
// curve's formula as the design states it (in double precision, apart from this code), so a curve
// whose gain, threshold scaling or branch is off shows in its rows.
TEST (DistortionCurves, OrdinaryInputsFollowEachCurvesDefinition)
{
    struct Row
    {
        int mode;
        float drive;
        float threshold;
        float x;
        // Held in double; the comparison allows for the rounding of the float result.
        double expected;
    };
    // Each shaping curve is run at the same six settings. For "Non Linear 1" at drive 1, k is
    // about -0.995, so 0.8 gives 0.00503 x 0.8 / 0.204 = 0.0197, and a tenth of that is 0.00197.
    // At drive 50.5, k is 0 and the curve is a plain gain: 0.05 x 0.7 / 10 = 0.0035. The "Fold
    // Back" rows show its fold points moving outwards as the threshold falls: 0.6 reflects to 0.2
    // at threshold 0.8, but -0.8 only to -0.6 at 0.5.
    const Row rows[] {
        { DistortionCurve::analogClip1, 1.0f, 1.0f, 0.8f, 0.239118697 },
        { DistortionCurve::analogClip1, 15.0f, 0.3f, -0.3f, -0.0893940043 },
        { DistortionCurve::analogClip1, 50.5f, 0.7f, 0.05f, 0.116949701 },
        { DistortionCurve::analogClip1, 100.0f, 0.5f, -0.8f, 0.0479838861 },
        { DistortionCurve::analogClip1, 15.0f, 1.0f, 0.3f, 0.297980014 },
        { DistortionCurve::analogClip1, 30.0f, 0.8f, 0.6f, -0.190886 },
        { DistortionCurve::analogClip2, 1.0f, 1.0f, 0.8f, 0.143184475 },
        { DistortionCurve::analogClip2, 15.0f, 0.3f, -0.3f, -0.0532032927 },
        { DistortionCurve::analogClip2, 50.5f, 0.7f, 0.05f, 0.071813448 },
        { DistortionCurve::analogClip2, 100.0f, 0.5f, -0.8f, -0.160043825 },
        { DistortionCurve::analogClip2, 15.0f, 1.0f, 0.3f, 0.177344309 },
        { DistortionCurve::analogClip2, 30.0f, 0.8f, 0.6f, 0.224463821 },
        { DistortionCurve::hardClip, 1.0f, 1.0f, 0.8f, 0.1 },
        { DistortionCurve::hardClip, 15.0f, 0.3f, -0.3f, -0.0771157793 },
        { DistortionCurve::hardClip, 50.5f, 0.7f, 0.05f, 0.0838494133 },
        { DistortionCurve::hardClip, 100.0f, 0.5f, -0.8f, -0.1 },
        { DistortionCurve::hardClip, 15.0f, 1.0f, 0.3f, 0.1 },
        { DistortionCurve::hardClip, 30.0f, 0.8f, 0.6f, 0.1 },
        { DistortionCurve::hardAnalog, 1.0f, 1.0f, 0.8f, 0.0800000096 },
        { DistortionCurve::hardAnalog, 15.0f, 0.3f, -0.3f, -0.0299876145 },
        { DistortionCurve::hardAnalog, 50.5f, 0.7f, 0.05f, 0.0690630474 },
        { DistortionCurve::hardAnalog, 100.0f, 0.5f, -0.8f, -0.05 },
        { DistortionCurve::hardAnalog, 15.0f, 1.0f, 0.3f, 0.0999587149 },
        { DistortionCurve::hardAnalog, 30.0f, 0.8f, 0.6f, 0.08 },
        { DistortionCurve::rectifier, 1.0f, 1.0f, 0.8f, 0.08 },
        { DistortionCurve::rectifier, 15.0f, 0.3f, -0.3f, -0.0322510823 },
        { DistortionCurve::rectifier, 50.5f, 0.7f, 0.05f, 0.0525 },
        { DistortionCurve::rectifier, 100.0f, 0.5f, -0.8f, 1.49795918 },
        { DistortionCurve::rectifier, 15.0f, 1.0f, 0.3f, 0.110606061 },
        { DistortionCurve::rectifier, 30.0f, 0.8f, 0.6f, 0.393939394 },
        { DistortionCurve::foldBack, 1.0f, 1.0f, 0.8f, 0 },
        { DistortionCurve::foldBack, 15.0f, 0.3f, -0.3f, -0.3 },
        { DistortionCurve::foldBack, 50.5f, 0.7f, 0.05f, 0.05 },
        { DistortionCurve::foldBack, 100.0f, 0.5f, -0.8f, -0.6 },
        { DistortionCurve::foldBack, 15.0f, 1.0f, 0.3f, 0.1 },
        { DistortionCurve::foldBack, 30.0f, 0.8f, 0.6f, 0.2 },
        { DistortionCurve::nonLinear1, 1.0f, 1.0f, 0.8f, 0.00197044335 },
        { DistortionCurve::nonLinear1, 15.0f, 0.3f, -0.3f, -0.00203271028 },
        { DistortionCurve::nonLinear1, 50.5f, 0.7f, 0.05f, 0.0035 },
        { DistortionCurve::nonLinear1, 100.0f, 0.5f, -0.8f, -0.0499372647 },
        { DistortionCurve::nonLinear1, 15.0f, 1.0f, 0.3f, 0.00677570093 },
        { DistortionCurve::nonLinear1, 30.0f, 0.8f, 0.6f, 0.0308496732 },
        { DistortionCurve::squareRoot, 1.0f, 1.0f, 0.8f, 0 },
        { DistortionCurve::squareRoot, 15.0f, 0.3f, -0.3f, -0.0167193657 },
        { DistortionCurve::squareRoot, 50.5f, 0.7f, 0.05f, 0.0305122926 },
        { DistortionCurve::squareRoot, 100.0f, 0.5f, -0.8f, -0.05 },
        { DistortionCurve::squareRoot, 15.0f, 1.0f, 0.3f, 0.0557312191 },
        { DistortionCurve::squareRoot, 30.0f, 0.8f, 0.6f, 0.0763909523 },
        { DistortionCurve::nonLinear2, 1.0f, 1.0f, 0.8f, 0.8 },
        { DistortionCurve::nonLinear2, 15.0f, 0.3f, -0.3f, -0.09 },
        { DistortionCurve::nonLinear2, 50.5f, 0.7f, 0.05f, 0.035 },
        { DistortionCurve::nonLinear2, 100.0f, 0.5f, -0.8f, -0.24392671 },
        { DistortionCurve::nonLinear2, 15.0f, 1.0f, 0.3f, 0.3 },
        { DistortionCurve::nonLinear2, 30.0f, 0.8f, 0.6f, 0.48 },
        { DistortionCurve::waveshaper1, 1.0f, 1.0f, 0.8f, 0.0283688044 },
        { DistortionCurve::waveshaper1, 15.0f, 0.3f, -0.3f, -0.0264726186 },
        { DistortionCurve::waveshaper1, 50.5f, 0.7f, 0.05f, 0.0264611642 },
        { DistortionCurve::waveshaper1, 100.0f, 0.5f, -0.8f, -0.0428774284 },
        { DistortionCurve::waveshaper1, 15.0f, 1.0f, 0.3f, 0.0471773302 },
        { DistortionCurve::waveshaper1, 30.0f, 0.8f, 0.6f, 0.0399998216 },
        { DistortionCurve::waveshaper2, 1.0f, 1.0f, 0.8f, 0.006272 },
        { DistortionCurve::waveshaper2, 15.0f, 0.3f, -0.3f, -0.0032597937 },
        { DistortionCurve::waveshaper2, 50.5f, 0.7f, 0.05f, 0.00323365547 },
        { DistortionCurve::waveshaper2, 100.0f, 0.5f, -0.8f, 2.8 },
        { DistortionCurve::waveshaper2, 15.0f, 1.0f, 0.3f, 0.00719586881 },
        { DistortionCurve::waveshaper2, 30.0f, 0.8f, 0.6f, -0.0604691544 },
        { DistortionCurve::byPass, 15.0f, 0.3f, -0.3f, -0.3 },
        { DistortionCurve::numModes, 15.0f, 0.3f, 0.7f, 0.7 }, // outside the table: passed through
        { -1, 100.0f, 1.0f, 0.25f, 0.25 },
    };

    for (const auto& row : rows)
    {
        // The input comes second in the call but last in a row. Three of the arguments are floats,
        // so a mix-up in their order would compile without complaint.
        const auto y = DistortionCurve::apply (row.mode, row.x, row.drive, row.threshold);
        // The fixed part of the tolerance serves rows that expect 0, the relative part large
        // results such as 2.8. The mode is printed as a number because some rows lie outside the
        // range that the table of names is indexed with.
        EXPECT_NEAR (y, row.expected, 2.0e-6 + 1.0e-4 * std::abs (row.expected))
            << "mode " << row.mode << ", drive " << row.drive << ", threshold " << row.threshold << ", x " << row.x;
    }
}
