// Labels: none
#include "core/PluginProcessor.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Controllers mapped to parameters and MIDI program changes, driven through the processor's audio
// path with MIDI buffers as a host sends them.
namespace
{
// Drives controller mappings and program changes through rendered blocks and checks the two stages
// in which they take effect. The fixture's play() puts its messages one sample apart, from 0 on,
// and renders 64 samples. After that harness.raw() already has the value the sound uses, while the
// parameter object and the current program follow only when dispatchPending() is called. Other
// tests carry the mappings through the processor state and the defaults file into further
// instances.
juce::MidiBuffer midiOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& message : messages)
        midi.addEvent (message, position++);
    return midi;
}

juce::MidiMessage cc (int number, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, number, value); }

// GoogleTest builds a new fixture for each test, so no mapping, program or value carries over from
// one to the next.
struct ControllerMapTest : ::testing::Test
{
    ControllerMap& map() { return harness.processor.getControllerMap(); }
    // The id must exist: getParameter returns null for an unknown one, and the result is
    // dereferenced at once.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *harness.processor.getValueTreeState().getParameter (id); }
    int indexOf (const juce::String& id) { return parameter (id).getParameterIndex(); }

    // The plain value a controller value gives `id`, as the parameter snaps it.
    float plainFor (const juce::String& id, int value)
    {
        // Dividing by 127 lets the top controller value reach the end of the range exactly. On a
        // range of 0 to 1 in steps of 1, 63 gives 0.496 and snaps to 0, while 64 gives 0.504 and
        // snaps to 1.
        const auto& range = parameter (id).getNormalisableRange();
        return range.snapToLegalValue (range.convertFrom0to1 ((float) value / 127.0f));
    }

    void play (std::initializer_list<juce::MidiMessage> messages) { harness.render (64, midiOf (messages)); }

    ProcessorHarness harness;
};

} // namespace

TEST_F (ControllerMapTest, LearnsTheNextLearnableControllerAndTheSoundFollowsInThatBlock)
{
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> messages;
        int learnt; // the source the parameter ends up on, or -1
    };
    // The learnable messages all carry 100, the value checked below. Channel 9 ends up on the same
    // source as channel 1, so the channel plays no part in a mapping. Pedals and controllers from
    // 120 up are passed over and learning goes on, which is why sustain followed by CC 74 learns
    // 74.
    const Case cases[] {
        { "CC 21", { cc (21, 100) }, 21 },
        { "CC 21 on channel 9", { cc (21, 100, 9) }, 21 },
        { "channel pressure", { juce::MidiMessage::channelPressureChange (1, 100) }, ControllerMap::channelPressure },
        { "sustain, then CC 74", { cc (64, 127), cc (74, 100) }, 74 },
        { "sostenuto and soft only", { cc (66, 127), cc (67, 127) }, -1 },
        { "CC 120 and above only", { cc (120, 0), cc (123, 0) }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cases share one processor, so the mapping and the value left by the case before are
        // cleared first.
        map().forgetAll();
        harness.set ("cutoff", 0.2f);
        map().startLearning (indexOf ("cutoff"));

        juce::MidiBuffer midi;
        // All the messages sit at sample 0, where the buffer keeps them in the order they were
        // added. That order decides which one is learnt.
        for (const auto& message : c.messages)
            midi.addEvent (message, 0);
        harness.render (64, midi);

        EXPECT_EQ (map().getSource (indexOf ("cutoff")), c.learnt);
        if (c.learnt < 0)
        {
            EXPECT_EQ (map().getLearningParameter(), indexOf ("cutoff")) << "still learning";
            EXPECT_FLOAT_EQ (harness.raw ("cutoff"), 0.2f);
            // Learning would otherwise still be pending when the next case starts.
            map().cancelLearning();
            continue;
        }

        // Before the message thread has run, the sound already has the new value...
        EXPECT_FLOAT_EQ (harness.raw ("cutoff"), plainFor ("cutoff", 100));
        // 100 / 127 is about 0.787. The object must not have it yet, or the check after the
        // dispatch would prove nothing.
        EXPECT_NE (parameter ("cutoff").getValue(), 100.0f / 127.0f);
        // ...and then the parameter object, which the host and the editor read.
        map().dispatchPending();
        EXPECT_FLOAT_EQ (parameter ("cutoff").getValue(), 100.0f / 127.0f);
        EXPECT_FLOAT_EQ (harness.raw ("cutoff"), plainFor ("cutoff", 100));
    }
}

TEST_F (ControllerMapTest, MappedControllersMoveEveryParameterOnThemOverTheWholeRange)
{
    map().map (21, indexOf ("cutoff"));
    map().map (21, indexOf ("REVERBROOMSIZE")); // two parameters on one controller
    map().map (22, indexOf ("ftype")); // a choice steps
    map().map (23, indexOf ("REVERBINST")); // a switch steps

    // Both ends, their neighbours and 64, the first value past the middle, where a switch flips.
    for (const auto value : { 0, 1, 64, 126, 127 })
    {
        SCOPED_TRACE (value);
        play ({ cc (21, value), cc (22, value), cc (23, value) });
        map().dispatchPending();

        for (const auto* id : { "cutoff", "REVERBROOMSIZE", "ftype", "REVERBINST" })
        {
            SCOPED_TRACE (id);
            // Checks both copies of the value: the one the sound reads, then the one in the
            // parameter object, converted back to plain.
            EXPECT_FLOAT_EQ (harness.raw (id), plainFor (id, value));
            EXPECT_FLOAT_EQ (parameter (id).convertFrom0to1 (parameter (id).getValue()), plainFor (id, value));
        }
    }
    // The loop ended on 127, which has to reach the last choice exactly, not merely come close to
    // it.
    EXPECT_EQ (harness.raw ("ftype"), parameter ("ftype").getNormalisableRange().end);

    // Forgotten: the controller moves nothing any more.
    map().forget (indexOf ("cutoff"));
    play ({ cc (21, 0) });
    map().dispatchPending();
    // The cutoff keeps the value it had at 127, while the reverb size, still on CC 21, follows
    // down to 0. Forgetting one parameter leaves the others on that controller alone.
    EXPECT_FLOAT_EQ (harness.raw ("cutoff"), plainFor ("cutoff", 127));
    EXPECT_FLOAT_EQ (harness.raw ("REVERBROOMSIZE"), plainFor ("REVERBROOMSIZE", 0));
}

TEST_F (ControllerMapTest, MappingsTravelWithTheStateAndNotWithPrograms)
{
    map().map (21, indexOf ("cutoff"));
    map().map (ControllerMap::channelPressure, indexOf ("q"));
    map().setProgramChangeOn (false);
    juce::MemoryBlock saved;
    harness.processor.getStateInformation (saved);

    ProcessorHarness restored;
    auto& other = restored.processor.getControllerMap();
    // A mapping that the saved state lacks. The loop below compares every parameter, so it shows
    // that restoring replaces the instance's mappings rather than adding to them.
    other.map (30, restored.processor.getValueTreeState().getParameter ("gliss")->getParameterIndex());
    restored.processor.setStateInformation (saved.getData(), (int) saved.getSize());

    for (auto* p : harness.processor.getParameters())
        EXPECT_EQ (other.getSource (p->getParameterIndex()), map().getSource (p->getParameterIndex()))
            << dynamic_cast<juce::RangedAudioParameter*> (p)->paramID;
    EXPECT_FALSE (other.isProgramChangeOn());

    // A program changes no mapping.
    harness.addProgram ("One");
    // Program 0 is "Init", so the program just added is number 1.
    harness.processor.setCurrentProgram (1);
    EXPECT_EQ (map().getSource (indexOf ("cutoff")), 21);

    // A state from before the mappings existed keeps the instance's own; damaged entries are skipped.
    juce::MemoryBlock withoutMappings;
    {
        // Starts from a real state and edits its XML, so only the mappings differ from what the
        // processor itself writes.
        juce::MemoryBlock copy;
        harness.processor.getStateInformation (copy);
        auto stateXml = juce::AudioProcessor::getXmlFromBinary (copy.getData(), (int) copy.getSize());
        ASSERT_NE (stateXml, nullptr);
        stateXml->deleteAllChildElementsWithTagName (ControllerMap::stateTag);
        juce::AudioProcessor::copyXmlToBinary (*stateXml, withoutMappings);

        // clang-format off
        auto* damaged = stateXml->createNewChildElement (ControllerMap::stateTag);
        // In turn: a controller that can't be mapped, a source that isn't a number, an unknown
        // parameter and a negative source. The good entry comes last, to show that reading goes on
        // past the bad ones.
        for (const auto& [id, source] : { std::pair<const char*, const char*> { "cutoff", "64" }, { "q", "x" },
                                          { "no such parameter", "21" }, { "gliss", "-5" }, { "ftype", "7" } })
        {
            auto* entry = damaged->createNewChildElement ("Map");
            entry->setAttribute ("parameter", id);
            entry->setAttribute ("source", source);
        }
        juce::MemoryBlock damagedState;
        juce::AudioProcessor::copyXmlToBinary (*stateXml, damagedState);
        // clang-format on

        restored.processor.setStateInformation (damagedState.getData(), (int) damagedState.getSize());
        // The earlier restore had put the cutoff on 21 and q on channel pressure. Finding -1 shows
        // that the old mappings went even though their new entries were skipped.
        EXPECT_EQ (other.getSource (indexOf ("cutoff")), -1) << "sustain is never mapped";
        EXPECT_EQ (other.getSource (indexOf ("q")), -1);
        EXPECT_EQ (other.getSource (indexOf ("gliss")), -1);
        EXPECT_EQ (other.getSource (indexOf ("ftype")), 7);
    }
    // Loaded after the damaged state on purpose: the mapping of ftype to 7 exists only in this
    // instance, so it survives only if a state without mappings leaves them alone.
    restored.processor.setStateInformation (withoutMappings.getData(), (int) withoutMappings.getSize());
    EXPECT_EQ (other.getSource (indexOf ("ftype")), 7);
}

TEST (ControllerMapDefaults, NewInstancesStartFromTheSavedDefaultsAndIgnoreADamagedFile)
{
    // Declared before the first processor and destroyed after the last, because new instances read
    // the defaults file as they start.
    ScopedConfigFolder config;
    {
        ProcessorHarness first;
        auto& map = first.processor.getControllerMap();
        map.map (21, first.processor.getValueTreeState().getParameter ("cutoff")->getParameterIndex());
        ASSERT_TRUE (map.saveAsDefaults());
    }
    {
        // The first processor is gone by now, so the mapping can only have come from the saved
        // file.
        ProcessorHarness second;
        EXPECT_EQ (second.processor.getControllerMap().getSource (
                       second.processor.getValueTreeState().getParameter ("cutoff")->getParameterIndex()),
                   21);
    }

    // XML cut off inside an attribute, bytes that aren't XML at all, and well-formed XML with the
    // wrong root element.
    for (const auto* damage : { "<MidiControl><Map parameter=\"cutoff\" source=", "\x01\x02 not xml", "<Other/>" })
    {
        SCOPED_TRACE (damage);
        // Written before the instance is built, since that is when the file is read. The 21 saved
        // earlier is overwritten, so every parameter has to start unmapped.
        ASSERT_TRUE (ControllerMap::defaultsFile().replaceWithText (damage));
        ProcessorHarness instance;
        for (auto* p : instance.processor.getParameters())
            EXPECT_EQ (instance.processor.getControllerMap().getSource (p->getParameterIndex()), -1);
        EXPECT_TRUE (ControllerMap::defaultsFile().existsAsFile()) << "the damaged file is left for the user";
    }
}

TEST_F (ControllerMapTest, ProgramChangesSelectTheHostsProgramNumberOnceAndCanBeSwitchedOff)
{
    for (const auto* name : { "One", "Two", "Three", "Four" })
        harness.addProgram (name);
    const auto numPrograms = harness.processor.getNumPrograms(); // "Init" and the bank's programs
    ASSERT_EQ (numPrograms, 5);

    struct Case
    {
        const char* what;
        int number;
        bool on;
        int expected; // the current program afterwards
    };
    // Numbers count from 0, so with five programs 4 is the last and 5 is past the end. A number
    // out of range is ignored, not clamped: the program stays at 1.
    const Case cases[] {
        { "in range", 3, true, 3 },
        { "the last", numPrograms - 1, true, numPrograms - 1 },
        { "past the end", numPrograms, true, 1 },
        { "switched off", 2, false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // No case sends 1, so staying on this program and moving away from it can be told apart.
        harness.processor.setCurrentProgram (1);
        map().setProgramChangeOn (c.on);
        play ({ juce::MidiMessage::programChange (1, c.number) });
        EXPECT_EQ (harness.processor.getCurrentProgram(), 1) << "nothing changes on the audio thread";
        map().dispatchPending();
        EXPECT_EQ (harness.processor.getCurrentProgram(), c.expected);

        // Applied once: an edit made after it stays through the next dispatch.
        harness.set ("cutoff", 0.123f);
        // A request that was still pending would load the program again and overwrite the 0.123.
        map().dispatchPending();
        EXPECT_FLOAT_EQ (harness.raw ("cutoff"), 0.123f);
    }
}
