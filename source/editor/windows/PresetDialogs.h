#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The name and confirmation dialogs of the preset strip and the bank browser. Every one is
// asynchronous, deletes itself when dismissed and carries its colours itself (black background,
// orange text), so nothing touches the application's default look and feel.
//
// Each function returns the dialog it opened so that its owner can close it when the owner goes
// away; a dialog closed that way ends as if "Cancel" had been pressed.
namespace PresetDialogs
{
// Asks for a name: a text editor called `editorName` holding `initialText`, all selected and with
// the keyboard, "OK" (Return) and "Cancel" (Escape). `onOk` receives the text.
juce::AlertWindow* askForName (const juce::String& title, const juce::String& message,
                               const juce::String& editorName, const juce::String& initialText,
                               std::function<void (const juce::String&)> onOk);

// A warning with the buttons "Yes" (Return) and "Cancel" (Escape); `onYes` runs on "Yes".
juce::AlertWindow* confirm (const juce::String& title, const juce::String& message, std::function<void()> onYes);

// A notice with a single "OK" button.
juce::AlertWindow* tell (const juce::String& title, const juce::String& message);

// Remembers `dialog` in `dialogs`, forgetting the ones already dismissed.
void keep (juce::Array<juce::Component::SafePointer<juce::AlertWindow>>& dialogs, juce::AlertWindow* dialog);

// Closes the dialogs in `dialogs` that are still open, as if "Cancel" had been pressed.
void closeAll (juce::Array<juce::Component::SafePointer<juce::AlertWindow>>& dialogs);
} // namespace PresetDialogs
