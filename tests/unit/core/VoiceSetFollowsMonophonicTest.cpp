// Labels: gui threaded
#include "helpers/BareXServer.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryFolder.h"
#include "presets/PresetStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

// One voice or six, as "Monophonic" says, whoever writes it and whether or not the editor is
// open. Program 2 of the factory bank plays mono, program 1 polyphonic.
namespace
{
// Drives the voice count through each way of writing the "syhthMono" parameter and checks that it
// goes from six voices to one and back to six. Each case gets a fresh processor on the factory
// bank, with the editor closed in the first pass and open in the second. The count is polled while
// messages are pumped, so a change that reaches the voices through the message thread has time to
// arrive. The fixture points the preset folder at a temporary one through an environment variable,
// so a processor must be made after SetUp.
struct VoiceSetFollowsMonophonic : public ::testing::Test
{
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which then runs on a folder
        // that was never created.
        ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
        folder.createDirectory();
        setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv (PresetStore::folderVariable, previousFolder.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // The join means the call has finished when this returns. The message thread is blocked until
    // then, so a call that waited for it would hang.
    static void onOtherThread (const std::function<void()>& call)
    {
        std::thread other (call);
        other.join();
    }

    // Members are built in the order they are declared, so this one must stay above gui.
    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    juce::ScopedJuceInitialiser_GUI gui; // this thread is the message thread
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthVoiceSet");
    // Read while the fixture is built, before SetUp overwrites the variable, so TearDown can put
    // the old value back.
    juce::String previousFolder = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});
};
} // namespace

TEST_F (VoiceSetFollowsMonophonic, EveryWriterOfTheParameterChangesTheVoicesWithOrWithoutTheEditor)
{
    // A state that plays mono, as a project saves it.
    juce::MemoryBlock monoState;
    {
        ProcessorHarness source;
        source.set ("syhthMono", 1.0f);
        monoState = source.state();
    }

    // clang-format off
    // clang-format off
    struct Case
    {
        const char* what;
        std::function<void (ProcessorHarness&)> toMono, toPoly;
    };
    // The number is captured by value because the inner function runs long after this call has
    // returned.
    const auto hostProgram = [] (int number) { return [number] (ProcessorHarness& h) { h.processor.setCurrentProgram (number); }; };
    const auto hostThreadProgram = [] (int number)
    { return [number] (ProcessorHarness& h) { onOtherThread ([&] { h.processor.setCurrentProgram (number); }); }; };
    // The number goes into the message unchanged, and the change is picked up while the 64-sample
    // block is rendered.
    const auto midiProgram = [] (int number)
    {
        return [number] (ProcessorHarness& h)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::programChange (1, number), 0);
            h.render (64, midi);
        };
    };
    const auto automation = [] (float value)
    {
        return [value] (ProcessorHarness& h)
        { onOtherThread ([&] { h.processor.getValueTreeState().getParameter ("syhthMono")->setValueNotifyingHost (value); }); };
    };
    // The last case has only a mono state to restore, so it goes back to six voices through
    // program 1.
    const Case cases[] {
        { "a program the host chooses on the message thread", hostProgram (2), hostProgram (1) },
        { "a program the host chooses on a thread of its own", hostThreadProgram (2), hostThreadProgram (1) },
        { "a MIDI program change", midiProgram (2), midiProgram (1) },
        { "automation on the audio thread", automation (1.0f), automation (0.0f) },
        { "a state restored on a host's thread",
          [&] (ProcessorHarness& h) { onOtherThread ([&] { h.processor.setStateInformation (monoState.getData(), (int) monoState.getSize()); }); },
          hostProgram (1) },
    };
    // clang-format on
    // clang-format on

    for (const auto editorOpen : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (editorOpen ? ", editor open" : ", editor closed"));
            ProcessorHarness harness;
            ProcessorHarness::resetToFactoryBank (harness.processor);
            std::unique_ptr<EditorTestWindow> window;
            if (editorOpen)
            {
                window = std::make_unique<EditorTestWindow> (harness.processor);
                ASSERT_TRUE (window->isOpen());
            }
            // Without six voices at the start, the wait for one below would prove nothing.
            ASSERT_EQ (ProcessorHarness::numVoicesOf (harness.processor), 6);

            c.toMono (harness);
            EXPECT_TRUE (GuiDriver::pumpUntil ([&] { return ProcessorHarness::numVoicesOf (harness.processor) == 1; }, 1000));
            EXPECT_EQ (harness.raw ("syhthMono"), 1.0f);

            // A six-note chord then sounds one voice only.
            juce::MidiBuffer chord;
            for (const auto note : { 48, 52, 55, 60, 64, 67 })
                chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            harness.render (256, chord);
            EXPECT_EQ (harness.processor.getNumSoundingVoices(), 1);

            c.toPoly (harness);
            EXPECT_TRUE (GuiDriver::pumpUntil ([&] { return ProcessorHarness::numVoicesOf (harness.processor) == 6; }, 1000));
        }
    }
}
