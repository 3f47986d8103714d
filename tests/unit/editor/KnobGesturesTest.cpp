// Labels: gui
#include "editor/controls/CustomRoratySlider.h"
#include "editor/controls/KnobSlider.h"
#include "editor/controls/SliderGroup.h"
#include "editor/controls/ValuePopup.h"
#include "editor/panels/ControlPanel2.h"
#include "editor/panels/LFOGui.h"
#include "editor/panels/effects/EffectPanel.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"
#include "parameters/EffectParameters.h"
#include "parameters/TypedValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// What a player does to a knob beyond turning it: double-click to reset, the right-button menu
// ("Enter value…", "Reset to default"), the name-and-value popup, the wheel and the fine drag.
using namespace GuiDriver;

namespace
{

struct KnobGestures : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
        window = std::make_unique<EditorTestWindow> (harness.processor);
        ASSERT_TRUE (window->isOpen());
        pump (30);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump (20);
        window.reset();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *harness.processor.getValueTreeState().getParameter (id); }
    float plain (const juce::String& id) { return harness.processor.getValueTreeState().getRawParameterValue (id)->load(); }
    float defaultOf (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getDefaultValue()); }

    MainWindow& effectWindow() { return *dynamic_cast<ControlPanel2&> (window->panel ("effectMixStrip")).getEffectWindow(); }

    // Oscillator 1's amplifier attack, on the main editor (the "Effect Network" window, which may
    // lie over it, is closed).
    juce::Slider& attackKnob()
    {
        effectWindow().setVisible (false);
        pump (30);
        return dynamic_cast<SliderGroup&> (window->panel ("ampEnvelope1")).getKnob (0);
    }

    // The distortion panel's mode choice on the "Effect Network" window, which is opened for it.
    juce::ComboBox& distortionModeBox()
    {
        effectWindow().setVisible (true);
        auto* distortion = effectWindow().getEffectPanel().getPanelForNode (EffectNode::distortion);
        highlight (*distortion);
        const auto id = EffectParameters::id (EffectParam::distMode);
        for (auto* c : findAll (*distortion, [&] (juce::Component& b) { return dynamic_cast<juce::ComboBox*> (&b) != nullptr && b.getName() == id; }))
            return *static_cast<juce::ComboBox*> (c);
        throw std::runtime_error ("no distortion mode box");
    }

    // The chorus rate knob on the "Effect Network" window, which is opened for it.
    juce::Slider& chorusRateKnob()
    {
        effectWindow().setVisible (true);
        auto* chorus = effectWindow().getEffectPanel().getPanelForNode (EffectNode::chorus);
        highlight (*chorus);
        for (auto* c : findAll (*chorus, [] (juce::Component& k) { return dynamic_cast<CustomRoratySlider*> (&k) != nullptr; }))
            if (static_cast<CustomRoratySlider*> (c)->caption == "Rate")
                return *static_cast<CustomRoratySlider*> (c);
        throw std::runtime_error ("no chorus rate knob");
    }

    static void highlight (juce::Component& panel)
    {
        // A click on a panel's background brings it forward in the network window.
        click (panel, {}, juce::Point<int> { 2, 2 });
        pump (30);
    }

    // The right button on `target`, which opens its menu. A bare X server has no window manager
    // to keep the keyboard focus where the player clicked; when the focus goes astray while a
    // menu opens (seen on a loaded machine, a few runs in twenty), JUCE closes the menu at once,
    // taking that for another application coming to the front. The click is then made again, on
    // a window given the focus again; chooseMenuItem still fails if no menu ever stays open.
    static void rightClick (juce::Component& target)
    {
        for (int attempt = 0; attempt < 3 && ! isMenuOpen(); ++attempt)
        {
            ASSERT_TRUE (focusWindowOf (target)) << "the window never took the focus";
            const auto centre = target.getLocalBounds().getCentre();
            hover (target, centre);
            mouse (target, centre, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
            release (target, centre);
            pump (50);
        }
    }

    // A pop-up menu runs modally, as an alert window does.
    static bool isMenuOpen()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && dynamic_cast<juce::AlertWindow*> (modal) == nullptr;
    }

    // Picks the menu's `item`-th entry (from 1) with the arrow keys and Return, as a player can.
    // The keys go straight to the open menu, with no message handled between them: on a bare X
    // server the menu could otherwise close itself between two keys (see rightClick).
    static void chooseMenuItem (int item)
    {
        ASSERT_TRUE (pumpUntil ([] { return isMenuOpen(); })) << "no menu opened";
        auto* menu = juce::Component::getCurrentlyModalComponent();
        for (int i = 0; i < item; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump (50);
        ASSERT_TRUE (pumpUntil ([] { return ! isMenuOpen(); })) << "the menu stayed open";
        pump (30);
    }

    static juce::Button& buttonLabelled (juce::Component& parent, const juce::String& text)
    {
        for (auto* c : findAll (parent, [&] (juce::Component& b) { return dynamic_cast<juce::Button*> (&b) != nullptr && static_cast<juce::Button&> (b).getButtonText() == text; }))
            return *static_cast<juce::Button*> (c);
        throw std::runtime_error ("no button " + text.toStdString());
    }

    ValuePopup* popupOver (juce::Component& knob)
    {
        for (auto* c : findAll (*knob.getTopLevelComponent(), [] (juce::Component& p) { return dynamic_cast<ValuePopup*> (&p) != nullptr; }))
            if (c->isVisible())
                return static_cast<ValuePopup*> (c);
        return nullptr;
    }

    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    std::unique_ptr<EditorTestWindow> window;
};
} // namespace

TEST_F (KnobGestures, DoubleClickAndTheMenuResetToTheDefault)
{
    struct Case
    {
        const char* what;
        const char* id;
        std::function<juce::Component&()> knob;
        bool byMenu;
    };
    const auto distortionMode = EffectParameters::id (EffectParam::distMode);
    const Case cases[] {
        { "double-click, main editor knob", "attackEnvAmp", [&]() -> juce::Component& { return attackKnob(); }, false },
        { "double-click, effect panel knob", "CHORUSRATE", [&]() -> juce::Component& { return chorusRateKnob(); }, false },
        { "double-click, effect panel choice", distortionMode.toRawUTF8(), [&]() -> juce::Component& { return distortionModeBox(); }, false },
        { "menu, main editor knob", "attackEnvAmp", [&]() -> juce::Component& { return attackKnob(); }, true },
        { "menu, effect panel knob", "CHORUSRATE", [&]() -> juce::Component& { return chorusRateKnob(); }, true },
        { "menu, effect panel choice", distortionMode.toRawUTF8(), [&]() -> juce::Component& { return distortionModeBox(); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& knob = c.knob();
        ASSERT_TRUE (knob.isShowing());
        harness.set (c.id, parameter (c.id).convertFrom0to1 (0.8f));
        pump (30);
        ASSERT_NE (plain (c.id), defaultOf (c.id));

        if (c.byMenu)
        {
            rightClick (knob);
            chooseMenuItem (2);
        }
        else
        {
            ASSERT_TRUE (focusWindowOf (knob));
            doubleClick (knob);
            pump (30);
        }

        EXPECT_FLOAT_EQ (plain (c.id), defaultOf (c.id));
        juce::PopupMenu::dismissAllActiveMenus(); // a list left open by a failed row
        pump (30);
    }
}

TEST_F (KnobGestures, EnterValueTakesWhatTheHostsFieldTakesAndKeepsTheValueOnJunk)
{
    struct Case
    {
        const char* id;
        const char* typed;
        std::optional<float> expected; // nothing: the old value stays
    };
    const Case cases[] {
        { "attackEnvAmp", "0.5 s", 0.5f },
        { "attackEnvAmp", "250 ms", 0.25f },
        { "attackEnvAmp", "1.5", 1.5f },
        { "attackEnvAmp", "1000 s", 5.0f }, // clamped to the top of the range
        { "attackEnvAmp", "fast please", std::nullopt }, // junk: the old value stays
    };

    auto& knob = attackKnob();
    auto& attack = parameter ("attackEnvAmp");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        harness.set (c.id, 1.0f);
        pump (30);

        rightClick (knob);
        chooseMenuItem (1);
        auto* dialog = waitForAlert();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), attack.getName (1024)) << "the dialog names the parameter in full";
        pump (100); // a player's reaction time: the window has settled on the screen
        type (c.typed);
        pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        pump (30);

        EXPECT_NEAR (plain (c.id), c.expected.value_or (1.0f), 1.0e-4f);
    }
}

// Switches: a double-click leaves them at their default, and the right button opens the same menu
// as a knob's instead of flipping them, so a switch can be learnt by a controller too.
TEST_F (KnobGestures, SwitchesResetOnDoubleClickAndLearnAControllerFromTheirMenu)
{
    struct Case
    {
        const char* what;
        std::function<juce::Button&()> button;
    };
    const Case cases[] {
        { "the Monophonic switch",
          [&]() -> juce::Button& {
              effectWindow().setVisible (false);
              return buttonLabelled (window->panel ("presetControlPanel"), "Monophonic");
          } },
        { "an LFO's sync switch",
          [&]() -> juce::Button& {
              effectWindow().setVisible (false);
              for (auto* c : findAll (window->get(), [] (juce::Component& k) { return dynamic_cast<LFOGui*> (&k) != nullptr && k.isShowing(); }))
                  return static_cast<LFOGui*> (c)->getSyncButton();
              throw std::runtime_error ("no LFO shown");
          } },
        { "the reverb panel's No Tail switch",
          [&]() -> juce::Button& {
              effectWindow().setVisible (true);
              auto* reverb = effectWindow().getEffectPanel().getPanelForNode (EffectNode::reverb);
              highlight (*reverb);
              return buttonLabelled (*reverb, "No Tail");
          } },
    };

    auto& map = harness.processor.getControllerMap();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& button = c.button();
        pump (30);
        ASSERT_TRUE (button.isShowing());
        auto* bound = window->get().getContext().getParameterBoundTo (button);
        ASSERT_NE (bound, nullptr);
        auto& switchParameter = *dynamic_cast<juce::RangedAudioParameter*> (bound);
        const auto id = switchParameter.paramID;
        const auto off = switchParameter.getDefaultValue() < 0.5f ? 1.0f : 0.0f; // away from the default

        harness.set (id, switchParameter.convertFrom0to1 (off));
        pump (30);
        doubleClick (button);
        pump (30);
        EXPECT_EQ (switchParameter.getValue(), switchParameter.getDefaultValue()) << "a double-click resets";

        rightClick (button);
        EXPECT_EQ (switchParameter.getValue(), switchParameter.getDefaultValue()) << "the right button does not flip it";
        chooseMenuItem (3); // "MIDI Learn"
        EXPECT_EQ (map.getLearningParameter(), switchParameter.getParameterIndex());

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 22, off > 0.5f ? 127 : 0), 0);
        harness.render (64, midi);
        EXPECT_TRUE (pumpUntil ([&] { return switchParameter.getValue() == off; })) << "the learnt controller flips it";
        EXPECT_EQ (map.getSource (switchParameter.getParameterIndex()), 22);

        rightClick (button);
        chooseMenuItem (4); // "Forget CC 22"
        EXPECT_EQ (map.getSource (switchParameter.getParameterIndex()), -1);
    }
}

// The reader behind the field, without a window: units, bare numbers, choice names, clamping and
// refusals.
TEST (TypedValue, ReadsUnitsNumbersAndNamesAndRefusesJunk)
{
    ProcessorHarness harness;
    auto& state = harness.processor.getValueTreeState();

    struct Case
    {
        const char* id;
        const char* typed;
        std::optional<float> plain; // nothing: refused
    };
    const Case cases[] {
        { "attackEnvAmp", "500 ms", 0.5f },
        { "attackEnvAmp", "0.5", 0.5f },
        { "attackEnvAmp", "+2 s", 2.0f },
        { "attackEnvAmp", "-3", 0.01f }, // below the range: its bottom
        { "attackEnvAmp", "1000 s", 5.0f }, // above it: its top
        { "attackEnvAmp", "", std::nullopt },
        { "attackEnvAmp", "soon", std::nullopt },
        { "DISTCUTOFF", "1.2 kHz", 1200.0f },
        { "DISTCUTOFF", "440 Hz", 440.0f },
        { "DISTCUTOFF", "440", 440.0f },
        { "REVERBINST", "on", 1.0f },
        { "REVERBINST", "off", 0.0f },
        { "REVERBINST", "maybe", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- \"" + c.typed + "\"");
        auto& parameter = *state.getParameter (c.id);
        const auto read = TypedValue::read (parameter, c.typed);
        ASSERT_EQ (read.has_value(), c.plain.has_value());
        if (read.has_value())
        {
            EXPECT_NEAR (parameter.convertFrom0to1 (*read), *c.plain, 1.0e-3f * juce::jmax (1.0f, std::abs (*c.plain)));
        }
    }

    // A choice takes its own names, never a number or another word.
    for (auto* parameter : harness.processor.getParameters())
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
        if (choice == nullptr)
            continue;
        SCOPED_TRACE (choice->paramID);
        const auto last = choice->choices.size() - 1;
        const auto named = TypedValue::read (*choice, choice->choices[last].toLowerCase());
        ASSERT_TRUE (named.has_value());
        EXPECT_EQ (choice->convertFrom0to1 (*named), (float) last);
        EXPECT_FALSE (TypedValue::read (*choice, "no such choice").has_value());
        break;
    }
}

TEST_F (KnobGestures, PopupNamesTheParameterWithItsValueAndNeverCoversTheKnob)
{
    const std::pair<const char*, std::function<juce::Slider&()>> knobs[] {
        { "attackEnvAmp", [&]() -> juce::Slider& { return attackKnob(); } },
        { "CHORUSRATE", [&]() -> juce::Slider& { return chorusRateKnob(); } },
    };

    for (const auto& [id, knobOnScreen] : knobs)
    {
        SCOPED_TRACE (id);
        auto* knob = &knobOnScreen();
        auto& p = parameter (id);
        const auto centre = knob->getLocalBounds().getCentre();

        hover (*knob, centre);
        pump (30);
        if (popupOver (*knob) == nullptr) // a late pointer event of the window just shown took the mouse away
        {
            hover (*knob, centre);
            pump (30);
        }
        auto* popup = popupOver (*knob);
        ASSERT_NE (popup, nullptr) << "no popup while the mouse is over the knob";
        EXPECT_EQ (popup->getText(), p.getName (1024) + " " + p.getCurrentValueAsText());
        EXPECT_TRUE (p.getCurrentValueAsText().containsAnyOf ("0123456789"));

        // While turning, it follows the value and stays clear of the knob.
        const auto before = p.getCurrentValueAsText();
        const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        mouse (*knob, centre, held);
        for (int step = 1; step <= 4; ++step)
            mouse (*knob, centre.translated (0, -10 * step), held);
        popup = popupOver (*knob);
        ASSERT_NE (popup, nullptr) << "no popup while the knob turns";
        EXPECT_NE (p.getCurrentValueAsText(), before);
        EXPECT_EQ (popup->getText(), p.getName (1024) + " " + p.getCurrentValueAsText());
        const auto knobArea = popup->getParentComponent()->getLocalArea (knob, knob->getLocalBounds());
        EXPECT_FALSE (popup->getBounds().intersects (knobArea));
        release (*knob, centre.translated (0, -40));

        // Gone once the mouse leaves.
        hover (*knob->getTopLevelComponent(), { 1, 1 });
        pump (30);
        EXPECT_EQ (popupOver (*knob), nullptr);
    }
}

TEST_F (KnobGestures, TheWheelStepsAndAltDragIsTenTimesFiner)
{
    auto& knob = attackKnob();
    auto& attack = parameter ("attackEnvAmp");

    // One wheel notch: a small step up.
    attack.setValueNotifyingHost (0.5f);
    pump (30);
    wheel (knob, 50.0f / 256.0f);
    pump (30);
    const auto step = attack.getValue() - 0.5f;
    EXPECT_GT (step, 0.001f);
    EXPECT_LT (step, 0.05f);

    // The same 40-pixel drag, plain and with Alt.
    const auto moveBy = [&] (juce::ModifierKeys keys) {
        attack.setValueNotifyingHost (0.5f);
        pump (30);
        dragUp (knob, 40, keys);
        pump (30);
        return attack.getValue() - 0.5f;
    };
    const auto plainMove = moveBy ({});
    const auto fineMove = moveBy (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    ASSERT_GT (plainMove, 0.05f);
    EXPECT_NEAR (fineMove, plainMove / (float) KnobSlider::fineDragFactor, 0.3f * plainMove / (float) KnobSlider::fineDragFactor);

    // The drag after it is a plain one again.
    EXPECT_NEAR (moveBy ({}), plainMove, 1.0e-4f);
}

// MIDI learn from the knob's menu: the next controller that moves takes the knob, which then
// follows it (sound, parameter and knob); the menu forgets it again, and Escape cancels a learn.
TEST_F (KnobGestures, MidiLearnFromTheMenuMapsTheNextControllerAndForgetsIt)
{
    auto& knob = attackKnob();
    auto& attack = parameter ("attackEnvAmp");
    auto& map = harness.processor.getControllerMap();
    const auto send = [&] (int number, int value) {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        harness.render (64, midi);
    };

    rightClick (knob);
    chooseMenuItem (3); // "MIDI Learn"
    EXPECT_EQ (map.getLearningParameter(), attack.getParameterIndex());
    ASSERT_TRUE (pumpUntil ([&] { return popupOver (knob) != nullptr && popupOver (knob)->getText().contains ("move a controller"); }))
        << "a learn in progress shows on the knob";

    const auto undoSteps = harness.processor.getPlayerEdits().getNumUndoSteps();
    send (64, 127); // sustain is never learnt
    send (21, 127);
    ASSERT_TRUE (pumpUntil ([&] { return attack.getValue() == 1.0f; })) << "the learnt controller moved the parameter";
    EXPECT_EQ (harness.processor.getPlayerEdits().getNumUndoSteps(), undoSteps) << "a controller's moves are not the player's edits";
    EXPECT_EQ (map.getSource (attack.getParameterIndex()), 21);
    ASSERT_TRUE (pumpUntil ([&] { return knob.getValue() == knob.getMaximum(); })) << "and the knob";

    send (21, 0);
    EXPECT_FLOAT_EQ (harness.raw ("attackEnvAmp"), attack.convertFrom0to1 (0.0f)) << "the sound follows in the block";
    ASSERT_TRUE (pumpUntil ([&] { return attack.getValue() == 0.0f; }));

    rightClick (knob);
    chooseMenuItem (4); // "Forget CC 21"
    EXPECT_EQ (map.getSource (attack.getParameterIndex()), -1);
    send (21, 127);
    pump (50);
    EXPECT_EQ (attack.getValue(), 0.0f);

    // Escape cancels a learn in progress.
    rightClick (knob);
    chooseMenuItem (3);
    ASSERT_EQ (map.getLearningParameter(), attack.getParameterIndex());
    pump (50);
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey), knob.getTopLevelComponent());
    EXPECT_EQ (map.getLearningParameter(), -1);
}
