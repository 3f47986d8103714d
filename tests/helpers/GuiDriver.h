#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// Drives real components in real windows as a user would: clicks arrive through the window's peer
// (so the mouse source, hit testing and modal blocking all take part), and the message loop is run
// by hand so that asynchronous dialogs, change messages and callbacks happen.
namespace GuiDriver
{
// Runs the message loop for `milliseconds`.
void pump (int milliseconds = 30);

// Runs the message loop until `condition` holds or `timeoutMilliseconds` pass; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);

// A left click at `position` (the target's own coordinates, its centre by default) with `modifiers`
// held. Shift and the like also go into ModifierKeys::currentModifiers, as the X event handler does.
void click (juce::Component& target, juce::ModifierKeys modifiers = {}, std::optional<juce::Point<int>> position = {});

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
