/*
 * Each dialog is built as a black and orange alert window, given its buttons and passed to launch,
 * which shows it modally without blocking the caller. The button pressed comes back later as a
 * number, which a small lambda turns into a call to the caller's function or into nothing. The raw
 * pointers returned are valid only until dismissal, so keep and closeAll work on safe pointers,
 * which become null once their window is deleted.
 */
#include "editor/windows/PresetDialogs.h"

namespace PresetDialogs
{
namespace
{
constexpr int okResult = 1;
// Zero is also the result JUCE reports for a modal component that is cancelled or deleted, so both
// endings share one path.
constexpr int cancelResult = 0;

std::unique_ptr<juce::AlertWindow> makeWindow (const juce::String& title, const juce::String& message,
                                               juce::MessageBoxIconType icon)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, icon);
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colours::black);
    window->setColour (juce::AlertWindow::textColourId, juce::Colours::orange);
    window->setDescription (message); // what a screen reader reads out, and what tests look for
    return window;
}

juce::AlertWindow* launch (std::unique_ptr<juce::AlertWindow> window, std::function<void (int)> onResult)
{
    // Ownership passes to the modal manager, which deletes the window on dismissal (the final
    // true). A unique_ptr still holding it would destroy the dialog as launch returns.
    auto* raw = window.release();
    raw->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), true);
    return raw;
}
} // namespace

juce::AlertWindow* askForName (const juce::String& title, const juce::String& message,
                               const juce::String& editorName, const juce::String& initialText,
                               std::function<void (const juce::String&)> onOk)
{
    auto window = makeWindow (title, message, juce::MessageBoxIconType::NoIcon);
    window->addTextEditor (editorName, initialText);
    window->addButton ("OK", okResult, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

    // The modal manager runs the callback before it deletes the window, so the text is still there.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window.get());

    // The name and callback are captured by value because the lambda runs after askForName has
    // returned.
    auto* launched = launch (std::move (window), [safeWindow, editorName, onOk = std::move (onOk)] (int result)
    {
        if (result == cancelResult || onOk == nullptr || safeWindow == nullptr)
            return;

        onOk (safeWindow->getTextEditorContents (editorName));
    });

    // The player types the name straight away, over the suggested text, and presses Return.
    if (auto* field = launched->getTextEditor (editorName))
    {
        // Focus can only be taken by a component on screen, so this follows launch.
        field->grabKeyboardFocus();
        field->selectAll();
    }
    return launched;
}

juce::AlertWindow* confirm (const juce::String& title, const juce::String& message, std::function<void()> onYes)
{
    auto window = makeWindow (title, message, juce::MessageBoxIconType::WarningIcon);
    window->addButton ("Yes", okResult, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

    return launch (std::move (window), [onYes = std::move (onYes)] (int result)
    {
        if (result != cancelResult && onYes != nullptr)
            onYes();
    });
}

juce::AlertWindow* tell (const juce::String& title, const juce::String& message)
{
    auto window = makeWindow (title, message, juce::MessageBoxIconType::InfoIcon);
    window->addButton ("OK", okResult, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    return launch (std::move (window), [] (int) {});
}

void keep (juce::Array<juce::Component::SafePointer<juce::AlertWindow>>& dialogs, juce::AlertWindow* dialog)
{
    // Pruning before adding stops the array growing: with three entries, two of them null, it ends
    // at two.
    dialogs.removeIf ([] (const auto& open) { return open == nullptr; });
    dialogs.add (dialog);
}

// Entries already dismissed are null, and deleting null does nothing.
void closeAll (juce::Array<juce::Component::SafePointer<juce::AlertWindow>>& dialogs)
{
    // Deleting a modal window cancels it: its callback runs later with the result of "Cancel".
    for (auto& dialog : dialogs)
        delete dialog.getComponent();

    dialogs.clear();
}
} // namespace PresetDialogs
