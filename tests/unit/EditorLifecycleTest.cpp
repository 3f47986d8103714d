/*
 * Opens and closes the editor six times on the main thread while a second thread renders blocks
 * without pause. The main thread also changes random parameters while each window is open. The
 * threads share the processor, a stop flag and a counter of non-finite samples, which is checked
 * after the audio thread has been joined.
 */
#include "helpers/BareXServer.h"
#include "helpers/ProcessorHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <thread>

// The editor is opened and closed in a real window (Xvfb in CI) while another thread processes
// audio and parameters are automated, as a host does when the user clicks the plug-in's button.
TEST (EditorLifecycle, OpensAndClosesWhileAudioAndAutomationRun)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    // Declared before the harness and windows so that it is destroyed after them and JUCE's
    // message manager outlives its users.
    juce::ScopedJuceInitialiser_GUI gui;

    ProcessorHarness harness (48000.0, 256);
    auto& processor = harness.processor;

    std::atomic<bool> stop { false };
    std::atomic<int> nonFinite { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Reserves space before the loop, so adding the few events per block need not grow the
        // buffer.
        midi.ensureSize (256);
        juce::Random random (1);
        while (! stop.load())
        {
            midi.clear();
            if (random.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (40), 0.8f), 0);
            if (random.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;
        }
    });

    juce::Random random (2);
    const auto& parameters = processor.getParameters();
    int opened = 0;
    for (int round = 0; round < 6; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        {
            juce::DocumentWindow window ("QuorlSynth", juce::Colours::black, 0);
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            EXPECT_TRUE (window.isOnDesktop());
            for (int step = 0; step < 10; ++step)
            {
                parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                juce::Thread::sleep (10);
            }
            // The window does not own the editor, so the content is detached before the window is
            // destroyed.
            window.clearContentComponent();
        }
        // Makes the processor forget its active editor. This must precede the deletion, or the
        // next createEditorIfNeeded would return the old pointer.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        ++opened;
    }

    // The flag ends the loop, and joining before the checks makes the count final.
    stop = true;
    audio.join();
    EXPECT_EQ (opened, 6);
    EXPECT_EQ (nonFinite.load(), 0);
}
