// Labels: none
#include "effects/ChorusEffect.h"
#include "effects/PhaserEffect.h"
#include "helpers/EffectValuesFixture.h"
#include "helpers/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The expected echo positions in the chorus test depend on this rate: 1 ms is 44.1 samples here,
// so another rate would move them.
constexpr double chorusPhaserSampleRate = 44100.0;
constexpr int chorusPhaserBlockSize = 512;

juce::dsp::ProcessSpec stereoSpec (double rate = chorusPhaserSampleRate) { return { rate, (juce::uint32) chorusPhaserBlockSize, 2 }; }

// Runs an effect on zeros so that its ramps settle and its delay memory holds nothing but silence
// before a measurement.
template <typename Effect>
void processSilence (Effect& effect, EffectValuesFixture& fixture, int numBlocks)
{
    juce::AudioBuffer<float> block (2, chorusPhaserBlockSize);

    for (int b = 0; b < numBlocks; ++b)
    {
        // The effect writes its output into the same buffer, so each pass has to start from zeros
        // again.
        block.clear();
        effect.process (block, fixture.values, { 2, chorusPhaserBlockSize, 120.0 });
    }
}

// Returns the peak absolute difference on one channel. The length comes from `a`, so `b` must hold
// at least as many samples; empty buffers give 0.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    auto largest = 0.0f;

    for (int n = 0; n < a.getNumSamples(); ++n)
        largest = std::max (largest, std::abs (a.getSample (channel, n) - b.getSample (channel, n)));

    return largest;
}

// Long enough for the dry/wet and depth ramps inside the JUCE processors (50 ms) to settle.
constexpr int settleBlocks = 10;
} // namespace

TEST (ChorusPhaser, ChorusMixSetsDryAndDelayedShares)
{
    // Depth 0 and the 1 ms minimum centre delay turn the chorus into a fixed 44.1-sample delay.
    for (const auto mix : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (mix);
        EffectValuesFixture fixture;
        fixture.set (EffectParam::chorusDepth, 0.0f);
        // Without feedback the impulse comes back once, so every sample outside the dry hit and
        // its echo must be zero.
        fixture.set (EffectParam::chorusFeedback, 0.0f);
        fixture.set (EffectParam::chorusDelay, 1.0f);
        fixture.set (EffectParam::chorusMix, mix);

        ChorusEffect chorus;
        chorus.prepare (stereoSpec());
        // Ten blocks are 5120 samples, about 116 ms. An impulse sent earlier would be scaled by
        // gains still on their way to the target mix.
        processSilence (chorus, fixture, settleBlocks);

        juce::AudioBuffer<float> block (2, chorusPhaserBlockSize);
        block.clear();
        block.setSample (0, 0, 1.0f);
        block.setSample (1, 0, 1.0f);
        chorus.process (block, fixture.values, { 2, chorusPhaserBlockSize, 120.0 });

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int n = 0; n < chorusPhaserBlockSize; ++n)
            {
                // The 44.1-sample delay falls between two samples, and linear interpolation splits
                // the echo 0.9 to 0.1 across samples 44 and 45. At mix 0.5 that gives 0.5 dry,
                // then 0.45 and 0.05.
                const auto expected = n == 0 ? 1.0f - mix : n == 44 ? 0.9f * mix
                    : n == 45                                       ? 0.1f * mix
                                                                    : 0.0f;
                ASSERT_NEAR (block.getSample (ch, n), expected, 1.0e-4f) << "channel " << ch << ", sample " << n;
            }
        }
    }
}

TEST (ChorusPhaser, PhaserMixRunsFromDryAtMinusOneToWetAtOne)
{
    struct Case
    {
        // The parameter spans -1 to 1 and maps to (mix + 1) / 2, so -0.5 gives a wet share of
        // 0.25.
        float mixValue;
        float wetProportion;
    };

    for (const auto [mixValue, wetProportion] : { Case { -1.0f, 0.0f }, Case { -0.5f, 0.25f }, Case { 0.0f, 0.5f }, Case { 1.0f, 1.0f } })
    {
        SCOPED_TRACE (mixValue);
        EffectValuesFixture fixture;
        fixture.set (EffectParam::phaserMix, mixValue);

        PhaserEffect effect;
        effect.prepare (stereoSpec());

        juce::dsp::Phaser<float> reference;
        reference.prepare (stereoSpec());
        reference.reset();

        // A fixed seed gives every case the same noise on every run.
        juce::Random random (7);

        for (int b = 0; b < 2 * settleBlocks; ++b)
        {
            const auto input = testSignals::noise (random, chorusPhaserBlockSize);
            // Processing is in place, so the effect and the reference each get a copy while
            // `input` stays intact for the dry check.
            auto output = input;
            auto expected = input;

            effect.process (output, fixture.values, { 2, chorusPhaserBlockSize, 120.0 });

            // Only the mix is set in the fixture, so these four other settings must equal what its
            // untouched values give the effect.
            reference.setRate (1.0f);
            reference.setDepth (0.65f);
            reference.setMix (wetProportion);
            reference.setFeedback (0.75f);
            reference.setCentreFrequency (90.0f);
            // The block only refers to the samples of `expected`, so the reference's result lands
            // there.
            juce::dsp::AudioBlock<float> referenceBlock (expected);
            reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));

            for (int ch = 0; ch < 2; ++ch)
            {
                // Compared from the first block on, so the ramps must agree as well as the settled
                // sound.
                ASSERT_LT (largestDifference (output, expected, ch), 1.0e-6f) << "block " << b;

                // Fully dry output equals the input only once the mix ramp has ended, hence the
                // wait of ten blocks.
                if (wetProportion == 0.0f && b >= settleBlocks)
                {
                    ASSERT_LT (largestDifference (output, input, ch), 1.0e-6f) << "block " << b;
                }
            }
        }
    }
}

TEST (ChorusPhaser, MonoHostProcessesOnlyTheFirstChannelAsStereoWould)
{
    // A failed assertion returns from this lambda only, so the phaser is still checked after a
    // chorus failure.
    const auto compare = [] (auto& stereoEffect, auto& monoEffect, EffectValuesFixture& fixture) {
        stereoEffect.prepare (stereoSpec());
        // Prepared for two channels as well; only the channel count passed to `process` differs.
        monoEffect.prepare (stereoSpec());
        juce::Random random (3);

        for (int b = 0; b < 20; ++b)
        {
            const auto input = testSignals::noise (random, chorusPhaserBlockSize);
            auto stereo = input;
            auto mono = input;

            stereoEffect.process (stereo, fixture.values, { 2, chorusPhaserBlockSize, 120.0 });
            monoEffect.process (mono, fixture.values, { 1, chorusPhaserBlockSize, 120.0 });

            ASSERT_EQ (largestDifference (mono, stereo, 0), 0.0f) << "block " << b;
            ASSERT_EQ (largestDifference (mono, input, 1), 0.0f) << "block " << b;
            // Guards against an effect that does nothing, which would pass both checks above.
            ASSERT_GT (largestDifference (mono, input, 0), 0.01f) << "block " << b;
        }
    };

    EffectValuesFixture fixture;
    fixture.set (EffectParam::chorusMix, 0.7f);
    fixture.set (EffectParam::chorusDepth, 0.8f);

    {
        SCOPED_TRACE ("chorus");
        ChorusEffect stereo, mono;
        compare (stereo, mono, fixture);
    }
    {
        SCOPED_TRACE ("phaser");
        PhaserEffect stereo, mono;
        compare (stereo, mono, fixture);
    }
}
