/*
 * Counts heap allocations while the processor renders and requires none. The first test proves
 * that the counter notices allocations, without which a count of zero would mean little. The
 * second does all its setup and one warm-up render first, then creates the counter and plays 400
 * blocks, in poly and in mono mode.
 */
#include "helpers/AllocationCounter.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (RealTimeSafety, CounterSeesAllocations)
{
    // Storing the pointer in a volatile static makes it observable, so the compiler cannot remove
    // the allocations being counted.
    static std::vector<float>* volatile escaped = nullptr;
    AllocationCounter counter;
    auto vector = std::make_unique<std::vector<float>> (100); // the object and its storage
    escaped = vector.get();
    EXPECT_EQ (counter.allocations(), 2);
}

TEST (RealTimeSafety, ProcessBlockAllocatesNothingWhileNotesStartAndStop)
{
    for (const auto mono : { false, true })
    {
        ProcessorHarness harness (48000.0, 256);
        harness.set ("syhthMono", mono ? 1.0f : 0.0f);
        harness.processor.prepareToPlay (48000.0, 256);

        // Every effect in series, so each one's audio path runs.
        harness.disconnectAll();
        const int chain[] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
        // Twelve entries give eleven connections, from 0 to 1 up to 10 to 11.
        for (size_t i = 0; i + 1 < std::size (chain); ++i)
            harness.connect (chain[i], chain[i + 1]);
        harness.set ("DELAYSYNC", 1.0f);
        harness.set ("lfodept", 0.5f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Reserved before counting, so the test's own MIDI events do not allocate.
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
            // Going from 256 to 100 samples and back reuses the storage, so resizing adds nothing
            // to the count.
            buffer.setSize (2, length, false, false, true);
            harness.processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (counter.allocations(), 0) << (mono ? "mono" : "poly");
    }
}
