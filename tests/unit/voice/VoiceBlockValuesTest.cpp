// Labels: none
#include "helpers/ProcessorHarness.h"
#include "voice/VoiceBlockValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// The voices apply the parameter values again only when a take of them finds one changed. These
// tests hold that to "every change reaches the voices at the next block": the sound reference
// sets its sounds before the first block, so it would not notice a change that never arrives.
namespace
{
bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

struct Change
{
    const char* id;
    float value;
    bool slowToHear = false; // an LFO's rate ramps over 50 ms: heard within 64 samples, not in the first
};

// clang-format off
// Set before the first block, so that every change below is heard at once: the LFOs run, and each
// path is heard on its own through a filter that lets its changes through.
const std::vector<Change> startingSound {
    { "lforate", 5.0f }, { "lforate2", 4.0f }, { "lforate3", 6.0f }, { "lforate4", 3.0f },
    { "_2lforate", 5.5f }, { "_2lforate2", 4.5f }, { "_2lforate3", 6.5f }, { "_2lforate4", 3.5f },
    { "lfodept", 0.2f }, { "_2lfodept", 0.2f }, { "lfodept3", 0.5f }, { "_2lfodept3", 0.5f },
    { "cutoff", 0.6f }, { "cutoff2", 0.6f }, { "envGainEnvFilter", 0.5f }, { "envGainEnvFilter2", 0.5f },
    { "lfotypr4", 4 }, { "_2lfotypr4", 4 }, // the inverse saw starts high: the sync ratios rise above 1 at once
};
// clang-format on

// One change per kind of value a path takes, for both paths.
const std::vector<Change> changes {
    { "cutoff", 0.3f },
    { "cutoff2", 0.3f },
    { "q", 0.8f },
    { "q2", 0.8f },
    { "ftype", 1 },
    { "ftype2", 2 },
    { "waveselect", 1 },
    { "waveselect2", 3 },
    { "ocatave", 1 },
    { "ocatave2", -1 },
    { "finetune", 0.5f },
    { "finetune2", -0.5f },
    { "envGainEnvAmp", 0.3f },
    { "envGainEnvAmp2", 0.3f },
    { "envVelEnvAmp", 2.0f },
    { "envVelEnvAmp2", 2.0f },
    { "envGainEnvFilter", 0.9f },
    { "envGainEnvFilter2", 0.9f },
    { "envVelEnvFilter", 2.0f },
    { "envVelEnvFilter2", 2.0f },
    { "attackEnvAmp", 0.5f },
    { "attackEnvAmp2", 0.5f },
    { "attackEnvFlter", 0.5f },
    { "attackEnvFlter2", 0.5f },
    { "lfodept", 0.6f },
    { "lfodept2", 0.3f },
    { "lfodept3", 2.0f },
    { "lfodept4", 2.0f },
    { "_2lfodept", 0.6f },
    { "_2lfodept2", 0.3f },
    { "_2lfodept3", 2.0f },
    { "_2lfodept4", 2.0f },
    { "lforate3", 9.0f, true },
    { "_2lforate3", 9.0f, true },
    { "lfotypr3", 2 },
    { "_2lfotypr3", 1 },
};
} // namespace

// Two instances play the same chord; after a few blocks one of them has a value changed. Its very
// next block must sound different (within the next 64 samples for an LFO's rate), at 64- and at
// 1-sample blocks.
TEST (VoiceBlockValues, EveryKindOfChangeReachesTheVoicesAtTheNextBlock)
{
    for (const auto blockSize : { 64, 1 })
    {
        for (const auto& change : changes)
        {
            ProcessorHarness unchanged (48000.0, blockSize), changed (48000.0, blockSize);
            for (const auto& setting : startingSound)
            {
                unchanged.set (setting.id, setting.value);
                changed.set (setting.id, setting.value);
            }

            juce::MidiBuffer chord;
            for (const auto note : { 48, 55, 64 })
                chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

            // The attacks last past these 400 samples (their changes must land while they run).
            for (int block = 0; block < 400 / blockSize; ++block)
            {
                const auto& midi = block == 0 ? chord : juce::MidiBuffer {};
                ASSERT_TRUE (sameBits (unchanged.render (blockSize, midi), changed.render (blockSize, midi)));
            }

            changed.set (change.id, change.value);
            const auto window = change.slowToHear ? 64 / blockSize : 1;
            auto heard = false;
            for (int block = 0; block < window; ++block)
                heard = ! sameBits (unchanged.render (blockSize), changed.render (blockSize)) || heard;
            EXPECT_TRUE (heard) << change.id << " at " << blockSize << "-sample blocks";
        }
    }
}

TEST (VoiceBlockValues, ANewGenerationOnlyWhenAValueChangesItsBitsOrIsNaN)
{
    ProcessorHarness harness;
    auto& parameters = ProcessorHarness::pluginParametersOf (harness.processor);
    VoiceBlockValues values;
    values.bind (parameters);
    EXPECT_EQ (values.generation(), 0u);

    values.take();
    const auto first = values.generation();
    EXPECT_NE (first, 0u);
    values.take();
    EXPECT_EQ (values.generation(), first);

    auto& fine = *parameters.oscGenValues[1][OscRow::fine];
    const auto start = fine.load();
    fine.store (0.25f);
    values.take();
    EXPECT_EQ (values.get (1, VoiceBlockValues::fine), 0.25f);
    const auto second = values.generation();
    EXPECT_NE (second, first);

    // -0 and +0 compare equal but are not the same value.
    fine.store (0.0f);
    values.take();
    const auto third = values.generation();
    fine.store (-0.0f);
    values.take();
    EXPECT_NE (values.generation(), third);

    // The tempo is taken too.
    const auto beforeTempo = values.generation();
    parameters.wholeNotesPerSecond *= 2.0f;
    values.take();
    EXPECT_NE (values.generation(), beforeTempo);
    EXPECT_EQ (values.tempo(), parameters.wholeNotesPerSecond);

    // While a value is NaN every take is a new generation; once it is not, they stop.
    fine.store (std::numeric_limits<float>::quiet_NaN());
    values.take();
    const auto nan1 = values.generation();
    values.take();
    EXPECT_NE (values.generation(), nan1);
    fine.store (start);
    values.take();
    const auto settled = values.generation();
    values.take();
    EXPECT_EQ (values.generation(), settled);
}

// A voice skips the LFOs it found at rest (at 0 Hz with the rate ramp over, at depth 0) until the
// block values change. A rate set at depth 0 must still move the LFO's phase on, unheard: an
// instance whose LFO got its rate earlier then sounds like one that got it with its depth only
// until the depth comes, and differently after.
TEST (VoiceBlockValues, AnLfoAtRestFollowsARateSetAtDepthZero)
{
    for (const auto blockSize : { 64, 1 })
    {
        ProcessorHarness rateFirst (48000.0, blockSize), rateWithDepth (48000.0, blockSize);
        const auto renderBoth = [&] (const juce::MidiBuffer& midi = {}) {
            return sameBits (rateFirst.render (blockSize, midi), rateWithDepth.render (blockSize, midi));
        };

        juce::MidiBuffer note;
        note.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
        ASSERT_TRUE (renderBoth (note));
        for (int block = 0; block < 9600 / blockSize; ++block) // past the LFOs' 50 ms rate ramps
            ASSERT_TRUE (renderBoth());

        rateFirst.set ("lforate3", 5.0f);
        for (int block = 0; block < 4800 / blockSize; ++block)
            ASSERT_TRUE (renderBoth()) << blockSize << "-sample blocks";

        rateFirst.set ("lfodept3", 1.0f);
        rateWithDepth.set ("lforate3", 5.0f);
        rateWithDepth.set ("lfodept3", 1.0f);
        auto same = true;
        for (int block = 0; block < 960 / blockSize; ++block)
            same = renderBoth() && same;
        EXPECT_FALSE (same) << blockSize << "-sample blocks";
    }
}
