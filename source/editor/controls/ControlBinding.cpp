/*
 * Joins one control to one parameter. A JUCE attachment carries the value both ways, while mouse,
 * key and change listeners add the menu, the value popup and the MIDI learn display. Whether a
 * parameter is learning is held by the controller map, not here: the binding hears of changes and
 * followLearning() brings its popup and key listener into line. Context, control and parameter are
 * held by reference and must outlive the binding, whose destructor unhooks itself from them.
 */
#include "editor/controls/ControlBinding.h"

#include "editor/EditorContext.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/KnobSlider.h"
#include "editor/controls/MenuSwitch.h"
#include "editor/windows/PresetDialogs.h"
#include "parameters/ParameterWrites.h"
#include "parameters/TypedValue.h"

namespace
{
const juce::String valueEditorName { "value" };
} // namespace

ControlBinding::ControlBinding (EditorContext& contextToUse, State& state, juce::RangedAudioParameter& parameterToUse,
                                juce::Slider& knob, Forget forgetToUse)
    : context (contextToUse), control (knob), parameter (parameterToUse),
      sliderAttachment (std::make_unique<State::SliderAttachment> (state, parameterToUse.paramID, knob)),
      forget (std::move (forgetToUse)), isKnob (true)
{
    // A KnobSlider asks for its menu through this hook; other sliders get theirs from mouseDown().
    if (auto* menuKnob = dynamic_cast<KnobSlider*> (&knob))
        menuKnob->onMenuRequested = [this] { showMenu(); };
    control.addMouseListener (this, false);

    // The attachment also makes an Alt-click reset the knob; double-click does that here, and Alt
    // is the fine drag's.
    knob.setDoubleClickReturnValue (true, knob.getDoubleClickReturnValue(), {});
    // All listening bindings share this broadcaster, so one mapping change reaches each of them,
    // and followLearning() checks whether its own parameter is concerned.
    context.getMidiMappingChanges().addChangeListener (this);
}

ControlBinding::ControlBinding (EditorContext& contextToUse, State& state, juce::RangedAudioParameter& parameterToUse,
                                juce::ComboBox& box, Forget forgetToUse)
    : context (contextToUse), control (box), parameter (parameterToUse),
      comboBoxAttachment (std::make_unique<State::ComboBoxAttachment> (state, parameterToUse.paramID, box)),
      forget (std::move (forgetToUse))
{
    // The box's own label takes the clicks on its text, so its children are listened to as well.
    control.addMouseListener (this, true);
    context.getMidiMappingChanges().addChangeListener (this);
    // Only a ChoiceBox can report a double-click; a plain combo box still has the reset in its
    // menu.
    if (auto* choice = dynamic_cast<ChoiceBox*> (&box))
        choice->onDoubleClick = [this] { resetToDefault(); };
}

// A button without SwitchHooks gets the value attachment alone: no menu, no double-click reset and
// no sign of MIDI learning.
ControlBinding::ControlBinding (EditorContext& contextToUse, State& state, juce::RangedAudioParameter& parameterToUse,
                                juce::Button& button, Forget forgetToUse)
    : context (contextToUse), control (button), parameter (parameterToUse),
      buttonAttachment (std::make_unique<State::ButtonAttachment> (state, parameterToUse.paramID, button)),
      forget (std::move (forgetToUse))
{
    // A switch that can leave its right button to the menu gets it, and the double-click reset.
    if (auto* hooks = dynamic_cast<SwitchHooks*> (&button))
    {
        hooks->onMenuRequested = [this] { showMenu(); };
        hooks->onDoubleClick = [this] { resetToDefault(); };
        control.addMouseListener (this, false);
        context.getMidiMappingChanges().addChangeListener (this);
    }
}

ControlBinding::~ControlBinding()
{
    // Comes before cancelMidiLearn(), whose change message must not call back into a
    // half-destroyed binding. For a button that never registered, the removal does nothing.
    context.getMidiMappingChanges().removeChangeListener (this);
    // Otherwise learning would go on for a control that can no longer show or cancel it.
    if (context.isLearning (parameter))
        context.cancelMidiLearn();
    if (listenedForKeys != nullptr)
        listenedForKeys->removeKeyListener (this);
    // The control must still exist here, so an owner that holds both as members declares the
    // binding after the control.
    control.removeMouseListener (this);
    if (auto* menuKnob = dynamic_cast<KnobSlider*> (&control))
        menuKnob->onMenuRequested = nullptr;
    // The hooks capture `this`, and the control may live on after the binding, so they are
    // cleared.
    if (auto* hooks = dynamic_cast<SwitchHooks*> (&control))
        hooks->onMenuRequested = hooks->onDoubleClick = nullptr;
    if (auto* choice = dynamic_cast<ChoiceBox*> (&control))
        choice->onDoubleClick = nullptr;
    popup.hide();
    delete valueDialog.getComponent(); // closing it cancels it: it never writes after this

    // The control stops writing before it leaves the registry.
    sliderAttachment.reset();
    comboBoxAttachment.reset();
    buttonAttachment.reset();
    // Runs last, while the members are still intact, because the registry calls getControl() to
    // find the entry to erase.
    if (forget != nullptr)
        forget (*this);
}

//==================================================================================================
juce::String ControlBinding::describeValue() const
{
    return parameter.getName (1024) + " " + parameter.getCurrentValueAsText();
}

void ControlBinding::showMenu()
{
    popup.hide();

    // The menu outlives a click; its items act only while this binding does.
    const std::weak_ptr<bool> bound = alive;
    // Wraps a member function for a menu item. The raw `this` is used only once the weak pointer
    // shows that `alive`, and so the binding, still exists. Menu callbacks and the destructor
    // share the message thread, so nothing can come between check and call. Items that call the
    // context directly repeat the same check by hand.
    const auto whileBound = [this, bound] (void (ControlBinding::*action)())
    {
        return [this, bound, action]
        {
            if (! bound.expired())
                (this->*action)();
        };
    };

    juce::PopupMenu menu;
    menu.addSectionHeader (parameter.getName (1024));
    menu.addItem (juce::String::fromUTF8 ("Enter value\xe2\x80\xa6"), whileBound (&ControlBinding::askForValue));
    menu.addItem ("Reset to default", whileBound (&ControlBinding::resetToDefault));

    menu.addSeparator();
    // Decided when the menu opens; an open menu is not updated if learning starts or ends
    // meanwhile.
    if (context.isLearning (parameter))
        menu.addItem ("Cancel MIDI Learn", [this, bound] { if (! bound.expired()) context.cancelMidiLearn(); });
    else
        menu.addItem ("MIDI Learn", whileBound (&ControlBinding::startMidiLearn));

    const auto source = context.getMidiSource (parameter);
    // Controller 0 is a valid source and -1 means none, hence >= 0.
    if (source >= 0)
        menu.addItem ("Forget " + nameOfSource (source), [this, bound] { if (! bound.expired()) context.forgetMidiMapping (parameter); });
    menu.addItem ("Save MIDI Mappings as Default", [this, bound] { if (! bound.expired()) context.saveMidiMappingsAsDefault(); });
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control));
}

void ControlBinding::askForValue()
{
    // At most one dialog per binding: a second request replaces the open one. If it has already
    // closed, the safe pointer is null and the delete does nothing.
    delete valueDialog.getComponent();
    // The callback can hold a plain `this` because the destructor deletes the dialog. It drops the
    // result of applyTypedValue(), so unreadable text leaves the value alone without a message.
    valueDialog = PresetDialogs::askForName (parameter.getName (1024), "Enter a value:", valueEditorName,
                                             parameter.getCurrentValueAsText(),
                                             [this] (const juce::String& text) { applyTypedValue (text); });
}

bool ControlBinding::applyTypedValue (const juce::String& text)
{
    const auto normalised = TypedValue::read (parameter, text);
    if (! normalised.has_value())
        return false;

    // The typed value arrives normalised, but the write takes the parameter's own units: on a
    // linear range of 0 to 200, 0.25 becomes 50.
    return ParameterWrites::setPlainValue (parameter, parameter.convertFrom0to1 (*normalised));
}

void ControlBinding::resetToDefault()
{
    // getDefaultValue() is normalised too: 0.5 on a linear range of -12 to 12 is written as 0.
    ParameterWrites::setPlainValue (parameter, parameter.convertFrom0to1 (parameter.getDefaultValue()));
}

juce::String ControlBinding::nameOfSource (int source)
{
    // 120 stands just past the controllers 0 to 119. Check for -1 before calling, as showMenu()
    // does, or the name becomes "CC -1".
    return source == 120 ? juce::String ("Channel Pressure") : "CC " + juce::String (source);
}

void ControlBinding::startMidiLearn()
{
    context.startMidiLearn (parameter);
}

void ControlBinding::changeListenerCallback (juce::ChangeBroadcaster*) { followLearning(); }

void ControlBinding::followLearning()
{
    // Can be called repeatedly: the listener is added or removed only when `listenedForKeys`
    // disagrees with the learning state.
    const auto learning = context.isLearning (parameter);

    // While it learns, the control says so, and Escape in its window cancels.
    auto* window = control.getTopLevelComponent();
    if (learning && listenedForKeys == nullptr && window != nullptr)
    {
        // The window is remembered, not looked up again on removal, because the control may have
        // moved to another window by then. If the window is deleted, the pointer turns null and
        // the next call can register afresh.
        listenedForKeys = window;
        window->addKeyListener (this);
    }
    else if (! learning && listenedForKeys != nullptr)
    {
        listenedForKeys->removeKeyListener (this);
        listenedForKeys = nullptr;
    }

    if (learning)
        popup.showFor (control, parameter.getName (1024) + ": move a controller (Escape cancels)");
    else
        hidePopupUnlessHeld();
}

bool ControlBinding::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning false lets other listeners have the key; true on the cancelling Escape keeps it
    // from also acting elsewhere in the window.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || ! context.isLearning (parameter))
        return false;
    context.cancelMidiLearn();
    return true;
}

//==================================================================================================
void ControlBinding::showPopup()
{
    // During learning the prompt takes the popup's place, so hovering or dragging doesn't cover it
    // with the value.
    if (context.isLearning (parameter))
        return followLearning();
    if (isKnob && control.isShowing())
        popup.showFor (control, describeValue());
}

void ControlBinding::hidePopupUnlessHeld()
{
    // A drag that leaves the knob keeps its popup, because the button is still down.
    if (! control.isMouseButtonDown() && ! control.isMouseOver() && ! context.isLearning (parameter))
        popup.hide();
}

void ControlBinding::mouseEnter (const juce::MouseEvent&) { showPopup(); }
void ControlBinding::mouseExit (const juce::MouseEvent&) { hidePopupUnlessHeld(); }

void ControlBinding::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        showPopup();
    else if (dynamic_cast<KnobSlider*> (&control) == nullptr && dynamic_cast<SwitchHooks*> (&control) == nullptr)
        showMenu(); // knob sliders and switches ask for their menus themselves
}

// Each movement builds the text again from the parameter's current value, so the popup follows the
// drag.
void ControlBinding::mouseDrag (const juce::MouseEvent&) { showPopup(); }

void ControlBinding::mouseUp (const juce::MouseEvent& e)
{
    if (! isKnob || e.mods.isPopupMenu())
        return;

    showPopup();
    // Released outside the knob, the popup goes at once; released over it, it stays until the
    // mouse leaves.
    if (! control.getLocalBounds().contains (e.getPosition()))
        popup.hide();
}

void ControlBinding::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) { showPopup(); }
