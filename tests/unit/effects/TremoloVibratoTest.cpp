// Labels: none
#include "effects/TremoloEffect.h"
#include "effects/VibratoEffect.h"
#include "helpers/EffectValuesFixture.h"
#include "helpers/SignalAnalysis.h"
#include "helpers/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
// A low rate keeps the runs short while covering seconds of sound: the 50 ms rate glide takes 400
// samples and one second takes 8000.
constexpr double tremoloVibratoSampleRate = 8000.0;
} // namespace

//==================================================================================================
TEST (TremoloEffect, DepthZeroLeavesTheSignalUnchanged)
{
    for (int wave = 0; wave < EffectLfo::numWaveforms; ++wave)
    {
        for (const auto numChannels : { 2, 1 })
        {
            EffectValuesFixture parameters;
            parameters.set (EffectParam::tremoloDepth, 0.0f);
            parameters.set (EffectParam::tremoloWave, (float) wave);
            // One second of noise holds 37 LFO cycles at this rate, so any modulation left over at
            // depth zero would reach the output many times.
            parameters.set (EffectParam::tremoloFreq, 37.0f);

            TremoloEffect tremolo;
            tremolo.prepare ({ tremoloVibratoSampleRate, 256, 2 });
            const auto input = testSignals::noise (juce::Random (7), 8000);
            auto output = input;
            processInBlocks (tremolo, output, parameters.values, numChannels);

            // Both channels are compared even when numChannels is 1. ASSERT_EQ ends the test at
            // the first differing sample, which avoids thousands of messages for one fault.
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < input.getNumSamples(); ++n)
                    ASSERT_EQ (output.getSample (ch, n), input.getSample (ch, n)) << "wave " << wave << " channel " << ch;
        }
    }
}

// Half depth on the square wave gates the signal: gains 0 and 1 only, at the LFO's rate.
TEST (TremoloEffect, HalfDepthSquareGatesAtTheLfoRate)
{
    // With sync on, syncIndex and bpm decide the speed; with sync off, rate does. Each row fills
    // in both sets of values, so the unused ones are there to be ignored.
    struct Case
    {
        bool sync;
        float rate;
        float syncIndex;
        double bpm;
        double expectedHz;
    };
    // A quarter note at 120 bpm lasts 0.5 s, hence 2 Hz; a whole note lasts four of them, 2 s,
    // hence 0.5 Hz. A sixteenth at 60 bpm lasts 0.25 s, hence 4 Hz. The second and third rows
    // would fail if the free rate of 2 Hz were used, and the last would fail if its sync index
    // were, as that gives 2 Hz.
    const Case cases[] {
        { true, 2.0f, 6.0f, 120.0, 2.0 }, // "1/4" at 120 bpm
        { true, 2.0f, 11.0f, 120.0, 0.5 }, // "1"
        { true, 2.0f, 2.0f, 60.0, 4.0 }, // "1/16" at 60 bpm
        { false, 7.0f, 6.0f, 120.0, 7.0 },
    };

    for (const auto& c : cases)
    {
        for (const auto numChannels : { 2, 1 }) // the tremolo works on both channels even in a mono host
        {
            SCOPED_TRACE (testing::Message() << "sync " << c.sync << " index " << c.syncIndex << " bpm " << c.bpm
                                             << " channels " << numChannels);
            EffectValuesFixture parameters;
            parameters.set (EffectParam::tremoloDepth, 0.5f);
            parameters.set (EffectParam::tremoloWave, (float) EffectLfo::square);
            parameters.set (EffectParam::tremoloSync, c.sync ? 1.0f : 0.0f);
            parameters.set (EffectParam::tremoloFreq, c.rate);
            parameters.set (EffectParam::tremoloFreqSync, c.syncIndex);

            TremoloEffect tremolo;
            tremolo.prepare ({ tremoloVibratoSampleRate, 256, 2 });
            auto warmUp = testSignals::constant (1.0f, 4000); // the rate glides in over 50 ms
            processInBlocks (tremolo, warmUp, parameters.values, numChannels, c.bpm);

            // With a constant 1 as input, each output sample is the gain itself. The same tremolo
            // carries on from the warm-up, so the rate has settled by now. At 0.5 Hz a cycle takes
            // 16000 samples, so these 40000 hold two and a half cycles, enough for two openings.
            auto output = testSignals::constant (1.0f, 40000);
            processInBlocks (tremolo, output, parameters.values, numChannels, c.bpm);

            // The set keeps each distinct gain once, so a single in-between value on either
            // channel, such as a smoothed edge, adds a third entry and fails the comparison below.
            std::set<float> gains;
            std::vector<int> opens;
            for (int n = 0; n < output.getNumSamples(); ++n)
            {
                gains.insert (output.getSample (0, n));
                gains.insert (output.getSample (1, n));
                // An opening is a step from below one half to above it on the left channel.
                // Starting at n = 1 leaves out a gate that is already open when the buffer begins.
                if (n > 0 && output.getSample (0, n) > 0.5f && output.getSample (0, n - 1) < 0.5f)
                    opens.push_back (n);
            }

            EXPECT_EQ (gains, (std::set<float> { 0.0f, 1.0f }));
            // One opening would leave no period to measure and make the division below a division
            // by zero, so the test stops here instead.
            ASSERT_GE (opens.size(), 2u);
            // N openings enclose N - 1 periods. Averaging over them spreads out the rounding to
            // whole samples: at 7 Hz a period is 8000 / 7 = 1142.86 samples, which no single pair
            // of openings can show.
            const auto period = (double) (opens.back() - opens.front()) / (double) (opens.size() - 1);
            EXPECT_NEAR (tremoloVibratoSampleRate / period, c.expectedHz, 0.01 * c.expectedHz);
        }
    }
}

//==================================================================================================
// 45000 samples cover a wrap of the five-second history.
TEST (VibratoEffect, WidthZeroIsAFixedDelayOf101Samples)
{
    for (int wave = 0; wave < EffectLfo::numWaveforms; ++wave)
    {
        for (const auto numChannels : { 2, 1 })
        {
            EffectValuesFixture parameters;
            parameters.set (EffectParam::vibratoWidth, 0.0f);
            parameters.set (EffectParam::vibratoLfoWave, (float) wave);
            // A fast LFO makes the point of zero width: whatever the waveform does at 40 Hz, the
            // delay has to stay put.
            parameters.set (EffectParam::vibratoLfoFreq, 40.0f);

            VibratoEffect vibrato;
            vibrato.prepare ({ tremoloVibratoSampleRate, 256, 2 });
            const auto input = testSignals::noise (juce::Random (7), 45000);
            auto output = input;
            processInBlocks (vibrato, output, parameters.values, numChannels);

            // The history starts silent, so the first 101 outputs are zero and output 101 is input
            // 0. A delay of a whole number of samples needs no blending of neighbours, which is
            // why exact equality can be asked for.
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < input.getNumSamples(); ++n)
                    ASSERT_EQ (output.getSample (ch, n), n < 101 ? 0.0f : input.getSample (ch, n - 101))
                        << "wave " << wave << " channels " << numChannels << " channel " << ch << " sample " << n;
        }
    }
}

// With a slow ramp as input, in - out is the delay times the slope.
TEST (VibratoEffect, FullWidthSweepsTheDelayBetweenOneAnd201Samples)
{
    // A delay of d samples turns slope * n into slope * (n - d), so the difference divided by the
    // slope gives d back: 0.201 means 201 samples. The ramp ends just below 16, where floats lie
    // about 1e-6 apart, or a thousandth of a sample after the division.
    constexpr float slope = 1.0e-3f;

    for (int wave = 0; wave < EffectLfo::numWaveforms; ++wave)
    {
        EffectValuesFixture parameters;
        parameters.set (EffectParam::vibratoWidth, 1.0f);
        parameters.set (EffectParam::vibratoLfoWave, (float) wave);
        parameters.set (EffectParam::vibratoLfoFreq, 3.0f);

        VibratoEffect vibrato;
        vibrato.prepare ({ tremoloVibratoSampleRate, 256, 2 });
        // The warm-up lets the rate glide finish. It is silent because the ramp starts at zero, so
        // the signal has no jump where the two buffers meet.
        auto warmUp = testSignals::constant (0.0f, 4000);
        processInBlocks (vibrato, warmUp, parameters.values);

        // At 3 Hz these two seconds hold six sweeps, so both ends of the delay's range are passed
        // several times.
        juce::AudioBuffer<float> ramp (2, 16000);
        for (int n = 0; n < ramp.getNumSamples(); ++n)
            for (int ch = 0; ch < 2; ++ch)
                ramp.setSample (ch, n, slope * (float) n);
        auto output = ramp;
        processInBlocks (vibrato, output, parameters.values);

        auto shortest = 1.0e9f, longest = 0.0f;
        // Until n passes the longest delay of 201 samples, the output may still come from the
        // silent warm-up, where the difference no longer measures the delay. Starting at 400 stays
        // clear of that.
        for (int n = 400; n < ramp.getNumSamples(); ++n)
        {
            const auto delay = (ramp.getSample (0, n) - output.getSample (0, n)) / slope;
            shortest = std::min (shortest, delay);
            longest = std::max (longest, delay);
        }

        // The extremes are read at whole samples, which may fall just beside a waveform's peak,
        // hence the half-sample tolerance.
        EXPECT_NEAR (shortest, 1.0f, 0.5f) << "wave " << wave;
        EXPECT_NEAR (longest, 201.0f, 0.5f) << "wave " << wave;
    }
}

// The wobble's speed is what a player sets: the delay sweeps once per cycle of the rate, for every
// waveform. The vibrato has no tempo sync, so the host's tempo leaves its rate alone.
TEST (VibratoEffect, TheDelaySweepsOncePerCycleOfTheRate)
{
    constexpr float slope = 1.0e-3f;
    constexpr int warmUpSamples = 4000; // past the 50 ms rate glide

    struct Case
    {
        float rateHz;
        int wave;
        double bpm;
    };
    // The 2 Hz sine appears at 120, 60 and 180 bpm and must give the same sweep each time; a rate
    // that followed the tempo would differ between those rows.
    const Case cases[] {
        { 0.5f, EffectLfo::sine, 120.0 },
        { 2.0f, EffectLfo::sine, 120.0 },
        { 7.5f, EffectLfo::sine, 120.0 },
        { 40.0f, EffectLfo::sine, 120.0 },
        { 3.0f, EffectLfo::square, 120.0 },
        { 3.0f, EffectLfo::saw, 120.0 },
        { 3.0f, EffectLfo::inverseSaw, 120.0 },
        { 2.0f, EffectLfo::sine, 60.0 },
        { 2.0f, EffectLfo::sine, 180.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rateHz << " Hz, wave " << c.wave << ", " << c.bpm << " bpm");
        EffectValuesFixture parameters;
        // Only the speed is measured here, so the width just has to be large enough to move the
        // delay.
        parameters.set (EffectParam::vibratoWidth, 0.5f);
        parameters.set (EffectParam::vibratoLfoWave, (float) c.wave);
        parameters.set (EffectParam::vibratoLfoFreq, c.rateHz);

        VibratoEffect vibrato;
        vibrato.prepare ({ tremoloVibratoSampleRate, 256, 2 });
        auto warmUp = testSignals::constant (0.0f, warmUpSamples);
        processInBlocks (vibrato, warmUp, parameters.values, 2, c.bpm);

        // Four cycles of a slow ramp: the delay of each sample is how far the output lags it.
        const auto numSamples = (int) std::ceil (4.0 * tremoloVibratoSampleRate / c.rateHz);
        juce::AudioBuffer<float> ramp (2, numSamples);
        for (int n = 0; n < numSamples; ++n)
            for (int ch = 0; ch < 2; ++ch)
                ramp.setSample (ch, n, slope * (float) n);
        auto output = ramp;
        processInBlocks (vibrato, output, parameters.values, 2, c.bpm);

        // Dropping the first 400 samples still leaves enough at the fastest rate: four cycles at
        // 40 Hz are 800 samples, so 400 remain, or two cycles of 200.
        std::vector<float> delay;
        for (int n = 400; n < numSamples; ++n)
            delay.push_back ((ramp.getSample (0, n) - output.getSample (0, n)) / slope);

        // The list has one delay value per audio sample, so it can be treated as a signal at the
        // audio rate, and its frequency is that of the sweep.
        const auto sweepHz = analysis::estimateFrequency (delay, tremoloVibratoSampleRate);
        // Dividing by the rate makes the tolerance one per cent everywhere: 0.005 Hz at 0.5 Hz and
        // 0.4 Hz at 40 Hz.
        EXPECT_NEAR (sweepHz / c.rateHz, 1.0, 0.01) << "the delay sweeps at " << sweepHz << " Hz";
    }
}
