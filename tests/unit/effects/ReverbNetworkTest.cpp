// Labels: none
#include "effects/ReverbNetwork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Noise with silent stretches and the odd loud block, so the tails ring out and the network meets
// values far from its usual range.
float inputSample (juce::Random& random, int block, int n)
{
    if (block % 9 == 4)
        return 0.0f;
    // Blocks 11, 34 and so on are 10000 times louder. Within a block 60 samples of noise alternate
    // with 37 zeros.
    const auto scale = block % 23 == 11 ? 1.0e4f : 1.0f;
    return scale * (2.0f * random.nextFloat() - 1.0f) * (n % 97 < 60 ? 1.0f : 0.0f);
}
} // namespace

// The reverb effect's sound is juce::Reverb's: the network must give its samples to the bit through
// parameter ramps, freezing, resets, rate changes and blocks shorter and longer than its runs.
TEST (ReverbNetwork, MatchesJuceReverbToTheBit)
{
    struct RateCase
    {
        double sampleRate;
        std::vector<int> blockSizes;
    };
    const RateCase cases[] {
        { 48000.0, { 64, 1, 37, 512, 128, 129, 300 } },
        { 44100.0, { 256, 1000, 7 } },
        { 96000.0, { 2048, 64 } },
        { 8000.0, { 333, 41, 1 } },
    };

    for (const auto& c : cases)
    {
        juce::Reverb reference;
        ReverbNetwork network;
        // Setting 44.1 kHz first makes the second call a real rate change in every case but the
        // 44.1 kHz one.
        for (auto rate : { 44100.0, c.sampleRate })
        {
            reference.setSampleRate (rate);
            network.setSampleRate (rate);
        }

        juce::Random random (11);
        int compared = 0, mismatches = 0;
        for (int block = 0; block < 400; ++block)
        {
            if (block % 5 == 0)
            {
                juce::Reverb::Parameters parameters;
                parameters.roomSize = random.nextFloat();
                parameters.damping = random.nextFloat();
                parameters.wetLevel = random.nextFloat();
                parameters.dryLevel = random.nextFloat();
                parameters.width = random.nextFloat();
                // True for blocks 10, 45, 80 and so on, all multiples of 5, so this branch does
                // reach them. A freeze lasts five blocks, until the next parameters.
                parameters.freezeMode = block % 35 == 10 ? 1.0f : 0.0f;
                reference.setParameters (parameters);
                network.setParameters (parameters);
            }
            if (block == 200)
            {
                reference.reset();
                network.reset();
            }

            const auto length = c.blockSizes[(size_t) block % c.blockSizes.size()];
            std::vector<float> left ((size_t) length), right ((size_t) length);
            for (int n = 0; n < length; ++n)
            {
                left[(size_t) n] = inputSample (random, block, n);
                right[(size_t) n] = inputSample (random, block, n) * 0.5f;
            }
            // Processing is in place, so the reference needs its own copy of the input.
            auto expectedLeft = left, expectedRight = right;

            reference.processStereo (expectedLeft.data(), expectedRight.data(), length);
            network.processStereo (left.data(), right.data(), length);

            compared += 2 * length;
            // memcmp is stricter than ==, as it tells -0 from +0. A block counts once even if both
            // channels differ, whereas compared counts samples.
            if (std::memcmp (expectedLeft.data(), left.data(), sizeof (float) * (size_t) length) != 0
                || std::memcmp (expectedRight.data(), right.data(), sizeof (float) * (size_t) length) != 0)
                ++mismatches;
        }
        EXPECT_EQ (mismatches, 0) << "blocks differing at " << c.sampleRate << " Hz, " << compared << " samples compared";
    }
}
