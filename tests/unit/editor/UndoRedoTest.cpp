// Labels: gui
#include "core/EditHistory.h"
#include "editor/controls/SliderGroup.h"
#include "editor/panels/ControlPanel2.h"
#include "editor/panels/LFOGui.h"
#include "editor/panels/PitchBendBox.h"
#include "editor/panels/effects/EffectPanel.h"
#include "editor/panels/effects/EffectPanelBase.h"
#include "editor/views/ADSRGui.h"
#include "editor/views/EffectGraphGeometry.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/GuiDriver.h"
#include "helpers/PresetUiFixture.h"
#include "helpers/ProcessorHarness.h"
#include "parameters/ParameterWrites.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The player's edits undo and redo from the editor's keys and buttons: every parameter comes back
// to exactly what it was, host automation is neither recorded nor lost, and the history is bounded,
// outlives the editor and ends with a project load.
namespace
{
using Values = std::vector<float>;

// Every parameter's value in its own units, as the audio thread reads it, then the sound's two
// settings that are not parameters: the current program's number and the pitch-bend range.
Values plainValues (QuorlSynthAudioProcessor& processor)
{
    // differing() relies on this order: entry i is parameter i, then comes the program number and
    // last the pitch-bend range. Add a new setting at the end here and name it there as well.
    Values values;
    // The cast result is used unchecked, so each parameter of the processor has to be a
    // RangedAudioParameter whose ID the value tree state knows.
    for (auto* parameter : processor.getParameters())
        values.push_back (processor.getValueTreeState().getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID)->load());
    values.push_back ((float) processor.getCurrentProgram());
    values.push_back ((float) processor.getPitchBendRange());
    return values;
}

// The IDs of the parameters whose values differ, for a readable failure.
juce::StringArray differing (QuorlSynthAudioProcessor& processor, const Values& a, const Values& b)
{
    juce::StringArray ids;
    const auto& parameters = processor.getParameters();
    // The loop runs to the size of a, so b must be at least as long; two results of plainValues()
    // from the same processor are. The comparison is exact, with no tolerance, since undo promises
    // the same value and not a near one.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            ids.add ((int) i < parameters.size() ? dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i])->paramID
                                                 : juce::String ((int) i == parameters.size() ? "current program" : "pitch-bend range"));
    return ids;
}

// JUCE's commandModifier is Cmd on macOS and Ctrl elsewhere, so these presses follow the
// platform's own shortcuts.
const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress redoKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress redoKeyY ('y', juce::ModifierKeys::commandModifier, 0);

// Gives each test a new processor with an empty history, a factory bank to choose programs from
// and an open editor. The helpers work through the real components where they can, so that a test
// covers the path from mouse or key to parameter and not just the history behind it.
struct UndoRedo : public ::testing::Test
{
    // A fatal failure here, in openEditor() too, makes GoogleTest skip the test body, so the
    // bodies may use window unchecked at their start.
    void SetUp() override
    {
        ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
        openEditor();
    }

    // Also called a second time within a test, after window.reset(). Without that reset the
    // assignment would build the new editor while the old one still existed.
    void openEditor()
    {
        window = std::make_unique<EditorTestWindow> (harness.processor);
        ASSERT_TRUE (window->isOpen());
        GuiDriver::pump (30);
    }

    QuorlSynthAudioProcessor& processor() { return harness.processor; }
    Values values() { return plainValues (processor()); }
    // The pointer from getParameter() is dereferenced at once, so the ID must be that of an
    // existing parameter.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor().getValueTreeState().getParameter (id); }
    juce::Component& editor() { return window->get(); }
    MainWindow& effectWindow() { return *dynamic_cast<ControlPanel2&> (window->panel ("effectMixStrip")).getEffectWindow(); }
    SliderGroup& group (const char* id) { return dynamic_cast<SliderGroup&> (window->panel (id)); }

    // The target matters: the tests send the same keys to the editor and to the Effect Network
    // window. The pump afterwards gives the message loop time to act on the press before values
    // are read.
    void key (const juce::Component& target, const juce::KeyPress& press)
    {
        GuiDriver::pressKey (press, &target);
        GuiDriver::pump (20);
    }

    void showEffectWindow()
    {
        effectWindow().setVisible (true);
        GuiDriver::pump (50);
    }

    // Works out where a node's box is now, from the raw position parameters and the current window
    // scale. Ask again after a move, an undo or a change of scale, as an earlier result does not
    // follow.
    effectData box (int node)
    {
        return EffectGraphGeometry::boxFor (harness.raw (RoutingParameters::nodeXId (node)),
                                            harness.raw (RoutingParameters::nodeYId (node)),
                                            window->get().getContext().getEffectWindowScale());
    }

    // Presses at the start, moves in quarters and releases at the end. Multiplying before dividing
    // makes the fourth move land exactly on the target: an offset of (30, 25) gives (7, 6), (15,
    // 12), (22, 18) and (30, 25).
    void dragInEffectWindow (juce::Point<int> from, juce::Point<int> to)
    {
        auto& w = effectWindow();
        const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        GuiDriver::mouse (w, from, held);
        for (int step = 1; step <= 4; ++step)
            GuiDriver::mouse (w, from + (to - from) * step / 4, held);
        GuiDriver::release (w, to);
        GuiDriver::pump (20);
    }

    // clang-format off
    juce::ComboBox& firstBoundChoiceBox()
    {
        // Boxes with no bound parameter are passed over, because a choice in one of them need not
        // change anything that values() reads.
        for (auto* c : GuiDriver::findAll (effectWindow().getEffectPanel(), [this] (juce::Component& candidate)
                                           { return dynamic_cast<juce::ComboBox*> (&candidate) != nullptr
                                                    && window->get().getContext().getParameterBoundTo (candidate) != nullptr; }))
            return *dynamic_cast<juce::ComboBox*> (c);
        // The function returns a reference, so it cannot use an ASSERT, which returns nothing.
        // GoogleTest reports the exception as a failure of the running test.
        throw std::runtime_error ("no choice box bound to a parameter");
    }
    // clang-format on

    juce::Button& topBarButton (const char* id) { return dynamic_cast<juce::Button&> (window->panel (id)); }

    // A folder holding the factory bank, so that the processor has programs to choose.
    struct FactoryBankFolder : ScopedStoreFolder
    {
        // The base class is built first, so folder is ready when the bank is written into it.
        FactoryBankFolder() { FactoryPresets::writeFactoryBank (folder); }
    };

    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    // Members are built from top to bottom and destroyed in reverse. JUCE is therefore up before
    // the processor and the editor exist, the bank is written before the processor is created, and
    // the editor window goes before the processor it shows.
    juce::ScopedJuceInitialiser_GUI gui;
    FactoryBankFolder store;
    ProcessorHarness harness;
    std::unique_ptr<EditorTestWindow> window;
};
} // namespace

// The cases share one processor and run in order. Each ends on a redo, so the next one starts from
// the sound its predecessor left, with a longer history; hence the step count is compared with the
// count just before the edit.
TEST_F (UndoRedo, EachPlayerEditUndoesToExactlyTheValuesBeforeAndRedoesToThoseAfter)
{
    struct Case
    {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] {
        { "drag of oscillator 1's attack knob", [&] { window->dragUp (group ("ampEnvelope1").getKnob (0), 40); } },
        { "Shift-drag of a linked knob (both rows move)",
          [&] { window->dragUp (group ("ampEnvelope1").getKnob (1), 30, juce::ModifierKeys (juce::ModifierKeys::shiftModifier)); } },
        { "drag in the envelope view",
          [&] {
              // The handle's x is relative to its drawing, so the drawing's own x is added to
              // reach the view's coordinates. The fourth move is at (12, -20) from the handle, the
              // same point as the release, so letting go adds no further movement.
              auto& view = dynamic_cast<ADSRGui&> (window->panel ("ampEnvelopeView"));
              const auto& curve = view.getDrawing (0);
              const juce::Point<int> handle { curve.getX() + curve.getHandle (ADSRDrawGui::attackHandle).x, view.getHeight() / 2 };
              window->press (view, handle);
              for (int step = 1; step <= 4; ++step)
                  window->drag (view, handle + juce::Point<int> (3 * step, -5 * step));
              window->release (view, handle + juce::Point<int> (12, -20));
          } },
        { "LFO sync switch clicked",
          [&] {
              // An ASSERT in a lambda leaves the lambda and not the test. If no LFO panel shows,
              // the loop below goes on to its own check that the edit changed something.
              const auto shown = GuiDriver::findAll (editor(), [] (juce::Component& c) { return dynamic_cast<LFOGui*> (&c) != nullptr && c.isShowing(); });
              ASSERT_FALSE (shown.empty());
              GuiDriver::click (dynamic_cast<LFOGui*> (shown.front())->getSyncButton());
          } },
        { "\"Randomize\"", [&] { GuiDriver::click (*GuiDriver::findTextButton (editor(), "Randomize")); } },
        { "choice made in an effect panel's choice box",
          [&] {
              showEffectWindow();
              // Stepping to the next item with a wrap picks a different one whenever the box has
              // at least two: of three items, index 2 goes to 0. The synchronous notification runs
              // the box's listeners before the edit returns.
              auto& box = firstBoundChoiceBox();
              box.setSelectedItemIndex ((box.getSelectedItemIndex() + 1) % box.getNumItems(), juce::sendNotificationSync);
          } },
        { "\"Rand\" of the Chorus panel",
          [&] {
              showEffectWindow();
              GuiDriver::click (effectWindow().getEffectPanel().getPanelForNode (EffectNode::chorus)->randButton);
          } },
        { "program chosen in the strip",
          [&] {
              auto* selector = GuiDriver::findFirst<juce::ComboBox> (window->panel ("presetControlPanel"));
              selector->setSelectedId (7, juce::sendNotificationSync);
          } },
        { "program chosen from the host's list", [&] { processor().setCurrentProgram (12); } },
        { "program with its own pitch-bend range chosen from the host's list",
          [&] {
              // This choice moves two things, the program number and the pitch-bend range, yet
              // must count as one step. The program is appended, so it is the last in the list,
              // and appending it must not record a step of its own.
              auto wide = FactoryPresets::createFactoryProgram (5);
              wide.pitchBendRange = 3;
              ProcessorHarness::appendProgram (processor(), wide);
              processor().setCurrentProgram (processor().getNumPrograms() - 1);
          } },
        { "pitch-bend range chosen in the top bar",
          [&] {
              // The range 7 differs from the 3 carried by the program of the case before, so the
              // choice is a real change.
              auto& bend = dynamic_cast<PitchBendBox&> (window->panel ("pitchBendBox")).getBox();
              bend.setSelectedId (PitchBendBox::itemFor (7), juce::sendNotificationSync);
          } },
        { "connection drawn in the Effect Network window",
          [&] {
              // Node 0 and the last node are left out of the search. The pair is tested for a loop
              // with the target first and the source second, the reverse of the order switchId()
              // takes. The drop point lies 8 pixels inside the target's corner. If no pair
              // qualifies, nothing is dragged and the check for a changed value fails.
              showEffectWindow();
              // The first two effects the program left apart that may be joined without a loop.
              for (int from = 1; from < numEffectNodes - 1; ++from)
                  for (int to = 1; to < numEffectNodes - 1; ++to)
                      if (from != to && harness.raw (RoutingParameters::switchId (from, to)) == 0.0f
                          && ! effectWindow().checkmatrixLoops (to, from))
                          return dragInEffectWindow (EffectGraphGeometry::outputSide (box (from)), { box (to).x + 8, box (to).y + 8 });
          } },
        { "box moved in the Effect Network window",
          [&] {
              showEffectWindow();
              // The drag starts at the middle of the box, which moves it, while the case above
              // starts at the output side, which draws a connection.
              const auto from = EffectGraphGeometry::centre (box (EffectNode::delay));
              dragInEffectWindow (from, from + juce::Point<int> (30, 25));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = values();
        const auto stepsBefore = processor().getPlayerEdits().getNumUndoSteps();
        c.edit();
        GuiDriver::pump (30);
        const auto after = values();
        // Without this, an edit that did nothing would let the undo and redo comparisons pass
        // without proving anything.
        ASSERT_NE (after, before) << "the edit changed nothing";
        EXPECT_EQ (processor().getPlayerEdits().getNumUndoSteps(), stepsBefore + 1) << "one edit, one step";

        // The keys go to the editor even for edits made in the Effect Network window, as both
        // share the processor's one history. The second undo shows that a redone step can be taken
        // back again, and leaves something for the other redo key to bring back.
        key (editor(), undoKey);
        EXPECT_EQ (values(), before) << differing (processor(), values(), before).joinIntoString (" ");
        key (editor(), redoKey);
        EXPECT_EQ (values(), after) << differing (processor(), values(), after).joinIntoString (" ");
        key (editor(), undoKey);
        EXPECT_EQ (values(), before);
        key (editor(), redoKeyY);
        EXPECT_EQ (values(), after);
    }
}

TEST_F (UndoRedo, EveryParameterComesBackExactlyAfterAWholeSoundStep)
{
    // Values in a parameter's own units do not always survive the trip to 0..1 and back; undo and
    // redo must still land on exactly the values the audio thread read.
    auto& edits = processor().getPlayerEdits();
    // The fixed seed gives the same values on each run, so a failing round can be repeated.
    juce::Random random (26);
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);
        const auto before = values();
        {
            // Collects the writes below into one step, which is complete once the scope closes.
            // The block must therefore end before undo() is called; a single undo then has to
            // restore the whole sound.
            const PlayerEdits::ScopedStep step (edits);
            for (auto* p : processor().getParameters())
            {
                auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (p);
                ParameterWrites::setPlainValue (ranged, ranged.convertFrom0to1 (random.nextFloat()));
            }
        }
        const auto after = values();
        // Calls the history directly and compares without pumping messages, so undo and redo must
        // have written the values by the time they return.
        ASSERT_TRUE (edits.undo());
        EXPECT_EQ (values(), before) << differing (processor(), values(), before).joinIntoString (" ");
        ASSERT_TRUE (edits.redo());
        EXPECT_EQ (values(), after) << differing (processor(), values(), after).joinIntoString (" ");
    }
}

TEST_F (UndoRedo, ANewEditAfterAnUndoDropsWhatCouldBeRedone)
{
    auto& attack = group ("ampEnvelope1").getKnob (0);
    auto& decay = group ("ampEnvelope1").getKnob (1);

    window->dragUp (attack, 40);
    key (editor(), undoKey);
    // Makes sure there is something to drop; otherwise the canRedo() check after the second drag
    // would hold anyway.
    ASSERT_TRUE (processor().getPlayerEdits().canRedo());

    window->dragUp (decay, 40);
    const auto afterNewEdit = values();
    EXPECT_FALSE (processor().getPlayerEdits().canRedo());
    // Two drags were made, but the first was undone, so the second alone may remain.
    EXPECT_EQ (processor().getPlayerEdits().getNumUndoSteps(), 1u) << "the undone edit is still in the history";
    key (editor(), redoKey);
    EXPECT_EQ (values(), afterNewEdit) << "a redo after a new edit brought back the dropped one";
}

TEST_F (UndoRedo, HostAutomationIsNotRecordedAndAnUndoRestoresThePlayersValuesOnly)
{
    // cutoff refers to "attackEnvAmp", the parameter that knob 0 of "ampEnvelope1" moves, as the
    // check after the first drag confirms. The other two are moved by simulated host automation
    // and must never be touched by an undo.
    auto& cutoff = parameter ("attackEnvAmp");
    auto& automated = parameter ("decayEnvAmp");
    auto& elsewhere = parameter ("CHORUSRATE");

    // Automation alone is no step.
    automated.setValueNotifyingHost (0.3f);
    EXPECT_FALSE (processor().getPlayerEdits().canUndo());

    const auto playersValue = cutoff.getValue();
    window->dragUp (group ("ampEnvelope1").getKnob (0), 40);
    ASSERT_NE (cutoff.getValue(), playersValue);

    // The host moves the edited parameter and another one between the step and its undo.
    cutoff.setValueNotifyingHost (0.9f);
    elsewhere.setValueNotifyingHost (0.8f);
    key (editor(), undoKey);
    // The undo goes back to the value before the player's drag, not to the 0.9 the host wrote over
    // it, and leaves the parameters outside the step at 0.8 and 0.3.
    EXPECT_EQ (cutoff.getValue(), playersValue);
    EXPECT_EQ (elsewhere.getValue(), 0.8f);
    EXPECT_EQ (automated.getValue(), 0.3f);

    // Automation of another parameter in the middle of a drag stays out of the drag's step.
    auto& knob = group ("ampEnvelope1").getKnob (0);
    // The gesture is spelled out here, where dragUp() served above, because the automation has to
    // arrive between two moves of the same held drag.
    const auto centre = knob.getLocalBounds().getCentre();
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    GuiDriver::mouse (knob, centre, held);
    GuiDriver::mouse (knob, centre.translated (0, -15), held);
    automated.setValueNotifyingHost (0.6f);
    GuiDriver::mouse (knob, centre.translated (0, -30), held);
    GuiDriver::release (knob, centre.translated (0, -30));
    GuiDriver::pump (20);
    key (editor(), undoKey);
    // The first undo had already put this parameter back to playersValue, so the second drag
    // started there and its undo must end there.
    EXPECT_EQ (cutoff.getValue(), playersValue);
    EXPECT_EQ (automated.getValue(), 0.6f) << "the undo took back the host's automation";
}

TEST_F (UndoRedo, RoutingUndoGoesThroughTheWholeMatrixChange)
{
    showEffectWindow();
    // Starts with the connection off, and renders so that the audio side has taken that in, which
    // makes the drag below a real change from 0 to 1.
    harness.connect (EffectNode::reverb, EffectNode::chorus, false);
    harness.render (256);
    dragInEffectWindow (EffectGraphGeometry::outputSide (box (EffectNode::reverb)),
                        { box (EffectNode::chorus).x + 8, box (EffectNode::chorus).y + 8 });
    ASSERT_EQ (harness.raw (RoutingParameters::switchId (EffectNode::reverb, EffectNode::chorus)), 1.0f);
    // The matrix is read after rendering a block, so the check covers what the audio side uses and
    // not just the switch parameter.
    harness.render (256);
    ASSERT_EQ (harness.effectMatrix()[EffectNode::reverb][EffectNode::chorus], 1);

    // Every switch an undo or redo writes must be written while the routing change is open, so
    // the audio thread keeps the old matrix until the new one is whole.
    struct SwitchWatcher : juce::AudioProcessorParameter::Listener
    {
        explicit SwitchWatcher (QuorlSynthAudioProcessor& p) : processor (p) {}
        void parameterValueChanged (int, float) override
        {
            // Called for each value change of a watched switch, at the moment of the write, which
            // is when the state of the routing change has to be looked at. Checking after the undo
            // would be too late to see it open.
            ++writes;
            if (! ProcessorHarness::isRoutingChangeOpen (processor))
                ++writesOutsideAChange;
        }
        void parameterGestureChanged (int, bool) override {}

        QuorlSynthAudioProcessor& processor;
        int writes = 0, writesOutsideAChange = 0;
    } watcher (processor());

    std::vector<juce::RangedAudioParameter*> switches;
    // Watches the switch of each source and target pair, since an undo may write switches other
    // than the one that was drawn.
    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
            switches.push_back (&parameter (RoutingParameters::switchId (s, d)));
    for (auto* p : switches)
        p->addListener (&watcher);

    // The undo must leave the connection at 0 and the redo bring it back to 1. The keys go to the
    // Effect Network window this time, so its own handling of them is covered too. Use EXPECT and
    // not ASSERT while the listener is attached: an early return would leave the parameters
    // pointing at a destroyed watcher.
    for (const auto& [keyPress, connected] : { std::pair { undoKey, 0 }, std::pair { redoKey, 1 } })
    {
        key (effectWindow(), keyPress);
        EXPECT_EQ (harness.raw (RoutingParameters::switchId (EffectNode::reverb, EffectNode::chorus)), (float) connected);
        harness.render (256);
        EXPECT_EQ (harness.effectMatrix()[EffectNode::reverb][EffectNode::chorus], connected);
    }

    for (auto* p : switches)
        p->removeListener (&watcher);
    // If no switch had been written at all, the count of writes outside a change would be 0 too
    // and mean nothing.
    EXPECT_GT (watcher.writes, 0);
    EXPECT_EQ (watcher.writesOutsideAChange, 0);
}

TEST_F (UndoRedo, ButtonsAreGreyedWithNothingToUndoOrRedoAndClickUndoAndRedo)
{
    auto& undoButton = topBarButton ("undoButton");
    auto& redoButton = topBarButton ("redoButton");
    // A new fixture has no history, so both buttons start disabled; the steps below then take them
    // through each state.
    EXPECT_FALSE (undoButton.isEnabled());
    EXPECT_FALSE (redoButton.isEnabled());

    const auto before = values();
    GuiDriver::click (*GuiDriver::findTextButton (editor(), "Randomize"));
    GuiDriver::pump (20);
    const auto after = values();
    EXPECT_TRUE (undoButton.isEnabled());
    EXPECT_FALSE (redoButton.isEnabled());

    GuiDriver::click (undoButton);
    GuiDriver::pump (20);
    EXPECT_EQ (values(), before);
    EXPECT_FALSE (undoButton.isEnabled());
    EXPECT_TRUE (redoButton.isEnabled());

    GuiDriver::click (redoButton);
    GuiDriver::pump (20);
    EXPECT_EQ (values(), after);

    // The buttons sit in the top bar beside each other, clear of the title's text and the colour button.
    const auto& colourButton = window->panel ("selectColourButton");
    // The bounds are relative to each component's parent, so these comparisons hold only while the
    // components share one parent.
    EXPECT_FALSE (undoButton.getBounds().intersects (redoButton.getBounds()));
    EXPECT_FALSE (redoButton.getBounds().intersects (colourButton.getBounds()));
    EXPECT_FALSE (undoButton.getBounds().intersects (window->panel ("titleLabel").getBounds()));
    // An empty rectangle intersects nothing, so a button of no width would pass the overlap checks
    // above.
    EXPECT_GT (undoButton.getWidth(), 0);
}

TEST_F (UndoRedo, HistoryOutlivesTheEditorAndEndsWithAProjectLoad)
{
    const auto before = values();
    GuiDriver::click (*GuiDriver::findTextButton (editor(), "Randomize"));
    GuiDriver::pump (20);
    const auto randomized = values();

    // The history belongs to the processor, so closing the editor must not lose it, and the new
    // editor's button has to show it from the start.
    window.reset();
    openEditor();
    EXPECT_TRUE (topBarButton ("undoButton").isEnabled());
    key (editor(), undoKey);
    EXPECT_EQ (values(), before) << differing (processor(), values(), before).joinIntoString (" ");
    key (editor(), redoKey);
    EXPECT_EQ (values(), randomized) << differing (processor(), values(), randomized).joinIntoString (" ");

    // Loads back the very state just saved. The sound need not change, yet the history must end,
    // and because the redo left a step to undo, an empty history here can only come from the load.
    juce::MemoryBlock project;
    processor().getStateInformation (project);
    processor().setStateInformation (project.getData(), (int) project.getSize());
    GuiDriver::pump (20);
    const auto restored = values();
    EXPECT_FALSE (processor().getPlayerEdits().canUndo());
    EXPECT_FALSE (topBarButton ("undoButton").isEnabled());
    key (editor(), undoKey);
    EXPECT_EQ (values(), restored) << "an undo reached past the project load";
}

TEST_F (UndoRedo, TheHistoryStaysWithinItsBoundsAfterTenThousandEdits)
{
    auto& edits = processor().getPlayerEdits();
    // The expectations below are written in terms of these limits, so they keep working if the
    // limits change, as long as at least 100 steps are allowed.
    const auto limits = edits.getLimits();
    ASSERT_GE (limits.maxSteps, 100u);

    // Ten thousand small edits, as many knob clicks would make.
    auto& a = parameter ("attackEnvAmp");
    auto& b = parameter ("decayEnvAmp");
    std::vector<float> attackHistory;
    for (int i = 0; i < 10000; ++i)
    {
        // Even edits go to the attack and odd ones to the decay, so that neighbouring edits touch
        // different parameters. The value runs from 0 to 1 in steps of 1/96, and is mirrored if
        // the parameter already holds it: a 0 over a 0 becomes 1.
        auto& p = i % 2 == 0 ? a : b;
        const auto value = (float) (i % 97) / 96.0f;
        // Recorded for each edit, also those of the other parameter, so that attackHistory[i] is
        // the attack's value just before edit i.
        attackHistory.push_back (a.getValue());
        ParameterWrites::setPlainValue (p, p.convertFrom0to1 (value == p.getValue() ? 1.0f - value : value));
    }
    EXPECT_EQ (edits.getNumUndoSteps(), limits.maxSteps);
    EXPECT_LE (edits.getBytesUsed(), limits.maxBytes);

    // The oldest steps went, the newest undo in order.
    for (size_t i = 0; i < limits.maxSteps; ++i)
        ASSERT_TRUE (edits.undo());
    EXPECT_FALSE (edits.undo());
    // With 250 steps kept, the undone edits are 9750 to 9999, which leaves the attack as it was
    // just before edit 9750.
    EXPECT_EQ (a.getValue(), attackHistory[10000 - limits.maxSteps]);
}

// The number a player is promised: the last 250 edits can be undone, no more and no fewer.
TEST_F (UndoRedo, ThePlayerCanUndoExactlyTheLast250Edits)
{
    auto& attack = parameter ("attackEnvAmp");
    std::vector<float> before;
    // Ten edits more than the promised 250, so that the oldest ones have to drop out.
    for (int i = 0; i < 260; ++i)
    {
        before.push_back (attack.getValue());
        const auto value = attack.getValue() < 0.5f ? 0.8f : 0.2f; // every edit a change
        ParameterWrites::setPlainValue (attack, attack.convertFrom0to1 (value));
    }

    int undone = 0;
    // The bound of 1000 ends the loop even if undo() kept reporting success.
    while (processor().getPlayerEdits().undo() && undone < 1000)
        ++undone;

    EXPECT_EQ (undone, 250);
    // Edits 10 to 259 are the 250 that were undone, so the value is the one noted before edit 10.
    EXPECT_EQ (attack.getValue(), before[260 - 250]) << "the undos did not go back 250 edits";
}

TEST (EditHistory, TenThousandStepsOfAnySizeStayWithinBothLimits)
{
    // A knob turn, a "Randomize" of the synth's knobs, and a program that changes every parameter.
    for (const size_t changesPerStep : { 1u, 73u, 478u })
    {
        SCOPED_TRACE (changesPerStep);
        EditHistory history;
        const auto& limits = history.getLimits();
        // Each step repeats one change as often as the case asks, with i as its index, so a step
        // can later be recognised by its number.
        for (int i = 0; i < 10000; ++i)
            history.push (EditHistory::Step (changesPerStep, { i, 0.0f, 1.0f }));

        EXPECT_LE (history.getNumUndoSteps(), limits.maxSteps);
        EXPECT_LE (history.getBytesUsed(), limits.maxBytes);
        // The large steps may run into the byte limit before the step limit, but even then at
        // least 100 must remain.
        EXPECT_GE (history.getNumUndoSteps(), 100u);
        EXPECT_EQ (history.undo()->front().index, 9999) << "the newest step went";
    }
}

TEST (EditHistory, KeepsTheNewestStepEvenWhenItAloneExceedsTheByteCap)
{
    // Allows ten steps and 64 bytes. Two pushes come nowhere near ten steps, so whatever is
    // dropped here goes because of its size.
    EditHistory history ({ 10, 64 });
    // Fifty changes, each with an index and two values, take far more than 64 bytes, yet the
    // player's latest edit has to stay undoable.
    history.push (EditHistory::Step (50, { 1, 0.0f, 1.0f }));
    EXPECT_EQ (history.getNumUndoSteps(), 1u);
    history.push ({ { 2, 0.0f, 0.5f } });
    // The count stays at 1 because the oversized step makes way as soon as a newer one exists. The
    // undo and redo then confirm that the survivor is the step with index 2.
    EXPECT_EQ (history.getNumUndoSteps(), 1u);
    ASSERT_NE (history.undo(), nullptr);
    EXPECT_EQ (history.redo()->front().index, 2);
}
