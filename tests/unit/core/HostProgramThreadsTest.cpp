// Labels: threaded
#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryFolder.h"
#include "presets/PresetStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

// A host's program change on a thread of its own (Ardour's session thread, an audio thread) is
// handed to the message thread; the host's calls after it keep their order with it.
namespace
{
struct HostProgramThreads : public ::testing::Test
{
    void SetUp() override
    {
        folder.createDirectory();
        setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1);
        harness = std::make_unique<ProcessorHarness>();
        ProcessorHarness::resetToFactoryBank (harness->processor);
    }

    void TearDown() override
    {
        harness.reset();
        setenv (PresetStore::folderVariable, previousFolder.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    QuorlSynthAudioProcessor& processor() { return harness->processor; }
    float raw (const char* id) const { return harness->raw (id); }

    // Runs `call` on a thread of the host's that is not the message thread.
    static void onHostThread (const std::function<void()>& call)
    {
        std::thread host (call);
        host.join();
    }

    juce::ScopedJuceInitialiser_GUI messageThread; // this thread is the message thread
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthHostProgramThreads");
    juce::String previousFolder = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});
    std::unique_ptr<ProcessorHarness> harness;
};
} // namespace

// Program 2 sets the main wave to 4 and plays mono; the defaults play wave 0, polyphonic.
TEST_F (HostProgramThreads, TheHostsLaterCallsKeepTheirOrderWithAProgramChange)
{
    ASSERT_NE (raw ("waveselect"), 4.0f);
    harness->set ("CHORUSRATE", 2.5f);
    const auto otherSound = harness->state(); // the defaults, the chorus rate aside

    struct Case
    {
        const char* what;
        std::function<void()> afterTheRequest; // on the host's thread, right after it asks for program 2
        float wave, chorusRate; // expected once the message thread has run
        int currentProgram;
    };
    const Case cases[] {
        { "nothing: the program comes", [] {}, 4.0f, -1.0f, 2 },
        { "a state restored after it wins", [&] { processor().setStateInformation (otherSound.getData(), (int) otherSound.getSize()); },
          0.0f, 2.5f, 0 }, // the defaults' wave
        { "a parameter written after it keeps the host's value",
          [&] { processor().getValueTreeState().getParameter ("CHORUSRATE")->setValueNotifyingHost (0.75f); }, 4.0f,
          processor().getValueTreeState().getParameter ("CHORUSRATE")->convertFrom0to1 (0.75f), 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor().setStateInformation (otherSound.getData(), (int) otherSound.getSize());
        const auto waveBefore = raw ("waveselect");
        ASSERT_NE (waveBefore, 4.0f);
        const auto programRate = [&] {
            processor().setCurrentProgram (2);
            const auto rate = raw ("CHORUSRATE");
            processor().setStateInformation (otherSound.getData(), (int) otherSound.getSize());
            return rate;
        }();

        onHostThread ([&] {
            processor().setCurrentProgram (2);
            EXPECT_EQ (processor().getCurrentProgram(), 2) << "the host hears back what it asked for at once";
            c.afterTheRequest();
        });
        EXPECT_EQ (raw ("waveselect"), waveBefore) << "nothing of the program on the host's thread";

        ProcessorHarness::applyHandedOverProgram (processor()); // what the message thread's timer does
        EXPECT_EQ (raw ("waveselect"), c.wave);
        EXPECT_FLOAT_EQ (raw ("CHORUSRATE"), c.chorusRate < 0.0f ? programRate : c.chorusRate);
        EXPECT_EQ (processor().getCurrentProgram(), c.currentProgram);
    }
}

// A state saved right after the request is the program's sound, with the program's number.
TEST_F (HostProgramThreads, AStateSavedRightAfterTheRequestHoldsTheProgram)
{
    juce::MemoryBlock saved;
    onHostThread ([&] {
        processor().setCurrentProgram (2);
        processor().getStateInformation (saved);
    });

    ProcessorHarness reopened;
    reopened.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reopened.raw ("waveselect"), 4.0f);
    EXPECT_EQ (reopened.raw ("syhthMono"), 1.0f);
    EXPECT_EQ (reopened.processor.getCurrentProgram(), 2);
}

// An offline renderer asks for the program on the thread it then renders on, with no block run
// before: its first block already plays the program.
TEST_F (HostProgramThreads, ARendererThatAsksBeforeItsFirstBlockHearsTheProgramInThatBlock)
{
    ProcessorHarness fresh;
    ProcessorHarness::resetToFactoryBank (fresh.processor);
    float waveInFirstBlock = -1.0f;
    onHostThread ([&] {
        fresh.processor.setCurrentProgram (2);
        fresh.render (64);
        waveInFirstBlock = fresh.raw ("waveselect");
    });
    EXPECT_EQ (waveInFirstBlock, 4.0f);
}
