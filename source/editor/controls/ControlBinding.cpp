/*
 * Ties one control to one parameter for as long as the binding lives: the constructor attaches
 * them, takes over the control's menu and reset requests and listens to its mouse, and the
 * destructor undoes all of it. Typed values and resets are written to the parameter, not to the
 * control, which follows through its attachment. The popup shows either the value or the MIDI
 * learn prompt. Whether the parameter is learning is known only to the context, so it is asked
 * afresh each time instead of being stored here.
 */
#include "editor/controls/ControlBinding.h"

#include "editor/EditorContext.h"
#include "editor/windows/PresetDialogs.h"
#include "parameters/ParameterWrites.h"
#include "parameters/TypedValue.h"

namespace
{
const juce::String valueEditorName { "value" };
} // namespace

// Members are initialised in the order the class declares them, and `attachment` is made through
// the `control` member, so `control` must stay declared before it.
ControlBinding::ControlBinding (EditorContext& contextToUse, State& state, juce::RangedAudioParameter& parameterToUse,
                                BoundControl& controlToUse, Forget forgetToUse)
    : context (contextToUse), control (controlToUse), component (controlToUse.getControlComponent()),
      parameter (parameterToUse), attachment (control.attachTo (state, parameterToUse.paramID)),
      forget (std::move (forgetToUse))
{
    // Both callbacks hold a bare `this`, so the destructor has to clear them while the control
    // still exists.
    control.onMenuRequested = [this] { showMenu(); };
    control.onResetRequested = [this] { resetToDefault(); };

    // A choice box's own label takes the clicks on its text, so its children are listened to as well.
    component.addMouseListener (this, true);
    context.getMidiMappingChanges().addChangeListener (this);
}

ControlBinding::~ControlBinding()
{
    // Unsubscribing comes first so that ending the learning below cannot bring a change message
    // back to a binding that is being torn down.
    context.getMidiMappingChanges().removeChangeListener (this);
    // Only a learn of this very parameter is cancelled; one started from another control goes on.
    if (context.isLearning (parameter))
        context.cancelMidiLearn();
    // The pointer turns null by itself if the window was destroyed first, and then there is
    // nothing left to unregister from.
    if (listenedForKeys != nullptr)
        listenedForKeys->removeKeyListener (this);
    component.removeMouseListener (this);
    control.onMenuRequested = control.onResetRequested = nullptr;
    popup.hide();
    delete valueDialog.getComponent(); // closing it cancels it: it never writes after this

    // The control stops writing before it leaves the registry.
    attachment.reset();
    // The members still exist at this point, so the registry can use the reference to find its
    // entry, but it must not keep it.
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
    // Wraps a member action for a menu item. Only the lifetime of `alive` counts, its bool is
    // never read: once the binding is gone the weak pointer has expired and `this` is not touched.
    const auto whileBound = [this, bound] (void (ControlBinding::*action)()) {
        return [this, bound, action] {
            if (! bound.expired())
                (this->*action)();
        };
    };

    juce::PopupMenu menu;
    menu.addSectionHeader (parameter.getName (1024));
    menu.addItem (juce::String::fromUTF8 ("Enter value\xe2\x80\xa6"), whileBound (&ControlBinding::askForValue));
    menu.addItem ("Reset to default", whileBound (&ControlBinding::resetToDefault));

    menu.addSeparator();
    if (context.isLearning (parameter))
        menu.addItem ("Cancel MIDI Learn", [this, bound] { if (! bound.expired()) context.cancelMidiLearn(); });
    else
        menu.addItem ("MIDI Learn", whileBound (&ControlBinding::startMidiLearn));

    // A negative source means that no controller is mapped, and the menu then has no Forget item.
    // Zero is a valid source, hence the test for >= 0.
    const auto source = context.getMidiSource (parameter);
    if (source >= 0)
        menu.addItem ("Forget " + nameOfSource (source), [this, bound] { if (! bound.expired()) context.forgetMidiMapping (parameter); });
    menu.addItem ("Save MIDI Mappings as Default", [this, bound] { if (! bound.expired()) context.saveMidiMappingsAsDefault(); });
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&component));
}

void ControlBinding::askForValue()
{
    // At most one dialog is open per binding. The callback's bare `this` is sound because the
    // destructor deletes the dialog too.
    delete valueDialog.getComponent();
    valueDialog = PresetDialogs::askForName (parameter.getName (1024), "Enter a value:", valueEditorName,
                                             parameter.getCurrentValueAsText(),
                                             [this] (const juce::String& text) { applyTypedValue (text); });
}

// The text is read as a normalised value and converted to the parameter's own range before
// writing: on a linear range of 0 to 200, a normalised 0.25 is written as 50.
bool ControlBinding::applyTypedValue (const juce::String& text)
{
    const auto normalised = TypedValue::read (parameter, text);
    if (! normalised.has_value())
        return false;

    return ParameterWrites::setPlainValue (parameter, parameter.convertFrom0to1 (*normalised));
}

void ControlBinding::resetToDefault()
{
    // JUCE gives the default normalised, while setPlainValue takes a value in the parameter's
    // range.
    ParameterWrites::setPlainValue (parameter, parameter.convertFrom0to1 (parameter.getDefaultValue()));
}

juce::String ControlBinding::nameOfSource (int source)
{
    // 120 is the one number not shown as a controller: 21 gives "CC 21", 120 gives "Channel
    // Pressure".
    return source == 120 ? juce::String ("Channel Pressure") : "CC " + juce::String (source);
}

void ControlBinding::startMidiLearn()
{
    context.startMidiLearn (parameter);
}

void ControlBinding::changeListenerCallback (juce::ChangeBroadcaster*) { followLearning(); }

// Can be called repeatedly, from a change message or from showPopup: `listenedForKeys` keeps the
// key listener from being added twice.
void ControlBinding::followLearning()
{
    const auto learning = context.isLearning (parameter);

    // While it learns, the control says so, and Escape in its window cancels.
    auto* window = component.getTopLevelComponent();
    if (learning && listenedForKeys == nullptr && window != nullptr)
    {
        listenedForKeys = window;
        window->addKeyListener (this);
    }
    else if (! learning && listenedForKeys != nullptr)
    {
        // Removed from the window it was added to, which need not be the control's top-level
        // window any more.
        listenedForKeys->removeKeyListener (this);
        listenedForKeys = nullptr;
    }

    // The prompt does not ask showsValuePopup, so choice boxes and switches show it as well.
    if (learning)
        popup.showFor (component, parameter.getName (1024) + ": move a controller (Escape cancels)");
    else
        hidePopupUnlessHeld();
}

bool ControlBinding::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning false passes the key on to other handlers; only an Escape that ends a learn is
    // consumed.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || ! context.isLearning (parameter))
        return false;
    context.cancelMidiLearn();
    return true;
}

//==================================================================================================
void ControlBinding::showPopup()
{
    // While learning, hovering or turning the control must not replace the prompt with the value.
    if (context.isLearning (parameter))
        return followLearning();
    if (control.showsValuePopup() && component.isShowing())
        popup.showFor (component, describeValue());
}

void ControlBinding::hidePopupUnlessHeld()
{
    // A drag may leave the knob's bounds with the button still down, and the popup has to stay
    // until it is released.
    if (! component.isMouseButtonDown() && ! component.isMouseOver() && ! context.isLearning (parameter))
        popup.hide();
}

void ControlBinding::mouseEnter (const juce::MouseEvent&) { showPopup(); }
void ControlBinding::mouseExit (const juce::MouseEvent&) { hidePopupUnlessHeld(); }

void ControlBinding::mouseDown (const juce::MouseEvent& e)
{
    // The right button is the control's to turn into a request for the menu.
    if (! e.mods.isPopupMenu())
        showPopup();
}

// JUCE calls a component's own handler before its listeners, so the knob has already turned when
// the text is refreshed here.
void ControlBinding::mouseDrag (const juce::MouseEvent&) { showPopup(); }

void ControlBinding::mouseUp (const juce::MouseEvent& e)
{
    if (! control.showsValuePopup() || e.mods.isPopupMenu())
        return;

    // The text is brought up to date after the drag, then the popup goes if the button was
    // released outside the control.
    showPopup();
    if (! component.getLocalBounds().contains (e.getPosition()))
        popup.hide();
}

void ControlBinding::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) { showPopup(); }
