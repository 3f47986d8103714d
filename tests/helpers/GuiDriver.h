#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// Drives real components in real windows as a user would: mouse input arrives through the window's
// peer (so the mouse source, hit testing and modal blocking all take part), and the message loop is
// run by hand so that paints, timers, asynchronous dialogs, change messages and callbacks happen.
// Every GUI test goes through these; there is no second copy of the loop or of the mouse.
namespace GuiDriver
{
// Runs the message loop on the calling (message) thread for `milliseconds`.
void pump (int milliseconds = 30);
// Delivers one message that is waiting now, without waiting for any; false when none was.
bool dispatchOneMessage();

// Runs the message loop until `condition` holds or `timeoutMilliseconds` pass; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);

// One mouse event at `at` (the target's own coordinates) through the peer of the window showing
// `target`, with `keys` (buttons and keyboard modifiers) held. The global modifiers are set first,
// as the X event handler does. Events carry times that move on as a hand's do: a few milliseconds
// between moves, and more than the double-click interval before each new press, so two clicks in a
// row are two single clicks.
void mouse (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys);

// Releases every button at `at` and clears the global modifiers.
void release (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {});

// A left click at `position` (the target's own coordinates, its centre by default) with `modifiers`
// held.
void click (const juce::Component& target, juce::ModifierKeys modifiers = {}, std::optional<juce::Point<int>> position = {});

// The pointer comes over `at` of `target` with no button down. Moves the X pointer as well, since
// JUCE compares its hover state with the X pointer's position.
void hover (const juce::Component& target, juce::Point<int> at);

// Gives the window showing `target` the keyboard focus, as a window manager does when a player
// clicks it, and waits until the X server has settled it: a focus change still in flight (from a
// window just hidden, say) makes JUCE believe the application went to the background, and a pop-up
// menu opened meanwhile closes itself at once. True when the window holds the focus.
bool focusWindowOf (const juce::Component& target);

// Moves the X pointer to the far corner of the screen, where no window of a test lies, so that
// pop-up menus (which follow the X pointer) take their keys undisturbed.
void movePointerAway();

// Two left clicks at `position` (the centre by default) close enough in time to be a double click.
void doubleClick (const juce::Component& target, std::optional<juce::Point<int>> position = {});

// One turn of the mouse wheel over the middle of `target`, by `deltaY` (JUCE's units: one notch of
// an X11 wheel is 50 / 256).
void wheel (const juce::Component& target, float deltaY);

// A left-button drag from the middle of `target` straight up by `pixels` in four moves, as a player
// turns a knob.
void dragUp (const juce::Component& target, int pixels, juce::ModifierKeys modifiers = {});

// Every component below `parent` (depth first) for which `match` holds.
std::vector<juce::Component*> findAll (juce::Component& parent, const std::function<bool (juce::Component&)>& match);

juce::TextButton* findTextButton (juce::Component& parent, const juce::String& text);

template <typename ComponentType>
ComponentType* findFirst (juce::Component& parent)
{
    for (auto* c : findAll (parent, [] (juce::Component& candidate) { return dynamic_cast<ComponentType*> (&candidate) != nullptr; }))
        return dynamic_cast<ComponentType*> (c);
    return nullptr;
}

// The modal alert window in front, waiting for it up to a second; null when none comes.
juce::AlertWindow* waitForAlert();

// Answers the alert in front: optionally types `text` into its text editor, then clicks the button
// labelled `buttonText`. Returns false when there is no such alert or button.
bool answerAlert (const juce::String& buttonText, const juce::String& editorName = {}, const juce::String& text = {});

// A key press through the peer of `window`, or of the window in front (the modal one, or the one
// holding the focused component), as the X server delivers it; true when a component used it.
bool pressKey (const juce::KeyPress& key, const juce::Component* window = nullptr);

// Types `text` one key at a time, as `pressKey` does.
void type (const juce::String& text);

// Desktop windows of the given type, e.g. the open "Preset Panel" windows.
template <typename WindowType>
std::vector<WindowType*> desktopWindows()
{
    std::vector<WindowType*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<WindowType*> (desktop.getComponent (i)))
            windows.push_back (window);
    return windows;
}
} // namespace GuiDriver
