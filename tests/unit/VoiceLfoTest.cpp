/*
 * Runs a voice LFO at a low sample rate and checks frequency, range, shape, tempo sync and phase
 * from the samples it returns. Every test goes through LfoRunner, which keeps one LFO alive across
 * calls, so phase and rate ramps carry over from one run to the next. Tests that measure a steady
 * rate therefore run a short stretch first and discard it.
 */
#include "core/ParametersData.h"
#include "helpers/SignalAnalysis.h"
#include "voice/VoiceLfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// At 1000 Hz one sample is 1 ms and a block of 100 is 0.1 s, which keeps the sample counts below
// easy to work out.
constexpr double sampleRate = 1000.0;
constexpr int blockSize = 100;

// Drives an LFO the way a voice does: a block-rate update, then one sample per output sample.
struct LfoRunner
{
    VoiceLfo lfo;
    float wholeNotesPerSecond = 0.5f;

    LfoRunner() { lfo.setParamaters ({ sampleRate, (juce::uint32) blockSize, 1 }); }

    std::vector<double> run (double seconds, float rate, int waveform, bool tempoSynced = false, int syncIndex = 6)
    {
        std::vector<double> samples;
        // Whole blocks only; a remainder is dropped. 0.2 s gives 2 blocks, or 200 samples.
        const auto numBlocks = (int) (seconds * sampleRate / blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            lfo.updateForBlock (rate, syncIndex, tempoSynced, waveform, wholeNotesPerSecond);
            for (int i = 0; i < blockSize; ++i)
                samples.push_back (lfo.processSample());
        }
        return samples;
    }

    // Lets the 50 ms rate ramp of a freshly prepared oscillator settle.
    void settle (float rate, int waveform) { run (0.2, rate, waveform); }
};

// Even the slowest rate, 0.5 Hz, completes 10 cycles in 20 s. The tolerance is 0.2 percent, which
// is 0.02 Hz at 10 Hz.
TEST (VoiceLfo, EveryWaveformRunsAtItsRate)
{
    for (int waveform = 0; waveform < VoiceLfo::numWaveforms; ++waveform)
    {
        for (const auto rate : { 0.5f, 4.0f, 10.0f })
        {
            LfoRunner runner;
            runner.settle (rate, waveform);
            const auto samples = runner.run (20.0, rate, waveform);
            EXPECT_NEAR (analysis::estimateFrequency (samples, sampleRate), rate, rate * 2e-3)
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
        // phases and some land close to the extremes.
        const auto samples = runner.run (10.0, 3.7f, shape.waveform);
        const auto [lowest, highest] = std::minmax_element (samples.begin(), samples.end());
        // The extremes may fall short by 0.002, as samples can miss the exact peak, but the next
        // two checks let them overshoot by just 0.0001.
        EXPECT_NEAR (*lowest, shape.lowest, 2e-3) << "waveform " << shape.waveform;
        EXPECT_NEAR (*highest, shape.highest, 2e-3) << "waveform " << shape.waveform;
        EXPECT_GE (*lowest, shape.lowest - 1e-4) << "waveform " << shape.waveform;
        EXPECT_LE (*highest, shape.highest + 1e-4) << "waveform " << shape.waveform;
    }

    LfoRunner saw;
    const auto sawSamples = saw.run (10.0, 3.7f, VoiceLfo::saw);
    // The range check above would also accept a peak of exactly 1.0, so the overshoot is checked
    // by itself.
    EXPECT_GT (*std::max_element (sawSamples.begin(), sawSamples.end()), 1.0);

    LfoRunner triangle;
    const auto triangleSamples = triangle.run (10.0, 3.7f, VoiceLfo::triangle);
    // Stricter than the range check, which would let the triangle rise to 0.0001.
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

    for (int cycle = 0; cycle < 8; ++cycle, start += 250)
    {
        for (size_t i = 0; i < 250; ++i)
        {
            const auto x = samples[start + i];
            ASSERT_TRUE (x == -1.0 || x == 1.0);
            // The switch is expected around sample 125. Samples 124 to 126 may have either value,
            // which absorbs rounding in the phase.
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
        // A whole note is four beats, so bpm / 240 is whole notes per second. 90 bpm gives 0.375,
        // and eighth notes then run at 0.375 * 8 = 3 Hz.
        runner.wholeNotesPerSecond = c.bpm / 240.0f;
        const auto syncIndex = syncValuesString.indexOf (c.noteValue);
        // indexOf returns -1 for a note value that is not in the list.
        ASSERT_GE (syncIndex, 0);

        // The free rate is ignored while the tempo sync switch is on.
        runner.run (0.2, 7.3f, VoiceLfo::saw, true, syncIndex);
        const auto samples = runner.run (20.0, 7.3f, VoiceLfo::saw, true, syncIndex);
        EXPECT_NEAR (analysis::estimateFrequency (samples, sampleRate), c.expectedHz, c.expectedHz * 2e-3)
            << c.bpm << " bpm, " << c.noteValue;
    }
}

TEST (VoiceLfo, TempoChangeTakesEffectAtTheNextUpdate)
{
    LfoRunner runner;
    const auto quarter = syncValuesString.indexOf ("1/4");
    // The runner starts at 0.5 whole notes per second, so a quarter note runs at 2 Hz. The free
    // rate of 0 would freeze the LFO if it were used.
    runner.run (1.0, 0.0f, VoiceLfo::sine, true, quarter);

    // 60 bpm is 0.25 whole notes per second, or 1 Hz for quarter notes. The next 0.2 s let the
    // rate ramp down before measuring.
    runner.wholeNotesPerSecond = 60.0f / 240.0f;
    runner.run (0.2, 0.0f, VoiceLfo::sine, true, quarter);
    const auto samples = runner.run (10.0, 0.0f, VoiceLfo::sine, true, quarter);
    EXPECT_NEAR (analysis::estimateFrequency (samples, sampleRate), 1.0, 2e-3);
}

TEST (VoiceLfo, RateZeroFreezesTheCurrentValue)
{
    for (int waveform = 0; waveform < VoiceLfo::numWaveforms; ++waveform)
    {
        LfoRunner runner;
        runner.settle (3.0f, waveform);
        runner.run (0.1, 0.0f, waveform); // the rate ramps down to 0 over 50 ms
        const auto frozen = runner.run (2.0, 0.0f, waveform);
        // Exact comparison: once the rate is 0 the phase must not creep at all.
        for (auto x : frozen)
            ASSERT_EQ (x, frozen.front()) << "waveform " << waveform;
    }
}

TEST (VoiceLfo, SwitchingWaveformResumesThatWaveformsPhase)
{
    LfoRunner runner;
    runner.settle (2.0f, VoiceLfo::saw);
    runner.run (0.3, 0.0f, VoiceLfo::saw); // ramp the saw down and hold it
    // The last sample of a run in which the saw was already standing still.
    const auto held = runner.run (0.1, 0.0f, VoiceLfo::saw).back();

    runner.run (1.0, 5.0f, VoiceLfo::sine); // another waveform runs meanwhile

    // Back on the saw (still at rate 0) the output continues from where the saw stopped.
    EXPECT_EQ (runner.run (0.1, 0.0f, VoiceLfo::saw).front(), held);
}
} // namespace
