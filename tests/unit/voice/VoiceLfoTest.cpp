// Labels: none
#include "helpers/SignalAnalysis.h"
#include "parameters/ParametersData.h"
#include "voice/VoiceLfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// At 1 kHz a sample is a millisecond, so the oscillators' 50 ms rate ramp takes 50 samples, half
// of one 100-sample block.
constexpr double lfoSampleRate = 1000.0;
constexpr int lfoBlockSize = 100;

// Drives an LFO the way a voice does: a block-rate update, then one sample per output sample.
struct LfoRunner
{
    VoiceLfo lfo;
    // Tempo as the LFO takes it: 0.5 whole notes per second is 120 bpm in 4/4. It is read afresh
    // for each block, so a test may change it between two runs.
    float wholeNotesPerSecond = 0.5f;

    LfoRunner() { lfo.setParamaters ({ lfoSampleRate, (juce::uint32) lfoBlockSize, 1 }); }

    // Phase and ramp state live in the LFO, so successive calls continue one signal. Only whole
    // blocks are run: 0.1 s gives one block, and anything shorter gives an empty vector, on which
    // front() or back() must not be called.
    std::vector<double> run (double seconds, float rate, int waveform, bool tempoSynced = false, int syncIndex = 6)
    {
        std::vector<double> samples;
        const auto numBlocks = (int) (seconds * lfoSampleRate / lfoBlockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            lfo.updateForBlock (rate, syncIndex, tempoSynced, waveform, wholeNotesPerSecond);
            for (int i = 0; i < lfoBlockSize; ++i)
                samples.push_back (lfo.processSample());
        }
        return samples;
    }

    // Lets the 50 ms rate ramp of a freshly prepared oscillator settle.
    void settle (float rate, int waveform) { run (0.2, rate, waveform); }
};

TEST (VoiceLfo, EveryWaveformRunsAtItsRate)
{
    for (int waveform = 0; waveform < VoiceLfo::numWaveforms; ++waveform)
    {
        for (const auto rate : { 0.5f, 4.0f, 10.0f })
        {
            LfoRunner runner;
            runner.settle (rate, waveform);
            // Twenty seconds hold ten cycles even at 0.5 Hz, where the tolerance is only 0.001 Hz.
            const auto samples = runner.run (20.0, rate, waveform);
            EXPECT_NEAR (analysis::estimateFrequency (samples, lfoSampleRate), rate, rate * 2e-3)
                << "waveform " << waveform;
        }
    }
}

struct ShapeCase
{
    int waveform;
    double lowest, highest;
};

TEST (VoiceLfo, WaveformsSpanTheirRanges)
{
    // The saws divide by 3.14 rather than pi and so overshoot ±1 by about 0.0005.
    const ShapeCase cases[] {
        { VoiceLfo::sine, -1.0, 1.0 },
        { VoiceLfo::saw, -1.0005, 1.0005 },
        { VoiceLfo::triangle, -1.0005, 0.0 },
        { VoiceLfo::square, -1.0, 1.0 },
        { VoiceLfo::inverseSaw, -1.0005, 1.0005 },
    };

    for (const auto& shape : cases)
    {
        LfoRunner runner;
        // At 3.7 Hz a cycle is about 270.27 samples, so successive cycles are sampled at different
        // phases. That is needed to come near the extremes: a saw moves about 0.0074 per sample,
        // so one cycle alone could miss its peak by more than the 2e-3 allowed below.
        const auto samples = runner.run (10.0, 3.7f, shape.waveform);
        const auto [lowest, highest] = std::minmax_element (samples.begin(), samples.end());
        EXPECT_NEAR (*lowest, shape.lowest, 2e-3) << "waveform " << shape.waveform;
        EXPECT_NEAR (*highest, shape.highest, 2e-3) << "waveform " << shape.waveform;
        // The bounds are deliberately uneven: samples may fall up to 2e-3 short of an extreme, but
        // may pass it by 1e-4 at most.
        EXPECT_GE (*lowest, shape.lowest - 1e-4) << "waveform " << shape.waveform;
        EXPECT_LE (*highest, shape.highest + 1e-4) << "waveform " << shape.waveform;
    }

    LfoRunner saw;
    const auto sawSamples = saw.run (10.0, 3.7f, VoiceLfo::saw);
    // The 2e-3 tolerance above would also accept a saw that peaks at exactly 1.0, so the overshoot
    // is checked on its own.
    EXPECT_GT (*std::max_element (sawSamples.begin(), sawSamples.end()), 1.0);

    LfoRunner triangle;
    const auto triangleSamples = triangle.run (10.0, 3.7f, VoiceLfo::triangle);
    // Stricter than the table check, which lets the triangle rise 1e-4 above zero.
    EXPECT_LE (*std::max_element (triangleSamples.begin(), triangleSamples.end()), 0.0);
}

TEST (VoiceLfo, SquareIsLowForTheFirstHalfOfEachCycleThenHigh)
{
    LfoRunner runner;
    runner.settle (4.0f, VoiceLfo::square);
    const auto samples = runner.run (3.0, 4.0f, VoiceLfo::square); // 250 samples per cycle

    // Find a cycle start: the jump from +1 down to -1.
    size_t start = 1;
    while (! (samples[start - 1] > 0.0 && samples[start] < 0.0))
        ++start;

    // The first falling edge comes within about one cycle, so eight cycles end near sample 2250 of
    // the 3000 rendered.
    for (int cycle = 0; cycle < 8; ++cycle, start += 250)
    {
        for (size_t i = 0; i < 250; ++i)
        {
            const auto x = samples[start + i];
            ASSERT_TRUE (x == -1.0 || x == 1.0);
            // Ideally samples 0 to 124 are low and 125 to 249 high. Samples 124 to 126 may take
            // either value, since rounding of the phase can shift the rising edge by a sample; the
            // falling edge gets no such slack.
            if (i < 124)
            {
                ASSERT_EQ (x, -1.0) << "cycle " << cycle << " sample " << i;
            }
            else if (i > 126)
            {
                ASSERT_EQ (x, 1.0) << "cycle " << cycle << " sample " << i;
            }
        }
    }
}

struct TempoCase
{
    float bpm;
    const char* noteValue;
    double expectedHz;
};

TEST (VoiceLfo, TempoSyncRunsOneCyclePerNoteValue)
{
    const TempoCase cases[] {
        { 120.0f, "1/4", 2.0 },
        { 120.0f, "1", 0.5 },
        { 90.0f, "1/8", 3.0 },
        { 150.0f, "1/16", 10.0 },
    };

    for (const auto& c : cases)
    {
        LfoRunner runner;
        // A whole note is four beats, so bpm / 60 / 4 gives whole notes per second. At 90 bpm that
        // is 0.375, and eighths then run at 0.375 * 8 = 3 Hz.
        runner.wholeNotesPerSecond = c.bpm / 240.0f;
        const auto syncIndex = syncValuesString.indexOf (c.noteValue);
        // A note value missing from the list must stop the test here rather than reach the LFO as
        // a negative index.
        ASSERT_GE (syncIndex, 0);

        // The free rate is ignored while the tempo sync switch is on.
        runner.run (0.2, 7.3f, VoiceLfo::saw, true, syncIndex);
        // 7.3 Hz matches none of the expected rates, so a free rate leaking through would fail the
        // check.
        const auto samples = runner.run (20.0, 7.3f, VoiceLfo::saw, true, syncIndex);
        EXPECT_NEAR (analysis::estimateFrequency (samples, lfoSampleRate), c.expectedHz, c.expectedHz * 2e-3)
            << c.bpm << " bpm, " << c.noteValue;
    }
}

TEST (VoiceLfo, TempoChangeTakesEffectAtTheNextUpdate)
{
    LfoRunner runner;
    const auto quarter = syncValuesString.indexOf ("1/4");
    // With a free rate of 0, any movement can only come from the tempo: quarters at 0.5 whole
    // notes per second run at 2 Hz.
    runner.run (1.0, 0.0f, VoiceLfo::sine, true, quarter);

    runner.wholeNotesPerSecond = 60.0f / 240.0f;
    // Now 0.25 whole notes per second, so quarters run at 1 Hz. These two blocks are discarded to
    // keep the change of rate out of the measurement.
    runner.run (0.2, 0.0f, VoiceLfo::sine, true, quarter);
    const auto samples = runner.run (10.0, 0.0f, VoiceLfo::sine, true, quarter);
    EXPECT_NEAR (analysis::estimateFrequency (samples, lfoSampleRate), 1.0, 2e-3);
}

TEST (VoiceLfo, RateZeroFreezesTheCurrentValue)
{
    for (int waveform = 0; waveform < VoiceLfo::numWaveforms; ++waveform)
    {
        LfoRunner runner;
        runner.settle (3.0f, waveform);
        runner.run (0.1, 0.0f, waveform); // the rate ramps down to 0 over 50 ms
        // The block before this one spent 50 samples ramping and 50 at rate 0, so the phase no
        // longer moves and exact equality can be asked for.
        const auto frozen = runner.run (2.0, 0.0f, waveform);
        for (auto x : frozen)
            ASSERT_EQ (x, frozen.front()) << "waveform " << waveform;
    }
}

TEST (VoiceLfo, SwitchingWaveformResumesThatWaveformsPhase)
{
    LfoRunner runner;
    runner.settle (2.0f, VoiceLfo::saw);
    runner.run (0.3, 0.0f, VoiceLfo::saw); // ramp the saw down and hold it
    // The last sample of a saw already at a standstill. Were it still ramping, the first sample
    // after switching back would rightly differ from it.
    const auto held = runner.run (0.1, 0.0f, VoiceLfo::saw).back();

    runner.run (1.0, 5.0f, VoiceLfo::sine); // another waveform runs meanwhile

    // Back on the saw (still at rate 0) the output continues from where the saw stopped.
    EXPECT_EQ (runner.run (0.1, 0.0f, VoiceLfo::saw).front(), held);
}
} // namespace

namespace
{
float sineShape (float x) { return std::sin (x); }
// The oscillator passes a phase from -pi to pi, so the ends come out at about ±1.0005.
float sawShape (float x) { return (float) (x / 3.14); }
float squareShape (float x) { return x < 0.0f ? -1.0f : 1.0f; }
} // namespace

// The LFOs' oscillator must run exactly as juce::dsp::Oscillator<float> does (presets and the
// sounds made with them depend on its phase), including when it skips evaluating the waveform.
TEST (LfoOscillator, MatchesJuceOscillatorToTheBitWhileSkipping)
{
    const struct
    {
        LfoOscillator::Generator shape;
        double rate;
    } cases[] {
        { sineShape, 44100.0 },
        { sawShape, 48000.0 },
        { squareShape, 96000.0 },
        { sineShape, 192000.0 },
    };

    for (const auto& c : cases)
    {
        juce::dsp::Oscillator<float> reference;
        // Without a lookup table size, the JUCE oscillator calls the function directly, so no
        // interpolation error enters the comparison.
        reference.initialise (c.shape);
        LfoOscillator oscillator;
        oscillator.initialise (c.shape);

        const juce::dsp::ProcessSpec spec { c.rate, 512, 1 };
        reference.prepare (spec);
        oscillator.prepare (spec);

        // A fixed seed keeps the sequence of rates the same on every run.
        juce::Random random (3);
        int compared = 0, mismatches = 0;
        for (int block = 0; block < 400; ++block)
        {
            // Rate changes ramp over 50 ms; some are forced, some land mid-ramp.
            if (block % 7 == 0)
            {
                const auto rate = random.nextFloat() * 10.0f;
                // Blocks 0, 21, 42 and so on jump to the new rate; the other changes ramp. Changes
                // come 7 * 256 = 1792 samples apart, while 50 ms is 2205 samples even at 44.1 kHz,
                // so a ramp is still under way when the next rate arrives.
                const auto force = block % 21 == 0;
                reference.setFrequency (rate, force);
                oscillator.setFrequency (rate, force);
            }

            const auto skipping = block % 3 == 1;
            for (int i = 0; i < 256; ++i)
            {
                // The reference is evaluated for every sample, even where the other oscillator
                // skips, because this is what advances its phase and ramp.
                const auto expected = reference.processSample (0.0f);
                // In every third block only samples 0, 5, 10 up to 255 are evaluated, 52 of 256. A
                // skip that moved the phase or the ramp differently would show at the next
                // evaluated sample and after it.
                if (skipping && i % 5 != 0)
                {
                    oscillator.skipSample();
                    continue;
                }
                const auto actual = oscillator.processSample (0.0f);
                ++compared;
                // Comparing bytes also tells -0.0 from 0.0, which == would treat as equal.
                if (std::memcmp (&expected, &actual, sizeof (float)) != 0)
                    ++mismatches;
            }
        }
        EXPECT_EQ (mismatches, 0) << "at " << c.rate << " Hz, of " << compared;
    }
}

TEST (VoiceLfo, ScaledSampleAtZeroAmountKeepsThePhaseRunning)
{
    VoiceLfo skipped, evaluated;
    for (auto* lfo : { &skipped, &evaluated })
    {
        lfo->setParamaters ({ lfoSampleRate, (juce::uint32) lfoBlockSize, 1 });
        lfo->updateForBlock (3.0f, 0, false, VoiceLfo::saw, 0.5f);
    }

    for (int i = 0; i < 777; ++i)
    {
        // A zero amount must return exactly 0.0 and still advance the phase as a full evaluation
        // does.
        EXPECT_EQ (skipped.processSampleTimes (0.0f), 0.0);
        evaluated.processSample();
    }
    // Both LFOs are now at their 778th sample. Being one sample apart would change this saw
    // product by about 0.003, so exact equality reveals a single lost step.
    EXPECT_EQ (skipped.processSampleTimes (0.5f), evaluated.processSample() * 0.5f);
}

// The voice takes its LFOs' products a stretch at a time; each must be what the same number of
// single samples would have given, to the bit, through rate ramps, waveform switches and stretches
// longer than the LFO's own run.
TEST (VoiceLfo, RunsOfSamplesMatchSingleSamplesToTheBit)
{
    struct RunCase
    {
        int waveform;
        float amount;
    };
    // Both signs of zero are included because the byte comparison also checks the sign of a zero
    // product.
    const RunCase cases[] {
        { VoiceLfo::sine, 1.2f },
        { VoiceLfo::saw, 0.3f },
        { VoiceLfo::triangle, 4.0f },
        { VoiceLfo::square, 0.05f },
        { VoiceLfo::inverseSaw, 10.0f },
        { VoiceLfo::sine, 0.0f },
        { VoiceLfo::triangle, -0.0f },
    };
    const int runLengths[] { 1, 64, 37, 128, 300, 5 };

    for (const auto& c : cases)
    {
        VoiceLfo single, runs;
        for (auto* lfo : { &single, &runs })
            lfo->setParamaters ({ 48000.0, 512, 1 });

        juce::Random random (7);
        int mismatches = 0;
        for (int block = 0; block < 300; ++block)
        {
            // New rates land in the middle of the 50 ms ramps; now and then another waveform runs.
            const auto rate = block % 40 < 30 ? random.nextFloat() * 10.0f : 0.0f;
            // The switched blocks are 5, 22, 39, 56, 73, 90 and so on, which meet each of the six
            // run lengths in turn. The modulo wraps the last waveform round to the first.
            const auto waveform = block % 17 == 5 ? (c.waveform + 1) % VoiceLfo::numWaveforms : c.waveform;
            for (auto* lfo : { &single, &runs })
                lfo->updateForBlock (rate, 0, false, waveform, 0.5f);

            // Each block takes twice this many samples, so the longest takes 600 after a single
            // update, more than the 512 given as block size.
            const auto length = runLengths[(size_t) block % std::size (runLengths)];
            std::vector<double> products ((size_t) length), waves ((size_t) length);
            runs.renderSamplesTimes (c.amount, products.data(), length);
            // This continues from the phase where the products ended, so the single-sample LFO
            // below must also take all its products before its plain waves.
            runs.renderSamples (waves.data(), length);

            for (const auto product : products)
            {
                const auto expected = single.processSampleTimes (c.amount);
                mismatches += std::memcmp (&expected, &product, sizeof (double)) != 0 ? 1 : 0;
            }
            for (const auto wave : waves)
            {
                const auto expected = single.processSample();
                mismatches += std::memcmp (&expected, &wave, sizeof (double)) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ (mismatches, 0) << "waveform " << c.waveform << ", amount " << c.amount;
    }
}
