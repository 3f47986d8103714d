// Labels: gui
#include "editor/panels/PitchBendBox.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/ProcessorHarness.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

using namespace GuiDriver;

// The top bar's "Bend" box: a player picks the range with the mouse and the arrow keys, and the
// box shows whatever range a program or the host brings.
TEST (PitchBendBox, APlayerPicksTheRangeAndTheBoxFollowsProgramsAndTheHost)
{
    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());
    pump (30);

    auto* bend = dynamic_cast<PitchBendBox*> (&window.panel ("pitchBendBox"));
    ASSERT_NE (bend, nullptr);
    auto& box = bend->getBox();
    ASSERT_TRUE (box.isShowing());
    EXPECT_EQ (box.getText(), juce::String::fromUTF8 ("Bend \xc2\xb1") + "12");

    // Two steps down the open list from "±12", then Return: ±14. On a bare X server a list can
    // close by itself as it opens (no window manager keeps the focus where the click went; seen on
    // a loaded machine): then the keys reach no list, nothing changes, and the player's click and
    // keys are made again on a window given the focus again. A list that closed late, or a click
    // that landed on a list still open, may have picked another range: the next attempt starts
    // again from no list and ±12, so it proves the same steps.
    const auto isListOpen = [] { return juce::Component::getCurrentlyModalComponent() != nullptr; };
    for (int attempt = 0; attempt < 3 && harness.processor.getPitchBendRange() != 14; ++attempt)
    {
        if (isListOpen())
        {
            pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
            pumpUntil ([&] { return ! isListOpen(); });
        }
        if (harness.processor.getPitchBendRange() != 12)
        {
            harness.processor.setPitchBendRange (12);
            ASSERT_TRUE (pumpUntil ([&] { return box.getSelectedId() == PitchBendBox::itemFor (12); }));
        }
        ASSERT_TRUE (focusWindowOf (box));
        click (box);
        ASSERT_TRUE (pumpUntil (isListOpen)) << "no list opened";
        pump (50);
        if (! isListOpen())
            continue;
        movePointerAway();
        pressKey (juce::KeyPress (juce::KeyPress::downKey));
        pressKey (juce::KeyPress (juce::KeyPress::downKey));
        pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        pumpUntil ([&] { return harness.processor.getPitchBendRange() != 12 || ! isListOpen(); });
        pump (30);
    }
    EXPECT_TRUE (pumpUntil ([&] { return harness.processor.getPitchBendRange() == 14; }))
        << "range " << harness.processor.getPitchBendRange();
    EXPECT_EQ (box.getSelectedId(), PitchBendBox::itemFor (14));

    // A program with its own range, then the host restoring a project at the octave.
    auto narrow = FactoryPresets::createFactoryProgram (2);
    narrow.pitchBendRange = 2;
    ProcessorHarness::appendProgram (harness.processor, narrow);
    harness.processor.setCurrentProgram (harness.processor.getNumPrograms() - 1);
    EXPECT_TRUE (pumpUntil ([&] { return box.getSelectedId() == PitchBendBox::itemFor (2); }));

    ProcessorHarness other;
    juce::MemoryBlock atTheOctave;
    other.processor.getStateInformation (atTheOctave);
    harness.processor.setStateInformation (atTheOctave.getData(), (int) atTheOctave.getSize());
    EXPECT_TRUE (pumpUntil ([&] { return box.getSelectedId() == PitchBendBox::itemFor (12); }));
}
