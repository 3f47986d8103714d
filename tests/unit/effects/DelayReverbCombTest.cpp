// Labels: none
#include "effects/CombFilterEffect.h"
#include "effects/DelayEffect.h"
#include "effects/ReverbEffect.h"
#include "helpers/EffectValuesFixture.h"
#include "helpers/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
int firstSampleAbove (const juce::AudioBuffer<float>& buffer, float level)
{
    for (int n = 0; n < buffer.getNumSamples(); ++n)
        if (std::abs (buffer.getSample (0, n)) > level)
            return n;
    return -1;
}
} // namespace

//==================================================================================================
TEST (DelayEffect, DryWetAndFeedbackExtremes)
{
    struct Case
    {
        float wet;
        float feedback;
        float time;
        bool expectInput;
    };
    const Case cases[] {
        { 0.0f, 0.4f, 0.5f, true }, // all dry: the input, whatever the line holds
        { 0.0f, 1.0f, 0.01f, true },
        { 1.0f, 0.0f, 0.01f, false }, // no feedback also means nothing enters the line: silence
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "wet " << c.wet << " feedback " << c.feedback);
        EffectValuesFixture parameters;
        parameters.set (EffectParam::delayDryWet, c.wet);
        parameters.set (EffectParam::delayFeedback, c.feedback);
        parameters.set (EffectParam::delayTime, c.time);

        DelayEffect delay;
        delay.prepare ({ 44100.0, 256, 2 });
        const auto input = testSignals::noise (juce::Random (99), 44100);
        auto output = input;
        processInBlocks (delay, output, parameters.values);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_EQ (output.getSample (ch, n), c.expectInput ? input.getSample (ch, n) : 0.0f) << ch << " " << n;
    }
}

// Once the time has glided to its target, an impulse comes back after that time.
TEST (DelayEffect, TempoSyncedEchoTimes)
{
    constexpr double sampleRate = 8000.0;
    struct Case
    {
        float syncIndex;
        double bpm;
        double expectedSeconds;
    };
    const Case cases[] {
        { 6.0f, 120.0, 0.5 }, // "1/4" at 120 bpm
        { 0.0f, 120.0, 0.0625 }, // "1/32"
        { 9.0f, 90.0, 1.7777778 }, // "2/3" of a whole note at 90 bpm
        { 11.0f, 40.0, 5.0 }, // "1" at 40 bpm would be 6 s; the line holds 5 s
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sync index " << c.syncIndex << " at " << c.bpm << " bpm");
        EffectValuesFixture parameters;
        parameters.set (EffectParam::delaySync, 1.0f);
        parameters.set (EffectParam::delayTimeSync, c.syncIndex);
        parameters.set (EffectParam::delayDryWet, 1.0f);
        parameters.set (EffectParam::delayFeedback, 0.5f);

        DelayEffect delay;
        delay.prepare ({ sampleRate, 256, 2 });
        EXPECT_EQ (delay.getMaximumDelayInSamples(), 40000);

        auto glide = testSignals::silence (30000);
        processInBlocks (delay, glide, parameters.values, 2, c.bpm);

        auto echo = testSignals::silence (42000);
        echo.setSample (0, 0, 1.0f);
        processInBlocks (delay, echo, parameters.values, 2, c.bpm);

        const auto expected = (int) std::round (c.expectedSeconds * sampleRate);
        EXPECT_NEAR (firstSampleAbove (echo, 0.1f), expected, 1);
        // The echo is the input times the feedback; the glide settles a fraction of a sample
        // short of its target, so the echo may share itself between two neighbours.
        const auto echoLevel = echo.getSample (0, expected - 1) + echo.getSample (0, expected) + echo.getSample (0, expected + 1);
        EXPECT_NEAR (echoLevel, 0.5f, 1.0e-3f);
    }
}

//==================================================================================================
TEST (ReverbEffect, TailOutlastsTheInputAndGrowsWithTheRoom)
{
    auto tailEnergy = [] (float roomSize) {
        EffectValuesFixture parameters;
        parameters.set (EffectParam::reverbRoomSize, roomSize);
        ReverbEffect reverb;
        reverb.prepare ({ 44100.0, 256, 2 });

        auto buffer = testSignals::silence (44100);
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        processInBlocks (reverb, buffer, parameters.values);

        // From 0.5 s on, long after the dry impulse.
        return buffer.getRMSLevel (0, 22050, 22050) + buffer.getRMSLevel (1, 22050, 22050);
    };

    const auto small = tailEnergy (0.0f);
    const auto large = tailEnergy (1.0f);
    EXPECT_GT (large, 0.0f);
    EXPECT_GT (large, 10.0f * small);
}

//==================================================================================================
// With no sweep the comb adds the input once more, and once delayed by ten samples per knob unit;
// 1.5 s of signal covers a wrap of the one-second history.
TEST (CombFilterEffect, WithoutDepthItIsTwiceTheInputPlusTheDelayedInput)
{
    constexpr double sampleRate = 8000.0;

    for (const auto delayKnob : { 5.0f, 0.0f, 10.0f, 2.35f, 7.0f })
    {
        for (const auto numChannels : { 2, 1 })
        {
            SCOPED_TRACE (testing::Message() << "delay knob " << delayKnob << " channels " << numChannels);
            EffectValuesFixture parameters;
            parameters.set (EffectParam::combFilterDepth, 0.0f);
            parameters.set (EffectParam::combFilterDelay, delayKnob);

            CombFilterEffect comb;
            comb.prepare ({ sampleRate, 256, 2 });
            auto glide = testSignals::silence (8000); // the knob glides over 0.5 s from its default
            processInBlocks (comb, glide, parameters.values, numChannels);

            const auto input = testSignals::noise (juce::Random (99), 12000);
            auto output = input;
            processInBlocks (comb, output, parameters.values, numChannels);

            const auto delay = 10.0 * delayKnob;
            const auto whole = (int) std::floor (delay);
            const auto frac = (float) (delay - whole);
            auto in = [&input] (int ch, int n) { return n < 0 ? 0.0f : input.getSample (ch, n); }; // silence before

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int n = 0; n < input.getNumSamples(); ++n)
                {
                    const auto delayed = in (ch, n - whole) * (1.0f - frac) + in (ch, n - whole - 1) * frac;
                    const auto expected = ch < numChannels ? 2.0f * in (ch, n) + delayed : in (ch, n);
                    ASSERT_NEAR (output.getSample (ch, n), expected, 2.0e-3f) << "channel " << ch << " sample " << n;
                }
            }
        }
    }
}

// A slow ramp in and out lets the delay be read back sample by sample: out - 3 x in = -delay x slope.
TEST (CombFilterEffect, SweepRateFollowsTheTempoWhenSynced)
{
    constexpr double sampleRate = 8000.0;
    constexpr float slope = 1.0e-3f;

    struct Case
    {
        bool sync;
        float rate;
        float syncIndex;
        double bpm;
        double expectedHz;
    };
    const Case cases[] {
        { true, 2.0f, 6.0f, 120.0, 2.0 }, // "1/4" at 120 bpm
        { true, 2.0f, 11.0f, 120.0, 0.5 }, // "1"
        { true, 2.0f, 4.0f, 90.0, 3.0 }, // "1/8" at 90 bpm
        { false, 5.0f, 6.0f, 120.0, 5.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sync " << c.sync << " index " << c.syncIndex << " bpm " << c.bpm);
        EffectValuesFixture parameters;
        parameters.set (EffectParam::combFilterDepth, 1.0f);
        parameters.set (EffectParam::combFilterLfoWave, (float) EffectLfo::square);
        parameters.set (EffectParam::combFilterSync, c.sync ? 1.0f : 0.0f);
        parameters.set (EffectParam::combFilterLfoFreq, c.rate);
        parameters.set (EffectParam::combFilterLfoFreqSync, c.syncIndex);

        CombFilterEffect comb;
        comb.prepare ({ sampleRate, 256, 2 });

        // The first block still runs the previous waveform; the rate glides in over 50 ms.
        auto warmUp = testSignals::silence (4000);
        processInBlocks (comb, warmUp, parameters.values, 2, c.bpm);

        juce::AudioBuffer<float> ramp (2, 40000);
        for (int n = 0; n < ramp.getNumSamples(); ++n)
            ramp.setSample (0, n, slope * (float) n);
        auto output = ramp;
        processInBlocks (comb, output, parameters.values, 2, c.bpm);

        // A square sweep jumps between no delay and 100 samples; count the jumps up.
        auto isLong = [&] (int n) { return (3.0f * ramp.getSample (0, n) - output.getSample (0, n)) / slope > 50.0f; };
        std::vector<int> rises;
        for (int n = 201; n < ramp.getNumSamples(); ++n)
            if (isLong (n) && ! isLong (n - 1))
                rises.push_back (n);

        ASSERT_GE (rises.size(), 2u);
        const auto period = (double) (rises.back() - rises.front()) / (double) (rises.size() - 1);
        EXPECT_NEAR (sampleRate / period, c.expectedHz, 0.01 * c.expectedHz);
    }
}
