// Labels: none
#include "helpers/ProcessorHarness.h"
#include "helpers/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks tunings through the whole synth: by the pitch and silence of rendered notes, and by what
// the host state saves and restores. Scales and keyboard maps are built as text, loaded into the
// processor's tuning, and played through play(), whose samples go to pitchOf() for a frequency or
// are compared directly. Loading must come before rendering, and an empty string returned by load
// means it succeeded.
constexpr double tuningSampleRate = 48000.0;

// Writes a description line, the number of steps, then one line of cents per step. For 19 steps
// the third is 1200 * 3 / 19 = 189.473684, and the last is 1200, the octave at which the scale
// repeats.
juce::String equalSteps (int steps)
{
    juce::String text = juce::String (steps) + "-EDO\n" + juce::String (steps) + "\n";
    for (int step = 1; step <= steps; ++step)
        text << juce::String (1200.0 * step / steps, 6) << " cents\n";
    return text;
}

// Every other key plays the next degree (the pattern of two keys repeats one degree up): 60 and 62
// play degrees 0 and 1 of the scale; 61 and every other odd key stays silent.
const juce::String everyOtherKey = "2\n0\n127\n60\n60\n261.6256\n1\n0\nx\n";

// Holds the notes for 0.6 s and returns channel 0.
std::vector<float> play (ProcessorHarness& harness, std::initializer_list<int> notes)
{
    std::vector<float> samples;
    juce::MidiBuffer midi;
    for (const auto note : notes)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    // 0.6 s is 28800 samples. The division drops a partial block, so blocks of 512 would give 56
    // of them, or 28672 samples. The note-ons go in with the first block only, and nothing
    // releases them.
    for (int block = 0; block < (int) (0.6 * tuningSampleRate) / harness.blockSize; ++block)
    {
        const auto out = harness.render (harness.blockSize, block == 0 ? midi : juce::MidiBuffer());
        samples.insert (samples.end(), out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
    }
    return samples;
}

double pitchOf (const std::vector<float>& samples)
{
    // Leaves out the beginning of the note, so that its onset doesn't sway the estimate.
    return analysis::estimateFrequency (analysis::slice (samples, tuningSampleRate, 0.2, 0.6), tuningSampleRate);
}
} // namespace

//==================================================================================================
TEST (TuningProcessor, NotesSoundAtTheTunedPitchAndUnmappedKeysStaySilent)
{
    struct Case
    {
        const char* name;
        juce::String scale, map;
        int note;
        double hz; // 0: silent
    };
    // Without a map, key 72 lies three steps above key 69 at 440 Hz, which makes about 490.9 Hz.
    // With the map, key 62 is one step above key 60, about 271.3 Hz, where twelve equal steps
    // would give about 293.7.
    const Case cases[] = {
        { "19-EDO", equalSteps (19), {}, 72, 440.0 * std::pow (2.0, 3.0 / 19.0) },
        { "map: degree 1 at key 62", equalSteps (19), everyOtherKey, 62, 261.6256 * std::pow (2.0, 1.0 / 19.0) },
        { "map: unmapped key 61", equalSteps (19), everyOtherKey, 61, 0.0 },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness (tuningSampleRate);
        ASSERT_EQ (harness.processor.getTuning().load (c.scale, c.map), "") << c.name;
        const auto samples = play (harness, { c.note });

        if (c.hz > 0.0)
        {
            // The tolerance is 0.2 percent, while neighbouring degrees of this scale lie about 3.7
            // percent apart, so a wrong degree can't pass.
            EXPECT_NEAR (pitchOf (samples), c.hz, c.hz * 2e-3) << c.name;
        }
        else
        {
            EXPECT_EQ (analysis::peak (samples), 0.0f) << c.name;
        }
        // An unmapped key must not take up a voice at all, which silence alone would not show.
        EXPECT_EQ (harness.processor.getNumSoundingVoices(), c.hz > 0.0 ? 1 : 0) << c.name;
    }
}

TEST (TuningProcessor, TwelveEqualStepsAndTheStandardTuningSoundToTheBitAsWithoutATuning)
{
    // Notes across the keyboard, so that any change in how a pitch is computed shows.
    const auto chord = { 26, 40, 47, 64, 71, 93 };
    ProcessorHarness untouched (tuningSampleRate);
    const auto reference = play (untouched, chord);

    ProcessorHarness twelve (tuningSampleRate);
    ASSERT_EQ (twelve.processor.getTuning().load (equalSteps (12), {}), "");
    // Exact equality of all samples: a loaded scale of twelve equal steps may not differ from the
    // built-in pitches even by rounding.
    EXPECT_EQ (play (twelve, chord), reference);

    ProcessorHarness reset (tuningSampleRate);
    // Loads another tuning first, so that the reset has something to undo.
    ASSERT_EQ (reset.processor.getTuning().load (equalSteps (19), {}), "");
    reset.processor.getTuning().resetToStandard();
    EXPECT_EQ (play (reset, chord), reference);
}

TEST (TuningProcessor, TheHostStateCarriesTheTuningAndADamagedOneFallsBackToStandard)
{
    ProcessorHarness saved (tuningSampleRate);
    ASSERT_EQ (saved.processor.getTuning().load (equalSteps (19), everyOtherKey), "");
    // A value unrelated to tuning, used further down to show that the rest of the state is still
    // restored when the tuning is damaged.
    saved.set ("volumegen", 1.25f);
    const auto blob = saved.state();

    ProcessorHarness restored (tuningSampleRate);
    restored.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    const auto tuning = restored.processor.getTuning().current();
    EXPECT_EQ (tuning.getScaleText(), equalSteps (19));
    EXPECT_EQ (tuning.getMapText(), everyOtherKey);
    EXPECT_NEAR (pitchOf (play (restored, { 62 })), 261.6256 * std::pow (2.0, 1.0 / 19.0), 0.5);
    EXPECT_FALSE (restored.processor.getValueTreeState().state.getChildWithName (InstanceTuning::stateTag).isValid())
        << "the live tree holds no tuning";

    // Programs leave the tuning alone.
    restored.processor.setCurrentProgram (1);
    EXPECT_EQ (restored.processor.getTuning().current().getScaleText(), equalSteps (19));

    // A damaged child: the tuning becomes standard, the rest of the state is restored.
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    auto* child = xml->getChildByName (InstanceTuning::stateTag);
    ASSERT_NE (child, nullptr);
    // The first line can stand as a description, but the next one holds no number where the step
    // count belongs, so the scale can't be parsed.
    child->setAttribute (InstanceTuning::scaleProperty, "garbage\n\x01\x02 not a count\n");
    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary (*xml, damaged);

    ProcessorHarness tuned (tuningSampleRate);
    // Starts from 19 steps, so ending on the standard tuning proves that the restore changed it
    // and didn't just skip the damaged child.
    ASSERT_EQ (tuned.processor.getTuning().load (equalSteps (19), {}), "");
    tuned.processor.setStateInformation (damaged.getData(), (int) damaged.getSize());
    EXPECT_TRUE (tuned.processor.getTuning().current().isStandard());
    EXPECT_NEAR (tuned.raw ("volumegen"), 1.25f, 1e-6f);

    // A state without the child (as saved before tunings existed) plays the standard tuning.
    xml->removeChildElement (xml->getChildByName (InstanceTuning::stateTag), true);
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);
    // The previous restore left the standard tuning in place, so another one is loaded to make the
    // next fallback visible.
    ASSERT_EQ (tuned.processor.getTuning().load (equalSteps (19), {}), "");
    tuned.processor.setStateInformation (older.getData(), (int) older.getSize());
    EXPECT_TRUE (tuned.processor.getTuning().current().isStandard());

    // The standard tuning adds nothing to the state.
    const auto plain = tuned.state();
    EXPECT_EQ (juce::AudioProcessor::getXmlFromBinary (plain.getData(), (int) plain.getSize())->getChildByName (InstanceTuning::stateTag),
               nullptr);
}
