// Labels: none
#include "helpers/SignalAnalysis.h"
#include "voice/WaveTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double oscillatorSampleRate = 44100.0;

// Gives each test its own tables and oscillators that start from the same state. That equal start
// is what lets the tests below compare two oscillators sample by sample.
struct OscWavesTest : public ::testing::Test
{
    // The oscillators hold a pointer to these tables, so they must not outlive the fixture.
    WaveTableList tables;

    OscWaves makeOscillator() const { return { &tables, 1024.0, oscillatorSampleRate }; }

    // Takes the oscillator by reference and leaves it where the run ended, so a second call
    // carries on from that position.
    static std::vector<double> run (OscWaves& oscillator, double frequency, int wave, int numSamples)
    {
        std::vector<double> samples;
        for (int i = 0; i < numSamples; ++i)
            samples.push_back (oscillator.get_nextSample (frequency, wave));
        return samples;
    }
};

struct TableEntry
{
    int wave;
    int index;
    double expected;
};

TEST_F (OscWavesTest, TablesHoldOneCycleOfEachWaveform)
{
    // The indices are quarter points and ends of a 1024-entry cycle. The saw climbs 2/1024 per
    // entry and stops one step short of 1. The triangle moves 4/1024 per entry, down to -1 at 512
    // and up again: at 1023 it is -1 + 511 * 4/1024 = 0.99609375.
    const TableEntry entries[] {
        { WaveTableList::sine, 0, 0.0 },
        { WaveTableList::sine, 256, 1.0 },
        { WaveTableList::sine, 768, -1.0 },
        { WaveTableList::saw, 0, -1.0 },
        { WaveTableList::saw, 512, 0.0 },
        { WaveTableList::saw, 1023, 1.0 - 2.0 / 1024.0 },
        { WaveTableList::triangle, 0, 1.0 },
        { WaveTableList::triangle, 256, 0.0 },
        { WaveTableList::triangle, 512, -1.0 },
        { WaveTableList::triangle, 1023, 0.99609375 },
        { WaveTableList::square, 0, 1.0 },
        { WaveTableList::square, 511, 1.0 },
        { WaveTableList::square, 512, -1.0 },
        { WaveTableList::square, 1023, -1.0 },
    };

    for (const auto& table : tables.tables)
        EXPECT_EQ (table.size(), 1024);

    for (const auto& entry : entries)
        EXPECT_NEAR (tables.tables[(size_t) entry.wave][entry.index], entry.expected, 1e-12)
            << "wave " << entry.wave << " index " << entry.index;

    // An index just past the table and the noise wave both have to read as plain 0.
    EXPECT_EQ (tables.read (WaveTableList::sine, 1024), 0.0);
    EXPECT_EQ (tables.read (WaveTableList::noise, 0), 0.0);
}

TEST_F (OscWavesTest, EveryPeriodicWaveformPlaysAtTheRequestedPitch)
{
    // Counting from sine to square relies on the periodic waves having consecutive values, with
    // noise outside that range.
    for (int wave = WaveTableList::sine; wave <= WaveTableList::square; ++wave)
    {
        for (const auto frequency : { 55.0, 440.0, 3520.0 })
        {
            auto oscillator = makeOscillator();
            // One second of sound, so even the 55 Hz case has 55 cycles to measure.
            const auto samples = run (oscillator, frequency, wave, (int) oscillatorSampleRate);
            EXPECT_NEAR (analysis::estimateFrequency (samples, oscillatorSampleRate), frequency, frequency * 1e-3)
                << "wave " << wave;
        }
    }
}

TEST_F (OscWavesTest, SyncRatioOneSoundsLikeAnUnsyncedOscillator)
{
    for (int wave = WaveTableList::sine; wave <= WaveTableList::square; ++wave)
    {
        auto synced = makeOscillator();
        auto free = makeOscillator();
        free.syncPeriod = 1.0e12; // a master that never wraps

        // 441.3 Hz moves about 10.25 table samples per output sample, so the wraps land at
        // changing fractions of a step. The 20000 samples cover some 200 cycles, and the outputs
        // must match to the last bit.
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ (synced.get_nextSample (441.3, wave), free.get_nextSample (441.3, wave))
                << "wave " << wave << " sample " << i;
    }
}

TEST_F (OscWavesTest, SyncRestartsTheCycleWhereTheMasterWraps)
{
    // 8 table samples per output sample: a cycle lasts 128 samples, the 3.5-cycle master 448.
    const auto frequency = 8.0 * oscillatorSampleRate / 1024.0;
    constexpr int masterLength = 448;

    for (int wave = WaveTableList::sine; wave <= WaveTableList::square; ++wave)
    {
        auto synced = makeOscillator();
        synced.syncPeriod = 3.5 * 1024.0;
        auto free = makeOscillator();

        // Sample n is read after n + 1 steps of 8, so sample 127 is the first one back at the
        // table's start. The replay after a master wrap is therefore compared with the free output
        // from index 127 on.
        const auto syncedOut = run (synced, frequency, wave, 3 * masterLength);
        const auto freeOut = run (free, frequency, wave, 3 * masterLength);

        // The master wraps on sample 447, after 448 steps, so this loop stops one sample earlier.
        for (int n = 0; n < masterLength - 1; ++n)
            ASSERT_EQ (syncedOut[(size_t) n], freeOut[(size_t) n]) << "wave " << wave << " sample " << n;

        // From the master wrap on, the synced oscillator replays the cycle from its start, where
        // the free one is half a cycle further on.
        for (int n = masterLength - 1; n < 3 * masterLength; ++n)
            ASSERT_EQ (syncedOut[(size_t) n], freeOut[(size_t) ((n - (masterLength - 1)) % masterLength + 127)])
                << "wave " << wave << " sample " << n;
    }

    auto synced = makeOscillator();
    synced.syncPeriod = 3.5 * 1024.0;
    auto free = makeOscillator();
    const auto syncedTriangle = run (synced, frequency, WaveTableList::triangle, masterLength);
    const auto freeTriangle = run (free, frequency, WaveTableList::triangle, masterLength);
    // After 448 steps the free oscillator is at 3584 mod 1024 = 512, the triangle's lowest point,
    // while the synced one has just returned to entry 0, its highest.
    EXPECT_DOUBLE_EQ (syncedTriangle.back(), 1.0);
    EXPECT_DOUBLE_EQ (freeTriangle.back(), -1.0);
}

TEST_F (OscWavesTest, NoiseStaysWithinItsRangeAndFillsIt)
{
    auto oscillator = makeOscillator();
    // Both start outside the noise range on the far side, so the first sample replaces them.
    double lowest = 1.0, highest = -1.0;

    for (int i = 0; i < 200000; ++i)
    {
        const auto x = oscillator.get_nextSample (440.0, WaveTableList::noise);
        ASSERT_GE (x, -0.125);
        ASSERT_LT (x, 0.125);
        lowest = std::min (lowest, x);
        highest = std::max (highest, x);
    }

    // Each margin of 0.001 is 1/250 of the range; evenly spread noise would land in it about 800
    // times in 200000 samples.
    EXPECT_LT (lowest, -0.124);
    EXPECT_GT (highest, 0.124);
}

TEST_F (OscWavesTest, NegativeFrequencyRunsBackwardsWithinTheCycle)
{
    auto forward = makeOscillator();
    auto backward = makeOscillator();

    for (int i = 0; i < 10000; ++i)
    {
        const auto up = forward.get_nextSample (523.0, WaveTableList::sine);
        const auto down = backward.get_nextSample (-523.0, WaveTableList::sine);
        // A step of about -12.1 from position 0 has to come out near 1011.9. The upper bound is
        // exclusive because 1024 is no longer an index in the table.
        ASSERT_GE (backward.phase, 0.0);
        ASSERT_LT (backward.phase, 1024.0);
        ASSERT_NEAR (down, -up, 1e-6) << "sample " << i; // the sine mirrored in time
    }
}

TEST_F (OscWavesTest, DeepNegativeFrequencyKeepsPhaseAndOutputBounded)
{
    // Strong FM can push an oscillator far below minus the sample rate.
    for (int wave = WaveTableList::sine; wave <= WaveTableList::noise; ++wave)
    {
        for (const auto syncRatio : { 1.0, 12.0 })
        {
            auto oscillator = makeOscillator();
            oscillator.syncPeriod = syncRatio * 1024.0;

            for (int i = 0; i < 200000; ++i)
            {
                // At -1.7 MHz one step is about -39500 table samples, more than 38 cycles, so
                // adding a single cycle would not bring the phase back into range. The frequency
                // changes with i so that the wraps fall at many different positions.
                const auto x = oscillator.get_nextSample (-1.7e6 - 3.0 * i, wave);
                ASSERT_TRUE (std::isfinite (x));
                // The tables stay within 1; the wider bound leaves room for the step correction
                // while still catching a runaway.
                ASSERT_LE (std::abs (x), 3.0) << "wave " << wave << " sample " << i;
                ASSERT_GE (oscillator.phase, 0.0);
                ASSERT_LT (oscillator.phase, 1024.0);
                ASSERT_GE (oscillator.syncPhase, 0.0);
                ASSERT_LT (oscillator.syncPhase, oscillator.syncPeriod);
            }
        }
    }
}

TEST_F (OscWavesTest, ZeroFrequencyHoldsTheCurrentSample)
{
    for (int wave = WaveTableList::sine; wave <= WaveTableList::square; ++wave)
    {
        auto oscillator = makeOscillator();
        // 77 steps of about 28.67 end near position 159.2, between two table entries and away from
        // the jumps of the saw and square.
        run (oscillator, 1234.5, wave, 77);
        const auto position = oscillator.phase;
        const auto index = (int) position;

        const auto held = run (oscillator, 0.0, wave, 500);
        EXPECT_EQ (oscillator.phase, position);
        for (auto x : held)
            ASSERT_EQ (x, held.front()) << "wave " << wave;

        // Between the two table samples around the position, with no step correction applied.
        const auto a = tables.read (wave, index);
        // The neighbour of the last entry, 1023, is entry 0, since the table is one closed cycle.
        const auto b = tables.read (wave, (index + 1) % 1024);
        EXPECT_GE (held.front(), std::min (a, b) - 1e-6) << "wave " << wave;
        EXPECT_LE (held.front(), std::max (a, b) + 1e-6) << "wave " << wave;
    }
}

TEST_F (OscWavesTest, StepCorrectionSmoothsTheSawAndSquareJumps)
{
    // Without correction the jump at the cycle start is a full 2.0; the polyBLEP spreads it over
    // the samples either side.
    for (const auto wave : { (int) WaveTableList::saw, (int) WaveTableList::square })
    {
        auto oscillator = makeOscillator();
        // A cycle lasts 44.1 samples, so over these 100 cycles the jump falls at varying offsets
        // between two samples, and the limit below must hold for the worst of them.
        const auto samples = run (oscillator, 1000.0, wave, 4410);
        double largestStep = 0.0;
        for (size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max (largestStep, std::abs (samples[i] - samples[i - 1]));

        EXPECT_LT (largestStep, 1.6) << "wave " << wave;
    }
}
} // namespace
