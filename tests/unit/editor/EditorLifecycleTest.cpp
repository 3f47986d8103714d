// Labels: gui threaded
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/StoppingThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A see-through layer over the whole editor that counts how often the window paints it. The window
// paints it whenever anything of the editor below is repainted, and only from the message loop.
struct PaintCounter : public juce::Component
{
    PaintCounter()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }

    void paint (juce::Graphics&) override { ++paints; }

    int paints = 0;
};
} // namespace

// The editor is opened and closed in a real window (Xvfb in CI) while another thread processes
// audio and parameters are automated, as a host does when the user clicks the plug-in's button. The
// message loop runs meanwhile, as in a host: the editor paints, and its timers (the live displays)
// repaint it again and again.
TEST (EditorLifecycle, OpensAndClosesWhileAudioAndAutomationRun)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;

    ProcessorHarness harness (48000.0, 256);
    auto& processor = harness.processor;

    std::atomic<int> nonFinite { 0 }, blocks { 0 };
    StoppingThread audio ([&] (const std::atomic<bool>& stop) {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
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
            ++blocks;
        }
    });

    juce::Random random (2);
    const auto& parameters = processor.getParameters();
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        PaintCounter counter;
        {
            juce::DocumentWindow window ("QuorlSynth", juce::Colours::black, 0);
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            EXPECT_TRUE (window.isOnDesktop());
            editor->addAndMakeVisible (counter);
            counter.setBounds (editor->getLocalBounds());

            const auto blocksBefore = blocks.load();
            for (int step = 0; step < 10; ++step)
            {
                parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                GuiDriver::pump (10);
            }
            EXPECT_GT (counter.paints, 0) << "the editor never painted";

            // With no parameter changing, only the live displays' timers repaint, fed by the audio.
            const auto paintsBefore = counter.paints;
            EXPECT_TRUE (GuiDriver::pumpUntil ([&] { return counter.paints > paintsBefore && blocks.load() > blocksBefore; }))
                << "no timer repainted the editor";

            editor->removeChildComponent (&counter);
            window.clearContentComponent();
        }
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        GuiDriver::pump (10);
    }

    audio.stop();
    EXPECT_EQ (nonFinite.load(), 0);
}
