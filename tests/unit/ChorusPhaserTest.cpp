/*
 * Checks four effects by running blocks of audio through them in place and examining the samples.
 * The chorus is measured with an impulse against a hand-calculated delay, and the phaser is
 * compared with a JUCE phaser given the same input. A mono run is compared with a stereo run for
 * both. The last test feeds all four effects extreme parameters and extreme input and requires
 * finite output. Each test prepares an effect before its first block, and tests with exact
 * expectations allow for the JUCE parameter ramps. Random input has fixed seeds, so failures
 * repeat.
 */
#include "effects/ChorusEffect.h"
#include "effects/DecimatorEffect.h"
#include "effects/PhaserEffect.h"
#include "effects/PitchShifterEffect.h"
#include "helpers/EffectValuesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

// Here blockSize is the maximum length, so shorter blocks may follow.
juce::dsp::ProcessSpec stereoSpec (double rate = sampleRate) { return { rate, (juce::uint32) blockSize, 2 }; }

// Uniform noise from -amplitude up to just below +amplitude, drawn separately for each channel.
juce::AudioBuffer<float> noiseBlock (juce::Random& random, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> block (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < blockSize; ++n)
            block.setSample (ch, n, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return block;
}

template <typename Effect>
void processSilence (Effect& effect, EffectValuesFixture& fixture, int numBlocks)
{
    juce::AudioBuffer<float> block (2, blockSize);

    for (int b = 0; b < numBlocks; ++b)
    {
        // process works in place, so without this the effect's own output would become its next
        // input.
        block.clear();
        effect.process (block, fixture.values, { 2, blockSize, 120.0 });
    }
}

// The length comes from a, so b must be at least as long.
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
        fixture.set (EffectParam::chorusFeedback, 0.0f);
        fixture.set (EffectParam::chorusDelay, 1.0f);
        fixture.set (EffectParam::chorusMix, mix);

        ChorusEffect chorus;
        chorus.prepare (stereoSpec());
        // Ten blocks of 512 samples last about 116 ms, more than twice the 50 ms ramps. An impulse
        // sent earlier would be measured with mix and depth still moving.
        processSilence (chorus, fixture, settleBlocks);

        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        block.setSample (0, 0, 1.0f);
        block.setSample (1, 0, 1.0f);
        chorus.process (block, fixture.values, { 2, blockSize, 120.0 });

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int n = 0; n < blockSize; ++n)
            {
                // Linear interpolation splits a delay of 44.1 samples into 0.9 at sample 44 and
                // 0.1 at sample 45. With mix 0.5 the output is 0.5 at sample 0, then 0.45 and
                // 0.05.
                const auto expected = n == 0 ? 1.0f - mix : n == 44 ? 0.9f * mix : n == 45 ? 0.1f * mix : 0.0f;
                ASSERT_NEAR (block.getSample (ch, n), expected, 1.0e-4f) << "channel " << ch << ", sample " << n;
            }
        }
    }
}

TEST (ChorusPhaser, PhaserMixRunsFromDryAtMinusOneToWetAtOne)
{
    // The mix value maps to a wet share of (mixValue + 1) / 2, so -0.5 gives 0.25.
    struct Case
    {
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

        juce::Random random (7);

        for (int b = 0; b < 2 * settleBlocks; ++b)
        {
            // One input and two copies: the effect and the reference overwrite theirs, while the
            // original stays for the dry comparison.
            const auto input = noiseBlock (random);
            auto output = input;
            auto expected = input;

            effect.process (output, fixture.values, { 2, blockSize, 120.0 });

            // The fixture changes nothing but the mix, so these constants have to match its
            // starting values for the other phaser parameters. If those defaults change, change
            // them here too.
            reference.setRate (1.0f);
            reference.setDepth (0.65f);
            reference.setMix (wetProportion);
            reference.setFeedback (0.75f);
            reference.setCentreFrequency (90.0f);
            juce::dsp::AudioBlock<float> referenceBlock (expected);
            reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));

            for (int ch = 0; ch < 2; ++ch)
            {
                ASSERT_LT (largestDifference (output, expected, ch), 1.0e-6f) << "block " << b;

                // A fully dry phaser must return its input, but that holds only once the mix ramp
                // has settled, so the first ten blocks are left out.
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
    // Both effects are prepared for two channels and get identical input; they differ only in the
    // channel count passed to process. A failed assertion leaves this lambda, not the whole test,
    // so the phaser is still compared after a chorus failure.
    const auto compare = [] (auto& stereoEffect, auto& monoEffect, EffectValuesFixture& fixture)
    {
        stereoEffect.prepare (stereoSpec());
        monoEffect.prepare (stereoSpec());
        juce::Random random (3);

        for (int b = 0; b < 20; ++b)
        {
            const auto input = noiseBlock (random);
            auto stereo = input;
            auto mono = input;

            stereoEffect.process (stereo, fixture.values, { 2, blockSize, 120.0 });
            monoEffect.process (mono, fixture.values, { 1, blockSize, 120.0 });

            // Exact equality for the first channel, an untouched second channel, and a visible
            // change to the first. Without the last check an effect that did nothing would pass.
            ASSERT_EQ (largestDifference (mono, stereo, 0), 0.0f) << "block " << b;
            ASSERT_EQ (largestDifference (mono, input, 1), 0.0f) << "block " << b;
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

//==================================================================================================
namespace
{
// One way to set the parameters, with how long and at which rates to run it.
struct ParameterSetting
{
    // Also the seed of the random generator, so settings that share a lambda still draw different
    // values.
    juce::String name;
    std::function<void (EffectValuesFixture&, juce::Random&)> apply;
    int numBlocks = 6;
    // Applies the setting again before every block and also makes the block lengths random.
    bool changeEveryBlock = false;
    bool alsoAtHighRate = true;
};

std::vector<ParameterSetting> parameterSettings()
{
    std::vector<ParameterSetting> settings {
        { "defaults", [] (auto&, auto&) {}, 40 },
        { "all at minimum", [] (auto& f, auto&) { f.setAllToProportion (0.0f); }, 120 },
        { "all at maximum", [] (auto& f, auto&) { f.setAllToProportion (1.0f); }, 120 },
        { "random every block", [] (auto& f, auto& r) { f.randomise (r); }, 200, true },
    };

    for (const auto& definition : effectParameterDefinitions)
    {
        const auto name = valueTreeNames[definition.nameIndex];
        // Moves a single parameter to its end and leaves the others at their defaults. The lambda
        // holds a reference to the definition, which must outlive the settings. These run six
        // blocks, at 44.1 kHz only.
        settings.push_back ({ name + " at minimum", [&definition] (auto& f, auto&) { f.setToProportion (definition, 0.0f); }, 6, false, false });
        settings.push_back ({ name + " at maximum", [&definition] (auto& f, auto&) { f.setToProportion (definition, 1.0f); }, 6, false, false });
    }

    for (int i = 0; i < 24; ++i)
        settings.push_back ({ "random " + juce::String (i), [] (auto& f, auto& r) { f.randomise (r); }, 40 });

    return settings;
}

// sample gets the generator and a frame index that keeps counting across blocks.
struct InputSignal
{
    const char* name;
    std::function<float (juce::Random&, int)> sample;
};

// The noise factor lies between -1 and 1, so even the full-range signals are finite, and a
// non-finite output must arise inside the effect.
const std::vector<InputSignal> inputSignals {
    { "unit noise", [] (juce::Random& r, int) { return 2.0f * r.nextFloat() - 1.0f; } },
    { "full-range noise", [] (juce::Random& r, int) { return std::numeric_limits<float>::max() * (2.0f * r.nextFloat() - 1.0f); } },
    { "largest float held", [] (juce::Random&, int) { return std::numeric_limits<float>::max(); } },
    { "largest float alternating", [] (juce::Random&, int n) { return n % 2 == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max(); } },
};

template <typename Effect>
void expectFiniteEverywhere (const char* effectName)
{
    for (const auto& setting : parameterSettings())
    {
        for (const auto& input : inputSignals)
        {
            for (const auto rate : { 44100.0, 192000.0 })
            {
                if (rate != sampleRate && ! setting.alsoAtHighRate)
                    continue;

                // Fixture, generator and effect are new for each combination, so no state carries
                // over and a failing one does not depend on those run before it.
                EffectValuesFixture fixture;
                juce::Random random (setting.name.hashCode());
                setting.apply (fixture, random);

                Effect effect;
                effect.prepare (stereoSpec (rate));
                juce::AudioBuffer<float> block (2, blockSize);
                int sampleIndex = 0;

                for (int b = 0; b < setting.numBlocks; ++b)
                {
                    if (setting.changeEveryBlock)
                        setting.apply (fixture, random);

                    // Uneven block lengths stress the per-block state (hold groups, head phases).
                    const auto numSamples = setting.changeEveryBlock ? random.nextInt ({ 1, blockSize + 1 }) : blockSize;

                    // The index advances once per frame, so both channels see the same one and the
                    // alternating signal has the same sign in both.
                    for (int n = 0; n < numSamples; ++n, ++sampleIndex)
                        for (int ch = 0; ch < 2; ++ch)
                            block.setSample (ch, n, input.sample (random, sampleIndex));

                    effect.process (block, fixture.values, { 2, numSamples, 120.0 });

                    // FAIL returns from this function, which drops the remaining combinations for
                    // this effect. The test then goes on with the next effect.
                    for (int ch = 0; ch < 2; ++ch)
                        for (int n = 0; n < numSamples; ++n)
                            if (! std::isfinite (block.getSample (ch, n)))
                                FAIL() << effectName << ", " << setting.name << ", " << input.name << ", " << rate
                                       << " Hz: block " << b << " channel " << ch << " sample " << n << " is "
                                       << block.getSample (ch, n);
                }
            }
        }
    }
}
} // namespace

TEST (ChorusPhaser, AllFourEffectsStayFiniteForEveryParameterExtremeAndInput)
{
    expectFiniteEverywhere<ChorusEffect> ("chorus");
    expectFiniteEverywhere<PhaserEffect> ("phaser");
    expectFiniteEverywhere<DecimatorEffect> ("decimator");
    expectFiniteEverywhere<PitchShifterEffect> ("pitch shifter");
}
