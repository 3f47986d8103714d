// Labels: none
#include "effects/StereoChorus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The chorus node's sound is juce::dsp::Chorus's: StereoChorus must give its samples to the bit
// through rate, depth, delay, feedback and mix changes (and their ramps), resets and blocks of any
// length up to the prepared size.
TEST (StereoChorus, MatchesJuceChorusToTheBit)
{
    // The rates pair with different block limits so that the 50 ms ramps span different numbers of
    // blocks: 2400 samples at 48000 Hz is at least 38 blocks of up to 64 samples, while 4800
    // samples at 96000 Hz can fit in 16 blocks of 300.
    struct RateCase
    {
        double sampleRate;
        int maximumBlockSize;
    };
    const RateCase cases[] { { 48000.0, 64 }, { 44100.0, 512 }, { 96000.0, 300 } };

    for (const auto& c : cases)
    {
        const juce::dsp::ProcessSpec spec { c.sampleRate, (juce::uint32) c.maximumBlockSize, 2 };
        juce::dsp::Chorus<float> reference;
        StereoChorus chorus;
        reference.prepare (spec);
        chorus.prepare (spec);

        juce::Random random (21);
        int compared = 0, mismatches = 0;
        std::vector<float> expected[2], actual[2];

        for (int block = 0; block < 1200; ++block)
        {
            // Mostly long enough apart for the 50 ms ramps to finish, now and then in mid-ramp.
            if (block % 150 == 0 || block % 150 == 7)
            {
                // Each value is drawn once and given to both sides, since a second draw would set
                // the two choruses differently. The draws stay inside the ranges juce::dsp::Chorus
                // accepts: the centre delay, for one, runs from 1 ms to just under 99 ms.
                const auto rate = random.nextFloat() * 20.0f;
                const auto depth = random.nextFloat();
                const auto centre = 1.0f + random.nextFloat() * 98.0f;
                const auto feedback = random.nextFloat() * 2.0f - 1.0f;
                const auto mix = random.nextFloat();
                reference.setRate (rate);
                chorus.setRate (rate);
                reference.setDepth (depth);
                chorus.setDepth (depth);
                reference.setCentreDelay (centre);
                chorus.setCentreDelay (centre);
                reference.setFeedback (feedback);
                chorus.setFeedback (feedback);
                reference.setMix (mix);
                chorus.setMix (mix);
            }
            // The last change of settings came at block 607, so in the 48000 Hz case at most 13 *
            // 64 = 832 of the 2400 ramp samples have gone by. The reset there lands in mid-ramp
            // and must leave both sides in the same state.
            if (block == 620)
            {
                reference.reset();
                chorus.reset();
            }

            // nextInt gives 0 to maximumBlockSize - 1, so adding one rules out an empty block and
            // still reaches the prepared size without passing it.
            const auto length = 1 + random.nextInt (c.maximumBlockSize);
            for (int ch = 0; ch < 2; ++ch)
            {
                expected[ch].resize ((size_t) length);
                for (auto& x : expected[ch])
                    x = random.nextFloat() * 2.0f - 1.0f;
                actual[ch] = expected[ch];
            }

            // The blocks only point into the vectors and own nothing, so the pointers are taken
            // after the resize, which may move the storage.
            float* expectedChannels[] { expected[0].data(), expected[1].data() };
            float* actualChannels[] { actual[0].data(), actual[1].data() };
            juce::dsp::AudioBlock<float> expectedBlock (expectedChannels, 2, (size_t) length);
            juce::dsp::AudioBlock<float> actualBlock (actualChannels, 2, (size_t) length);
            reference.process (juce::dsp::ProcessContextReplacing<float> (expectedBlock));
            chorus.process (juce::dsp::ProcessContextReplacing<float> (actualBlock));

            for (int ch = 0; ch < 2; ++ch)
            {
                compared += length;
                // Comparing bytes is stricter than comparing floats: it tells 0.0f from -0.0f. A
                // block counts once per channel, however many of its samples differ.
                if (std::memcmp (expected[ch].data(), actual[ch].data(), sizeof (float) * (size_t) length) != 0)
                    ++mismatches;
            }
        }
        EXPECT_EQ (mismatches, 0) << "blocks differing at " << c.sampleRate << " Hz, " << compared << " samples compared";
    }
}
