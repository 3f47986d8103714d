// Labels: none
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace
{
float largestChange (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float change = 0.0f;
    for (int i = 0; i < a.getNumSamples(); ++i)
        change = std::max (change, std::abs (a.getSample (0, i) - b.getSample (0, i)));
    return change;
}
// A play head that reports one tempo, whatever a test sets it to.
struct FixedTempoPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        return info;
    }
    double tempo = 90.0;
};
} // namespace

TEST (ProcessorBlock, MasterVolumeAndHardClip)
{
    struct Case
    {
        float level;
        float volume;
        float expected;
        float minimumPeak;
    };
    const Case cases[] {
        { 0.4f, 1.0f, 0.4f * 0.95f, 0.0f },
        { 0.4f, 0.0f, 0.0f, 0.0f },
        { 1.0f, 2.0f, 1.0f, 0.89f }, // 1.9 leaves as 1.0
        { -1.0f, 2.0f, -1.0f, 0.89f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, 0.0f }, // silenced, and no overshoot
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.useConstantVoice (c.level);
        harness.set ("volumegen", c.volume);
        harness.renderWithNoteOn (512);
        const auto out = harness.render (512);
        SCOPED_TRACE (c.level * c.volume);
        EXPECT_NEAR (out.getSample (0, 100), c.expected, 1.0e-5f);
        EXPECT_LE (out.getMagnitude (0, 512), 1.0f);
        EXPECT_GE (harness.feeds().getClipPeak(), c.minimumPeak);
        if (c.minimumPeak == 0.0f)
        {
            EXPECT_EQ (harness.feeds().getClipPeak(), 0.0f);
        }
    }
}

TEST (ProcessorBlock, ScopeSnapshotChangesEvery1024SamplesWhateverTheBlockSize)
{
    for (const auto blockSize : { 100, 512, 4096 })
    {
        ProcessorHarness harness (48000.0, blockSize);
        harness.useConstantVoice (0.1f);
        harness.renderWithNoteOn (blockSize);

        // A rising gain makes every snapshot differ from the previous one.
        int changes = 0;
        int samples = 0;
        juce::AudioBuffer<float> previous;
        previous.makeCopyOf (harness.processor.getDisplayFeeds().getScopeSnapshot());
        for (int block = 0; samples < 8192; ++block)
        {
            harness.set ("volumegen", 0.1f + 0.0001f * (float) block);
            harness.render (blockSize);
            samples += blockSize;
            if (largestChange (previous, harness.processor.getDisplayFeeds().getScopeSnapshot()) > 0.0f)
            {
                ++changes;
                previous.makeCopyOf (harness.processor.getDisplayFeeds().getScopeSnapshot());
            }
        }
        SCOPED_TRACE (blockSize);
        if (blockSize == 4096)
            EXPECT_EQ (changes, 2); // one visible change per block, though four cycles passed
        else
            EXPECT_NEAR (changes, samples / 1024, 1);
    }
}

// The scope shows the output tripled and the spectrum takes it as it is, in order, however the
// host cuts it into blocks: a scope cycle is published as the sample at position 1024 m - 1 is
// processed and holds positions 1024 (m - 1) - 1 onwards; a spectrum block is handed over as the
// sample at 1024 m is processed and holds 1024 (m - 1) onwards.
TEST (ProcessorBlock, ScopeAndSpectrumHoldTheOutputInOrderAcrossUnevenBlocks)
{
    ProcessorHarness harness (48000.0, 512);
    auto& p = harness.processor;
    std::vector<float> output;
    const auto record = [&output] (const juce::AudioBuffer<float>& block) {
        for (int i = 0; i < block.getNumSamples(); ++i)
            output.push_back (block.getSample (0, i));
    };

    record (harness.renderWithNoteOn (100));
    const int blockSizes[] { 37, 512, 1, 100, 255, 64, 333 };
    int scopeCycles = 0;
    int spectrumBlocks = 0;
    float spectrum[DisplayFeeds::spectrumSize] {};

    for (int block = 0; output.size() < 12000; ++block)
    {
        p.getDisplayFeeds().takeSpectrumBlock (spectrum); // the spectrum view has taken the last block
        const auto start = (int) output.size();
        record (harness.render (blockSizes[block % (int) std::size (blockSizes)]));
        const auto end = (int) output.size();

        for (int q = start; q < end; ++q)
        {
            if (q % 1024 == 1023 && q >= 2047)
            {
                const auto& scope = p.getDisplayFeeds().getScopeSnapshot();
                for (int i = 0; i < 1024; ++i)
                    ASSERT_EQ (scope.getSample (0, i), output[(size_t) (q - 1024 + i)] * 3.0f) << "cycle ending " << q << ", index " << i;
                ++scopeCycles;
            }

            if (q % 1024 == 0 && q > 0)
            {
                ASSERT_TRUE (p.getDisplayFeeds().takeSpectrumBlock (spectrum)) << q;
                for (int i = 0; i < 1024; ++i)
                    ASSERT_EQ (spectrum[i], output[(size_t) (q - 1024 + i)]) << "block ending " << q << ", index " << i;
                ++spectrumBlocks;
            }
        }
    }

    EXPECT_GE (scopeCycles, 9);
    EXPECT_GE (spectrumBlocks, 10);
    EXPECT_GT (*std::max_element (output.begin(), output.end()), 0.01f); // a sounding note, not silence
}

TEST (ProcessorBlock, SpectrumBlockIsHandedOverOnceAndKeptUntilTaken)
{
    ProcessorHarness harness (48000.0, 256);
    harness.useConstantVoice (0.2f);
    std::vector<float> output;
    const auto record = [&output] (const juce::AudioBuffer<float>& block) {
        for (int i = 0; i < block.getNumSamples(); ++i)
            output.push_back (block.getSample (0, i));
    };

    record (harness.renderWithNoteOn (256));
    for (int i = 0; i < 5; ++i)
        record (harness.render (256));

    auto& feeds = harness.feeds();
    ASSERT_TRUE (feeds.isSpectrumBlockReady());

    harness.set ("volumegen", 1.0f);
    for (int i = 0; i < 8; ++i)
        harness.render (256);

    // Not taken meanwhile: the first block stays, samples 0 to 1023 of the output.
    float spectrum[DisplayFeeds::spectrumSize] {};
    ASSERT_TRUE (feeds.takeSpectrumBlock (spectrum));
    EXPECT_EQ (spectrum[1000], output[1000]);
    EXPECT_NEAR (spectrum[1000], 0.2f * 0.95f * 0.5f, 1.0e-5f);
    EXPECT_FALSE (feeds.isSpectrumBlockReady());
    EXPECT_FALSE (feeds.takeSpectrumBlock (spectrum));

    for (int i = 0; i < 8; ++i)
        harness.render (256);
    ASSERT_TRUE (feeds.takeSpectrumBlock (spectrum));
    EXPECT_NEAR (spectrum[1000], 0.2f * 0.95f, 1.0e-5f);
}

TEST (ProcessorBlock, MeterRisesAtOnceAndFallsOverHalfASecond)
{
    ProcessorHarness harness (48000.0, 480);
    harness.useConstantVoice (1.0f);
    harness.set ("volumegen", 1.0f);
    harness.renderWithNoteOn (480);
    harness.render (480);
    EXPECT_NEAR (harness.processor.getDisplayFeeds().getRmsLevel (0), juce::Decibels::gainToDecibels (0.95f), 0.01f);

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    harness.render (480, off);

    std::vector<float> levels;
    for (int i = 0; i < 60; ++i) // 0.6 s of silence
    {
        harness.render (480);
        levels.push_back (harness.processor.getDisplayFeeds().getRmsLevel (0));
    }
    EXPECT_GT (levels[20], -100.0f); // still falling after 0.2 s
    EXPECT_LT (levels[20], levels[10]);
    EXPECT_EQ (levels.back(), -100.0f); // down after 0.5 s
}

TEST (ProcessorBlock, TempoFromTheHostReachesTheVoicesAndZeroIsIgnored)
{
    FixedTempoPlayHead playHead;

    ProcessorHarness harness;
    harness.render (64);
    EXPECT_EQ (harness.bpm(), 120.0); // no play head: unchanged

    harness.processor.setPlayHead (&playHead);
    harness.render (64);
    EXPECT_EQ (harness.bpm(), 90.0);
    EXPECT_FLOAT_EQ (ProcessorHarness::pluginParametersOf (harness.processor).wholeNotesPerSecond, 90.0f / 240.0f);

    playHead.tempo = 0.0;
    harness.render (64);
    EXPECT_EQ (harness.bpm(), 90.0);
    harness.processor.setPlayHead (nullptr);
}

TEST (ProcessorBlock, SmoothedValuesGlideOverATenthOfASecond)
{
    ProcessorHarness harness (48000.0, 480);
    auto& registry = ProcessorHarness::pluginParametersOf (harness.processor);
    harness.set ("oscsync", 5.0f);

    harness.render (480); // published at the end of this block, one step towards the target
    EXPECT_GT (registry.smoothedSync[0], 1.0f);
    EXPECT_LT (registry.smoothedSync[0], 1.5f);

    for (int i = 0; i < 8; ++i)
        harness.render (480);
    EXPECT_LT (registry.smoothedSync[0], 5.0f);
    harness.render (480);
    harness.render (480);
    EXPECT_FLOAT_EQ (registry.smoothedSync[0], 5.0f);
}

TEST (ProcessorBlock, ZeroLengthBlocksAreHarmless)
{
    ProcessorHarness harness;
    harness.useConstantVoice (0.5f);
    harness.renderWithNoteOn (0);
    const auto out = harness.render (0);
    EXPECT_EQ (out.getNumSamples(), 0);
    harness.render (512);
}

// A play head may report any tempo. Synced voice LFOs, the synced delay, tremolo and comb filter
// all divide by it; a tempo outside a musical range must neither hang the audio thread nor leave
// anything but finite samples, and the last good tempo stays in force.
TEST (ProcessorBlock, UnmusicalHostTempoIsIgnoredWhileSyncedEffectsRun)
{
    FixedTempoPlayHead playHead;

    ProcessorHarness harness (48000.0, 256);
    for (const auto& lfos : LFOParData)
        for (const auto& lfo : lfos)
        {
            harness.set (lfo[2].id, (float) lfo[2].maxValue); // depth
            harness.set (lfo[4].id, 1.0f); // sync
        }
    for (const auto* sync : { "DELAYSYNC", "TREMOLOSYNC", "COMBFILTERSYNC" })
        harness.set (sync, 1.0f);

    // In -> Delay -> Tremolo -> Comb filter -> Out.
    harness.disconnectAll();
    harness.connect (0, 2);
    harness.connect (2, 8);
    harness.connect (8, 10);
    harness.connect (10, 11);

    harness.processor.setPlayHead (&playHead);
    harness.renderWithNoteOn (256, 48);
    harness.renderWithNoteOn (256, 55);
    ASSERT_EQ (harness.bpm(), 90.0);

    const double unmusical[] = { 0.0, -120.0, 1e13, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };
    for (const auto tempo : unmusical)
    {
        SCOPED_TRACE (tempo);
        playHead.tempo = tempo;

        // A tempo that spins an LFO's wrap-around without end would hang here for good; ctest's
        // TIMEOUT for the test turns that into a failure.
        bool finite = true;
        for (int block = 0; block < 40; ++block)
        {
            const auto buffer = harness.render (256);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
        }

        EXPECT_TRUE (finite);
        EXPECT_EQ (harness.bpm(), 90.0);
        EXPECT_FLOAT_EQ (ProcessorHarness::pluginParametersOf (harness.processor).wholeNotesPerSecond, 90.0f / 240.0f);
    }

    playHead.tempo = 140.0;
    harness.render (256);
    EXPECT_EQ (harness.bpm(), 140.0);
    harness.processor.setPlayHead (nullptr);
}
