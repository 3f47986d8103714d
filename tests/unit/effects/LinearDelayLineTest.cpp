// Labels: none
#include "effects/LinearDelayLine.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// The delay effect's echoes are juce::dsp::DelayLine's: the line must give its samples to the bit
// for delays that glide, jump, sit on whole samples, reach both ends of the line, go negative or
// NaN, with the channels stepping at different times and after resets.
TEST (LinearDelayLine, MatchesJuceDelayLineToTheBit)
{
    const int maximumDelays[] { 0, 5, 1000, 240000 };

    for (const auto maximumDelay : maximumDelays)
    {
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> reference;
        reference.setMaximumDelayInSamples (maximumDelay);
        reference.prepare ({ 48000.0, 512, 2 });
        LinearDelayLine line;
        line.setMaximumDelayInSamples (maximumDelay);

        const auto longest = (float) reference.getMaximumDelayInSamples();
        ASSERT_EQ (line.getMaximumDelayInSamples(), reference.getMaximumDelayInSamples());

        juce::Random random (5);
        auto delay = 0.0f;
        int compared = 0, mismatches = 0;
        for (int n = 0; n < 60000; ++n)
        {
            if (n == 30000)
            {
                reference.reset();
                line.reset();
            }

            // Mostly a glide; now and then a jump, a whole number, an end of the line, or a value
            // the line must ignore.
            switch (n % 997)
            {
                case 0:
                    delay = random.nextFloat() * longest;
                    break;
                case 100:
                    delay = std::floor (delay);
                    break;
                case 200:
                    delay = longest;
                    break;
                case 300:
                    delay = 0.0f;
                    break;
                case 400:
                    delay = -3.0f;
                    break;
                case 500:
                    delay = std::numeric_limits<float>::quiet_NaN();
                    break;
                case 600:
                    delay = 0.5f * longest;
                    break;
                default:
                    if (delay == delay && delay >= 0.0f) delay = juce::jmin (longest, delay + 0.37f);
                    break;
            }

            for (int channel = 0; channel < 2; ++channel)
            {
                // The second channel sits out some stretches, as in a host that turns mono.
                if (channel == 1 && n % 5000 < 700)
                    continue;

                const auto input = random.nextFloat() * 2.0f - 1.0f;
                reference.pushSample (channel, input);
                line.pushSample (channel, input);
                const auto expected = reference.popSample (channel, delay);
                const auto actual = line.popSample (channel, delay);
                ++compared;
                mismatches += std::memcmp (&expected, &actual, sizeof (float)) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ (mismatches, 0) << "maximum delay " << maximumDelay << ", of " << compared;
    }
}
