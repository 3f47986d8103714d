// Labels: none
#include "effects/DecimatorEffect.h"
#include "effects/PitchShifterEffect.h"
#include "helpers/EffectValuesFixture.h"
#include "helpers/SignalAnalysis.h"
#include "helpers/TestSignals.h"
#include "voice/VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The tests below prepare their effects once and then feed consecutive blocks, so filter and
// history state carries over from one block to the next; durations in samples are derived from
// this rate.
constexpr double decimatorShifterSampleRate = 44100.0;
// This is also the length of the buffer in processBlock, so an input handed to that helper must
// not be longer.
constexpr int decimatorShifterBlockSize = 512;

const juce::dsp::ProcessSpec decimatorShifterSpec { decimatorShifterSampleRate, (juce::uint32) decimatorShifterBlockSize, 2 };

using Block = std::vector<float>;

// Runs one block through the effect on both channels (the right one negated) and returns the
// left channel, checking that the right one mirrors it.
template <typename Effect>
Block processBlock (Effect& effect, EffectValuesFixture& fixture, const Block& input)
{
    const auto numSamples = (int) input.size();
    juce::AudioBuffer<float> buffer (2, decimatorShifterBlockSize);
    // A new AudioBuffer holds undefined samples, and a short input, such as the ten-sample blocks
    // of the bit grid test, leaves the rest of the buffer unwritten.
    buffer.clear();

    for (int n = 0; n < numSamples; ++n)
    {
        buffer.setSample (0, n, input[(size_t) n]);
        // The mirrored channel only stays mirrored if the effect treats both signs alike and keeps
        // separate state per channel. Rounding down, for instance, would turn 0.7 into 0.5 but
        // -0.7 into -1 on a grid of halves.
        buffer.setSample (1, n, -input[(size_t) n]);
    }

    effect.process (buffer, fixture.values, { 2, numSamples, 120.0 });

    Block output (input.size());

    for (int n = 0; n < numSamples; ++n)
    {
        output[(size_t) n] = buffer.getSample (0, n);
        // Zeros of opposite sign compare equal here, so silence passes. An EXPECT is needed
        // because the ASSERT macros return without a value and do not compile in a function that
        // returns one.
        EXPECT_EQ (buffer.getSample (1, n), -output[(size_t) n]) << "sample " << n;
    }

    return output;
}

// The generator is taken by reference so that repeated calls continue one sequence instead of
// repeating the same block.
Block monoNoise (juce::Random& random, int numSamples)
{
    Block block ((size_t) numSamples);

    // nextFloat() lies in [0, 1), which this maps to [-1, 1).
    for (auto& sample : block)
        sample = 2.0f * random.nextFloat() - 1.0f;

    return block;
}
} // namespace

//==================================================================================================
TEST (DecimatorPitchShifter, DecimatorTruncatesOntoTheBitGridAndHoldsGroups)
{
    struct Case
    {
        const char* name;
        // The grid step is 2^-bits and the remainder is dropped. With 3 bits the step is 0.125, so
        // 0.7 is 5.6 steps, cut to 5, giving 0.625, and -0.99 is cut from -7.92 to -7 steps,
        // giving -0.875.
        float bits;
        // Only the whole part sets the group length, so 4.9 must hold groups of 4, not 5.
        float rate;
        // Each entry is one call to process, which lets a case check what happens at a block
        // boundary. The reduced list needs the same shape, because both are read with the same
        // indices.
        std::vector<Block> input;
        std::vector<Block> reduced; // what reaches the post filter
    };

    // Multiples of 1/16 lie exactly on the 16 bit grid, so in the rate case only the holding can
    // alter them. Starting at 1 gives 0.0625 to 0.625, starting at 11 gives 0.6875 to 1.25.
    auto sixteenths = [] (int first) {
        Block block;
        for (int n = 0; n < 10; ++n)
            block.push_back ((float) (first + n) / 16.0f);
        return block;
    };

    // For ten samples the sources are 0 0 0 0 4 4 4 4 8 8. The last group is cut short by the
    // block's end, and the next block starts again from its own sample 0 rather than finishing
    // that group.
    auto heldInFours = [] (const Block& block) {
        Block held;
        for (size_t n = 0; n < block.size(); ++n)
            held.push_back (block[n - n % 4]);
        return held;
    };

    // clang-format off
    // clang-format off
    const std::vector<Case> cases {
        { "1 bit, towards zero", 1.0f, 1.0f, { { 0.7f, -0.7f, 0.3f, -0.3f, 1.2f, 0.5f, 0.25f, -1.0f } },
          { { 0.5f, -0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f, -1.0f } } },
        { "3 bits", 3.0f, 1.0f, { { 0.7f, -0.3f, 0.126f, -0.99f } }, { { 0.625f, -0.25f, 0.125f, -0.875f } } },
        { "16 bits keep grid values", 16.0f, 1.0f, { { 0.25f, -0.5f, 0.125f, 0.75f } }, { { 0.25f, -0.5f, 0.125f, 0.75f } } },
        { "rate 4.9 holds groups of 4, restarting per block", 16.0f, 4.9f, { sixteenths (1), sixteenths (11) },
          { heldInFours (sixteenths (1)), heldInFours (sixteenths (11)) } },
    };
    // clang-format on
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EffectValuesFixture fixture;
        fixture.set (EffectParam::bitDecimator, c.bits);
        fixture.set (EffectParam::rateDecimator, c.rate);
        // This has to agree with the cutoff of 1.0 given to the reference filter below, or the two
        // outputs drift apart.
        fixture.set (EffectParam::cutoffDecimator, 20000.0f);

        DecimatorEffect decimator;
        decimator.prepare (decimatorShifterSpec);

        // The post filter at the top cutoff, fed what the reduction should have produced.
        VoiceFilter postFilter;
        postFilter.setCutoff (1.0);

        // The decimator and the reference filter both live outside this loop, so the comparison
        // also covers the filter state carried from one block into the next.
        for (size_t b = 0; b < c.input.size(); ++b)
        {
            const auto output = processBlock (decimator, fixture, c.input[b]);

            // The comparison starts at the very first sample, so the bit depth, rate and cutoff
            // must be in force at once, without a glide from their defaults.
            for (size_t n = 0; n < output.size(); ++n)
                ASSERT_FLOAT_EQ (output[n], (float) postFilter.process (c.reduced[b][n])) << "block " << b << ", sample " << n;
        }
    }
}

TEST (DecimatorPitchShifter, DecimatorSettlesOnTheQuantisedLevel)
{
    struct Case
    {
        float bits;
        float input;
        // The input cut towards zero to the grid: at 4 bits, 0.7 is 11.2 steps of 0.0625, cut to
        // 11, which is 0.6875.
        float level;
    };

    for (const auto [bits, input, level] : { Case { 1.0f, 0.7f, 0.5f }, Case { 1.0f, -0.7f, -0.5f },
                                             Case { 2.0f, 0.7f, 0.5f }, Case { 4.0f, -0.7f, -0.6875f } })
    {
        SCOPED_TRACE (juce::String (bits) + " bits, input " + juce::String (input));
        EffectValuesFixture fixture;
        // The rate and cutoff keep the fixture's defaults. Holding samples cannot change a
        // constant input, so neither setting matters once the filter has settled.
        fixture.set (EffectParam::bitDecimator, bits);

        DecimatorEffect decimator;
        decimator.prepare (decimatorShifterSpec);
        Block output;

        // Eight blocks are 4096 samples, about 93 ms, which gives the post filter time to reach
        // the constant level. Only the last block is kept.
        for (int b = 0; b < 8; ++b)
            output = processBlock (decimator, fixture, Block (decimatorShifterBlockSize, input));

        EXPECT_NEAR (output.back(), level, 1.0e-5f);
    }
}

TEST (DecimatorPitchShifter, DecimatorCutoffDampsTheHighestFrequency)
{
    // Each call builds a new effect, so no filter state from one cutoff leaks into the measurement
    // of the other.
    const auto nyquistLevel = [] (float cutoffHz) {
        EffectValuesFixture fixture;
        // Nothing may be held here: groups of two would pick only the +0.5 samples and turn the
        // alternating signal into a constant, which the low cutoff would let through.
        fixture.set (EffectParam::rateDecimator, 1.0f);
        fixture.set (EffectParam::cutoffDecimator, cutoffHz);
        DecimatorEffect decimator;
        decimator.prepare (decimatorShifterSpec);

        // Alternating signs are a tone at half the sample rate, 22050 Hz. The block length is
        // even, so the pattern continues unbroken from block to block.
        Block alternating (decimatorShifterBlockSize);
        for (size_t n = 0; n < alternating.size(); ++n)
            alternating[n] = n % 2 == 0 ? 0.5f : -0.5f;

        Block output;
        // Overwriting the output leaves only the fourth block, so the filter's start-up does not
        // count towards the peak.
        for (int b = 0; b < 4; ++b)
            output = processBlock (decimator, fixture, alternating);

        auto peak = 0.0f;
        for (auto sample : output)
            peak = std::max (peak, std::abs (sample));
        return peak;
    };

    const auto open = nyquistLevel (20000.0f);
    // Without this floor the ratio below could be judged against a level that is itself close to
    // nothing.
    EXPECT_GT (open, 0.1f);
    EXPECT_LT (nyquistLevel (500.0f), 0.01f * open);
}

//==================================================================================================
namespace
{
// The settings are written as positional braces in the case tables, so the order of these fields
// is part of their meaning. Default values ask for neither shift nor slide.
struct PitchSetting
{
    // In octaves, and ignored when musical is set.
    float value = 0.0f;
    bool musical = false;
    float octave = 0.0f;
    // In steps of a twelfth, contributing 2^(fine/12) - 1 octaves on top of the octave number: 12
    // adds one octave, -12 takes away only half of one.
    float fine = 0.0f;
    float slide = 0.0f;

    // Writes the whole setting, zeros included, so a test does not depend on the fixture's
    // defaults for these parameters.
    void applyTo (EffectValuesFixture& fixture) const
    {
        fixture.set (EffectParam::pitchValue, value);
        fixture.set (EffectParam::pitchMusicalSet, musical ? 1.0f : 0.0f);
        fixture.set (EffectParam::pitchMusicalOctave, octave);
        fixture.set (EffectParam::pitchMusicalFine, fine);
        fixture.set (EffectParam::pitchSlideValue, slide);
    }
};

// A pitch shifter prepared at the tests' sample rate and block size, with the effect values of one
// setting.
struct PreparedShifter
{
    explicit PreparedShifter (const PitchSetting& setting)
    {
        // prepare receives only the spec; the setting reaches the shifter through fixture.values
        // on each process call.
        setting.applyTo (fixture);
        shifter.prepare (decimatorShifterSpec);
    }

    // Tests unpack this struct with structured bindings as fixture, shifter, so the two members
    // must keep this order.
    EffectValuesFixture fixture;
    PitchShifterEffect shifter;
};
} // namespace

TEST (DecimatorPitchShifter, PitchShifterWithoutShiftOrSlidePassesInputThrough)
{
    struct Case
    {
        const char* name;
        PitchSetting setting;
        // The count passed to process. The buffer still has two channels, so in the mono case the
        // second one must come back untouched.
        int numChannels;
    };

    const std::vector<Case> cases {
        { "all zero", {}, 2 },
        { "musical mode ignores the pitch value", { 1.5f, true, 0.0f, 0.0f, 0.0f }, 2 },
        { "mono host", {}, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedShifter prepared (c.setting);
        auto& [fixture, shifter] = prepared;
        juce::Random random (11);

        for (int b = 0; b < 6; ++b)
        {
            const auto input = testSignals::noise (random, decimatorShifterBlockSize);
            // Processing happens in place, so the input is copied first to have something to
            // compare with.
            auto output = input;
            shifter.process (output, fixture.values, { c.numChannels, decimatorShifterBlockSize, 120.0 });

            // Equality is exact: even a delay of one sample or a faint crossfade would fail on
            // noise.
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < decimatorShifterBlockSize; ++n)
                    ASSERT_EQ (output.getSample (ch, n), input.getSample (ch, n)) << "block " << b << ", channel " << ch << ", sample " << n;
        }
    }
}

TEST (DecimatorPitchShifter, PitchShifterSlideWithoutShiftParksBothHeadsInSilence)
{
    // Unlike the test above, the slide is not zero here. The last setting adds a pitch value of 2,
    // which musical mode must ignore, so it still counts as no shift.
    const std::vector<PitchSetting> settings {
        { 0.0f, false, 0.0f, 0.0f, 0.5f },
        { 0.0f, false, 0.0f, 0.0f, -3.0f },
        { 2.0f, true, 0.0f, 0.0f, 3.0f },
    };

    for (const auto& setting : settings)
    {
        SCOPED_TRACE (setting.slide);
        PreparedShifter prepared (setting);
        auto& [fixture, shifter] = prepared;
        juce::Random random (5);

        // The input is loud noise, so exact zeros from the first sample on mean that the effect
        // itself is silencing it.
        for (int b = 0; b < 6; ++b)
            for (const auto sample : processBlock (shifter, fixture, monoNoise (random, decimatorShifterBlockSize)))
                ASSERT_EQ (sample, 0.0f) << "block " << b;
    }
}

TEST (DecimatorPitchShifter, PitchShifterMusicalModeMatchesItsOctaveEquivalent)
{
    struct Case
    {
        float octave;
        float fine;
        float octaves; // 2^(fine/12) - 1 octaves for the fine steps
    };

    // The last case checks that both parts add up: 2 octaves plus 2^(-12/12) - 1 = -0.5 gives 1.5.
    for (const auto [octave, fine, octaves] : { Case { 0.0f, 12.0f, 1.0f }, Case { 1.0f, 0.0f, 1.0f },
                                                Case { 0.0f, -12.0f, -0.5f }, Case { 2.0f, -12.0f, 1.5f } })
    {
        SCOPED_TRACE (juce::String (octave) + " octaves, " + juce::String (fine) + " steps");
        EffectValuesFixture musicalValues, plainValues;
        PitchSetting { 0.0f, true, octave, fine, 0.0f }.applyTo (musicalValues);
        PitchSetting { octaves, false, 0.0f, 0.0f, 0.0f }.applyTo (plainValues);

        // Both shifters start from the same state and get the same noise, so their outputs can be
        // compared sample by sample.
        PitchShifterEffect musical, plain;
        musical.prepare (decimatorShifterSpec);
        plain.prepare (decimatorShifterSpec);
        juce::Random random (13);
        // Two silent outputs would also match, so the peak is tracked to prove that there was
        // something to compare.
        auto largestOutput = 0.0f;

        for (int b = 0; b < 40; ++b)
        {
            const auto input = monoNoise (random, decimatorShifterBlockSize);
            const auto fromMusical = processBlock (musical, musicalValues, input);
            const auto fromPlain = processBlock (plain, plainValues, input);

            for (size_t n = 0; n < input.size(); ++n)
            {
                ASSERT_NEAR (fromMusical[n], fromPlain[n], 1.0e-6f) << "block " << b << ", sample " << n;
                largestOutput = std::max (largestOutput, std::abs (fromPlain[n]));
            }
        }

        EXPECT_GT (largestOutput, 0.1f);
    }
}

TEST (DecimatorPitchShifter, PitchShifterKeepsTheLevelOfASteadyInput)
{
    // The two triangular windows half a window apart always add up to one.
    for (const auto octaves : { 1.0f, -1.0f, 0.37f, 3.0f, -3.0f })
    {
        SCOPED_TRACE (octaves);
        EffectValuesFixture fixture;
        fixture.set (EffectParam::pitchValue, octaves);

        PitchShifterEffect shifter;
        shifter.prepare (decimatorShifterSpec);

        // The first 100 ms still read the silent history.
        const auto settledFrom = (int) (0.15 * decimatorShifterSampleRate);

        for (int b = 0; b < 40; ++b)
        {
            // A constant reads the same wherever a head stands in the filled history, so the shift
            // amount drops out and only the sum of the windows shows: 0.5 w + 0.5 (1 - w) = 0.5.
            const auto output = processBlock (shifter, fixture, Block (decimatorShifterBlockSize, 0.5f));

            for (size_t n = 0; n < output.size(); ++n)
            {
                // The index counts on across blocks. 0.15 s is sample 6615, which falls in block
                // 12, leaving 13865 of the 20480 samples to be checked.
                if (b * decimatorShifterBlockSize + (int) n >= settledFrom)
                {
                    ASSERT_NEAR (output[n], 0.5f, 1.0e-3f) << "block " << b << ", sample " << n;
                }
            }
        }
    }
}

// What a listener hears is the pitch: a sine comes out shifted by the interval asked for, in either
// mode. The heads' crossfade adds sidebands around the shifted tone, so the loudest component is
// measured rather than the zero crossings.
TEST (DecimatorPitchShifter, PitchShifterMovesASineByTheIntervalAskedFor)
{
    struct Case
    {
        const char* name;
        PitchSetting setting;
        // Two to the power of the shift in octaves, so half an octave up is 1.4142.
        double ratio; // output frequency over input frequency
    };

    // In musical mode -12 steps add 2^-1 - 1 = -0.5 octaves to the octave number.
    const Case cases[] {
        { "half an octave up", { 0.5f, false, 0.0f, 0.0f, 0.0f }, 1.4142135623730951 },
        { "half an octave down", { -0.5f, false, 0.0f, 0.0f, 0.0f }, 0.7071067811865476 },
        { "an octave up", { 1.0f, false, 0.0f, 0.0f, 0.0f }, 2.0 },
        { "musical, half an octave up", { 0.0f, true, 1.0f, -12.0f, 0.0f }, 1.4142135623730951 },
        { "musical, half an octave down", { 0.0f, true, 0.0f, -12.0f, 0.0f }, 0.7071067811865476 },
        { "musical, an octave up", { 0.0f, true, 1.0f, 0.0f, 0.0f }, 2.0 },
        { "musical, twelve steps up", { 0.0f, true, 0.0f, 12.0f, 0.0f }, 2.0 },
    };

    // The expected outputs run from about 311 Hz to 880 Hz, well inside the range that is
    // searched.
    constexpr double inputHz = 440.0;
    constexpr double sampleRate = decimatorShifterSampleRate;

    // The frequency of the loudest component between 100 Hz and 2 kHz, to a fraction of a cent.
    const auto loudestFrequency = [] (const std::vector<float>& samples) {
        // Steps by a constant ratio, so the resolution in cents is the same at low and high
        // frequencies. Starting the best amplitude at -1 lets the first probe win even on silence.
        const auto scan = [&] (double from, double to, double stepCents) {
            auto best = from, bestAmplitude = -1.0;
            for (auto f = from; f <= to; f *= std::pow (2.0, stepCents / 1200.0))
            {
                const auto amplitude = analysis::toneAmplitude (samples, f, sampleRate);
                if (amplitude > bestAmplitude)
                {
                    best = f;
                    bestAmplitude = amplitude;
                }
            }
            return best;
        };
        // The coarse pass lands within a step of the peak, so searching 4 cents to either side of
        // it at 0.25 cents is enough and avoids a fine scan of more than four octaves.
        const auto coarse = scan (100.0, 2000.0, 3.0);
        return scan (coarse * std::pow (2.0, -4.0 / 1200.0), coarse * std::pow (2.0, 4.0 / 1200.0), 0.25);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedShifter prepared (c.setting);
        auto& [fixture, shifter] = prepared;

        // clang-format off
        std::vector<float> output;
        // 130 blocks are about 1.51 s, enough to cover the slice that ends at 1.2 s.
        for (int b = 0; b < 130; ++b)
        {
            Block input (decimatorShifterBlockSize);
            // The phase comes from the running sample index. Restarting the sine in each block
            // would add clicks that spread into the spectrum.
            for (int n = 0; n < decimatorShifterBlockSize; ++n)
                input[(size_t) n] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * inputHz
                                                             * (double) (b * decimatorShifterBlockSize + n) / sampleRate);
            const auto block = processBlock (shifter, fixture, input);
            output.insert (output.end(), block.begin(), block.end());
        }
        // clang-format on

        // A second after the history has filled.
        const auto settled = analysis::slice (output, sampleRate, 0.2, 1.2);
        const auto measuredHz = loudestFrequency (settled);
        // An octave is 1200 cents, so the allowed 3 cents are about 1.5 Hz at 880 Hz.
        const auto errorCents = 1200.0 * std::log2 (measuredHz / (inputHz * c.ratio));
        EXPECT_NEAR (errorCents, 0.0, 3.0) << "measured " << measuredHz << " Hz";
        // The input amplitude is 0.5, so the loudest component has to carry more than half of it.
        EXPECT_GT (analysis::toneAmplitude (settled, measuredHz, sampleRate), 0.25) << "the shifted tone is not the main one";
    }
}
