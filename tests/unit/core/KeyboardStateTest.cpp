// Labels: none
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

// The editor's keyboard plays through the processor's keyboard state, which hands its notes to
// the audio thread in the next block. The processor asks it only for blocks with MIDI or after it
// took a note, so these blocks bring none from the host.
TEST (KeyboardState, NotesPlayedOnTheKeyboardStateReachTheVoicesInBlocksWithoutMidi)
{
    for (const auto blockSize : { 64, 1 })
    {
        ProcessorHarness harness (48000.0, blockSize);
        auto& processor = harness.processor;
        for (int block = 0; block < 100; ++block)
            harness.render (blockSize);
        ASSERT_EQ (processor.getNumSoundingVoices(), 0);

        processor.getKeyboardState().noteOn (1, 60, 0.8f);
        harness.render (blockSize);
        EXPECT_EQ (processor.getNumSoundingVoices(), 1) << blockSize << "-sample blocks";

        processor.getKeyboardState().noteOn (1, 64, 0.8f);
        harness.render (blockSize);
        EXPECT_EQ (processor.getNumSoundingVoices(), 2) << blockSize << "-sample blocks";

        // Held notes keep sounding; released ones die away (the release is 0.8 s by default).
        for (int block = 0; block < 48000 / blockSize; ++block)
            harness.render (blockSize);
        EXPECT_EQ (processor.getNumSoundingVoices(), 2) << blockSize << "-sample blocks";

        processor.getKeyboardState().allNotesOff (1);
        for (int block = 0; block < 2 * 48000 / blockSize; ++block)
            harness.render (blockSize);
        EXPECT_EQ (processor.getNumSoundingVoices(), 0) << blockSize << "-sample blocks";
    }
}
