// Labels: gui threaded
#include "editor/views/SimpleVueMeter.h"
#include "editor/views/SpectrumView.h"
#include "editor/views/Visualiser.h"
#include "helpers/AllocationCounter.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/HeapUnderLockCounter.h"
#include "helpers/LockWatcher.h"
#include "helpers/ParameterFixture.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <mutex>
#include <thread>

namespace
{
bool lies_inside (const void* address, const void* object, std::size_t size)
{
    const auto* begin = static_cast<const char*> (object);
    const auto* at = static_cast<const char*> (address);
    return at >= begin && at < begin + size;
}

// The audio path may wait for the synthesiser's render lock (held by a voice rebuild) and for the
// keyboard state's lock (held while the editor's keyboard plays a note); nothing else.
bool isPermittedAudioLock (const void* lock, QuorlSynthAudioProcessor& processor)
{
    return lies_inside (lock, &ProcessorHarness::synthOf (processor), sizeof (LockableSynthesiser))
        || lies_inside (lock, &processor.getKeyboardState(), sizeof (processor.getKeyboardState()));
}
} // namespace

TEST (RealTimeSafety, CounterSeesAllocations)
{
    [[maybe_unused]] static std::vector<float>* volatile escaped = nullptr; // keeps the allocation observable
    AllocationCounter counter;
    auto vector = std::make_unique<std::vector<float>> (100); // the object and its storage
    escaped = vector.get();
    EXPECT_EQ (counter.allocations(), 2);
}

TEST (RealTimeSafety, WatcherSeesLocksAndWhereTheyLive)
{
    juce::CriticalSection section;
    std::mutex mutex;

    LockWatcher watcher;
    {
        const juce::ScopedLock scoped (section);
        const juce::ScopedLock again (section); // re-entered: two locks of one object
    }
    {
        const std::lock_guard<std::mutex> guard (mutex);
    }

    EXPECT_EQ (watcher.lockCount(), 3);
    ASSERT_EQ (watcher.numDistinct(), 2);
    EXPECT_TRUE (lies_inside (watcher.distinct (0), &section, sizeof (section)));
    EXPECT_TRUE (lies_inside (watcher.distinct (1), &mutex, sizeof (mutex)));
}

TEST (RealTimeSafety, ProcessBlockAllocatesNothingWhileNotesStartAndStop)
{
    for (const auto mono : { false, true })
    {
        ProcessorHarness harness (48000.0, 256);
        harness.set ("syhthMono", mono ? 1.0f : 0.0f);
        harness.processor.prepareToPlay (48000.0, 256);

        // Every effect in series, so each one's audio path runs.
        for (const auto& [id, value] : everyEffectInSeries())
            harness.set (id, value);
        harness.set ("DELAYSYNC", 1.0f);
        harness.set ("lfodept", 0.5f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        juce::Random random (42);

        harness.render (256); // the first block reloads the routing

        AllocationCounter counter;
        for (int block = 0; block < 400; ++block)
        {
            midi.clear();
            if (block % 7 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + random.nextInt (48), 0.9f), random.nextInt (256));
            if (block % 11 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 36 + random.nextInt (48)), random.nextInt (256));
            if (block % 50 == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            if (block % 30 == 0)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), 3);

            const auto length = block % 13 == 0 ? 100 : 256;
            buffer.setSize (2, length, false, false, true);
            harness.processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (counter.allocations(), 0) << (mono ? "mono" : "poly");
    }
}

// A long run with everything a host and a user throw at the audio thread between blocks: random
// values for every parameter (routing switches and levels included), notes, pitch bends, program
// changes, and block lengths from 0 to past the prepared size. Only processBlock itself is watched.
TEST (RealTimeSafety, FuzzedRunAllocatesNothingAndTakesOnlyTheTwoAudioLocks)
{
    constexpr int preparedBlock = 256;
    constexpr int numBlocks = 3000;
    const int blockLengths[] { 0, 1, 7, 64, 100, preparedBlock, preparedBlock, 700 };

    ProcessorHarness harness (48000.0, preparedBlock);
    auto& processor = harness.processor;
    const auto& parameters = processor.getParameters();

    juce::AudioBuffer<float> buffer (2, 700);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::Random random (7);

    // Controllers mapped to parameters of every kind (and one learning), moved in the run.
    auto& controllers = processor.getControllerMap();
    for (int i = 0; i < 40; ++i)
        controllers.map (1 + i % 30, random.nextInt (parameters.size()));
    controllers.startLearning (random.nextInt (parameters.size()));

    int allocations = 0, permittedLocks = 0, parameterChanges = 0, programChanges = 0;
    std::vector<const void*> otherLocks;
    float peak = 0.0f;
    bool finite = true;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int changes = random.nextInt (5); --changes >= 0; ++parameterChanges)
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        if (block % 600 == 599)
        {
            processor.setCurrentProgram (random.nextInt (processor.getNumPrograms()));
            ++programChanges;
        }

        const auto length = blockLengths[random.nextInt ((int) std::size (blockLengths))];
        midi.clear();
        if (length > 0)
        {
            if (random.nextInt (3) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (80), random.nextFloat()), random.nextInt (length));
            if (random.nextInt (4) == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 24 + random.nextInt (80)), random.nextInt (length));
            if (random.nextInt (40) == 0)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), random.nextInt (length));
            if (random.nextInt (200) == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            for (int moves = random.nextInt (4); --moves >= 0;)
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (16), random.nextInt (32), random.nextInt (128)),
                               random.nextInt (length));
            if (random.nextInt (50) == 0)
                midi.addEvent (juce::MidiMessage::channelPressureChange (1, random.nextInt (128)), random.nextInt (length));
            if (random.nextInt (300) == 0)
                midi.addEvent (juce::MidiMessage::programChange (1, random.nextInt (8)), random.nextInt (length));
        }
        buffer.setSize (2, length, false, false, true);

        {
            AllocationCounter counter;
            LockWatcher watcher;
            processor.processBlock (buffer, midi);

            allocations += counter.allocations();
            for (int i = 0; i < watcher.numDistinct(); ++i)
                if (! isPermittedAudioLock (watcher.distinct (i), processor))
                    otherLocks.push_back (watcher.distinct (i));
                else
                    ++permittedLocks;
        }

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < length; ++i)
            {
                const auto sample = buffer.getSample (channel, i);
                finite = finite && std::isfinite (sample);
                peak = std::max (peak, std::abs (sample));
            }

        // What a message thread does meanwhile: the controller moves reach the parameter objects.
        if (block % 8 == 0)
            controllers.dispatchPending();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (otherLocks.empty()) << otherLocks.size() << " locks outside the synthesiser and the keyboard state";
    EXPECT_GT (permittedLocks, numBlocks / 2); // the watcher did see the audio path's own locks
    EXPECT_TRUE (finite);
    EXPECT_LE (peak, 1.0f);
    RecordProperty ("parameterChanges", parameterChanges);
    RecordProperty ("programChanges", programChanges);
    std::cout << "blocks " << numBlocks << ", parameter changes " << parameterChanges << ", program changes "
              << programChanges << ", permitted lock objects seen per block, summed " << permittedLocks << '\n';
}

// The editor's visualisers read the display values from the message thread while audio runs; the
// audio path hands them over without allocating or locking.
TEST (RealTimeSafety, AudioPathStaysLockAndAllocationFreeWhileTheVisualisersRun)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;

    ProcessorHarness harness (48000.0, 256);
    auto& processor = harness.processor;
    harness.set ("volumegen", 2.0f); // loud enough to clip, so the clip value is raised too

    juce::Component strip;
    VisualiserRect scope (processor.getDisplayFeeds());
    SpectrumView spectrum (processor.getDisplayFeeds());
    SimpleVueMeter meter (processor.getDisplayFeeds());
    strip.addAndMakeVisible (scope);
    strip.addAndMakeVisible (spectrum);
    strip.addAndMakeVisible (meter);
    scope.setBounds (0, 0, 330, 120);
    spectrum.setBounds (330, 0, 330, 120);
    meter.setBounds (660, 0, 30, 120);
    TestWindow window (strip, 690, 120);

    std::atomic<bool> stop { false };
    std::atomic<int> allocations { 0 }, blocks { 0 };
    std::vector<const void*> otherLocks;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        juce::Random random (3);
        while (! stop.load())
        {
            midi.clear();
            if (random.nextInt (6) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (40), 0.9f), 0);
            if (random.nextInt (10) == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + random.nextInt (40)), 100);

            AllocationCounter counter;
            LockWatcher watcher;
            processor.processBlock (buffer, midi);
            allocations += counter.allocations();
            for (int i = 0; i < watcher.numDistinct(); ++i)
                if (! isPermittedAudioLock (watcher.distinct (i), processor) && otherLocks.size() < 16)
                    otherLocks.push_back (watcher.distinct (i));
            ++blocks;
            juce::Thread::sleep (1);
        }
    });

    // The views' frames at their timer rates. Called here rather than left to JUCE's timer thread,
    // which never starts in a test process whose first timer was made without a message loop.
    int frames = 0;
    // At least 1.5 s and enough frames and blocks, however slow the build (sanitizers) runs.
    for (const auto end = juce::Time::getMillisecondCounter() + 1500;
         juce::Time::getMillisecondCounter() < end || frames < 50 || blocks.load() < 250; ++frames)
    {
        spectrum.timerCallback();
        renderOnBlack (strip);
        GuiDriver::pump (16);
    }
    stop = true;
    audio.join();

    // (The loop above ran until there were enough frames and blocks.)
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (otherLocks.empty()) << otherLocks.size() << " locks outside the synthesiser and the keyboard state";

    // The spectrum did take blocks and hand them back.
    const auto& levels = spectrum.getDisplayLevels();
    EXPECT_GT (*std::max_element (levels.begin(), levels.end()), 0.1f);
}

// The "Monophonic" switch rebuilds the voices while audio runs. The audio thread waits for the
// synthesiser's lock, so nothing done under it may wait on the allocator: the new voices are
// built before, and the old ones deleted after.
TEST (RealTimeSafety, VoiceRebuildKeepsTheHeapOutOfTheSynthesiserLock)
{
    ProcessorHarness harness (48000.0, 256);
    const auto& lock = harness.synth().getLock();

    {
        // The counter sees heap work done under the lock.
        HeapUnderLockCounter counter (&lock, sizeof (lock));
        {
            const juce::ScopedLock held (lock);
            juce::String made ("made under the lock, long enough to need the heap");
            EXPECT_FALSE (made.isEmpty());
        }
        ASSERT_GT (counter.heapCalls(), 0);
    }

    harness.renderWithNoteOn (256);
    for (const bool mono : { true, false, true, false })
    {
        SCOPED_TRACE (mono);
        HeapUnderLockCounter counter (&lock, sizeof (lock));
        harness.processor.rebuildVoices (mono);
        EXPECT_EQ (counter.heapCalls(), 0);
        EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), mono ? 1 : 6);
    }

    // The new voices play.
    harness.render (256);
    const auto out = harness.renderWithNoteOn (2048, 64);
    EXPECT_GT (out.getMagnitude (0, 0, 2048), 0.01f);
}

// Hosts call setCurrentProgram on their audio thread too (Ardour does for a MIDI program change):
// there it only hands the number over, and the message thread applies the program afterwards.
TEST (RealTimeSafety, ProgramChangeOnTheAudioThreadAllocatesNothingAndTakesOnlyTheTwoAudioLocks)
{
    juce::ScopedJuceInitialiser_GUI messageThread; // this thread is the message thread
    ProcessorHarness harness (48000.0, 256);
    auto& processor = harness.processor;
    ProcessorHarness::resetToFactoryBank (processor);
    ASSERT_GT (processor.getNumPrograms(), 3);

    int allocations = 0;
    std::vector<const void*> otherLocks;
    std::vector<int> heard;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        heard.reserve (8);
        for (int block = 0; block < 8; ++block)
        {
            AllocationCounter counter;
            LockWatcher watcher;
            processor.processBlock (buffer, midi);
            if (block % 2 == 1)
            {
                processor.setCurrentProgram (1 + block / 2);
                heard.push_back (processor.getCurrentProgram());
            }
            allocations += counter.allocations();
            for (int i = 0; i < watcher.numDistinct(); ++i)
                if (! isPermittedAudioLock (watcher.distinct (i), processor))
                    otherLocks.push_back (watcher.distinct (i));
        }
    });
    audio.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (otherLocks.empty()) << otherLocks.size() << " locks outside the synthesiser and the keyboard state";
    EXPECT_EQ (heard, (std::vector<int> { 1, 2, 3, 4 })) << "the host hears back what it asked for at once";

    // The last request is what the message thread applies: the sound of program 4 chosen there.
    EXPECT_TRUE (ProcessorHarness::applyHandedOverProgram (processor));
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    ProcessorHarness reference (48000.0, 256);
    reference.processor.setCurrentProgram (4);
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), reference.processor.getParameters()[parameter->getParameterIndex()]->getValue())
            << parameter->getName (40);
}
