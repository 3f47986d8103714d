#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/controls/BoundControl.h"
#include "editor/controls/ValuePopup.h"

#include <functional>
#include <memory>

class EditorContext;

// One knob, choice box or switch of the editor tied to its parameter both ways. Made only by
// EditorContext::bindControl, which keeps every binding of an editor in one registry, so what
// acts on "the parameter under this control" finds it there.
//
// Every control also gets the player's shortcuts here, through what it offers as a BoundControl:
// the right button opens a menu named after the parameter with "Enter value…", "Reset to default"
// and MIDI learn, a double-click resets it, and a knob shows its name and value in a small popup
// while the mouse is over it or turns it. Every write goes through the parameter object as one host
// gesture.
class ControlBinding : private juce::MouseListener,
                       private juce::KeyListener,
                       private juce::ChangeListener
{
public:
    using State = juce::AudioProcessorValueTreeState;
    using Forget = std::function<void (const ControlBinding&)>;

    ControlBinding (EditorContext& context, State& state, juce::RangedAudioParameter& parameter, BoundControl& control, Forget forget);
    ~ControlBinding() override;

    juce::Component& getControl() const noexcept { return component; }
    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

    // What the knob's popup says: the parameter's full name and its value with the unit.
    juce::String describeValue() const;

    // The menu's actions, as its items carry them out.
    void showMenu();
    void askForValue();
    void resetToDefault();
    // Applies a typed text; false (and nothing changed) when it names no value.
    bool applyTypedValue (const juce::String& text);
    void startMidiLearn();

    // "CC 21", "Channel Pressure".
    static juce::String nameOfSource (int source);

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showPopup();
    void hidePopupUnlessHeld();
    void followLearning();

    EditorContext& context;
    BoundControl& control;
    juce::Component& component;
    juce::RangedAudioParameter& parameter;
    std::unique_ptr<ControlAttachment> attachment;
    Forget forget;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    ValuePopup popup;
    juce::Component::SafePointer<juce::AlertWindow> valueDialog;
    juce::Component::SafePointer<juce::Component> listenedForKeys; // while learning

    JUCE_DECLARE_NON_COPYABLE (ControlBinding)
};
