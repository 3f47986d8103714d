#include "editor/windows/PresetDialogs.h"

namespace PresetDialogs
{
namespace
{
constexpr int okResult = 1;
// Zero is also the result JUCE reports for a modal component that is cancelled or deleted, so both
// endings share one path.
constexpr int cancelResult = 0;

void colour (juce::AlertWindow& window, const juce::String& message)
{
    window.setColour (juce::AlertWindow::backgroundColourId, juce::Colours::black);
    window.setColour (juce::AlertWindow::textColourId, juce::Colours::orange);
    window.setDescription (message); // what a screen reader reads out, and what tests look for
}

std::unique_ptr<juce::AlertWindow> makeWindow (const juce::String& title, const juce::String& message,
                                               juce::MessageBoxIconType icon)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, icon);
    colour (*window, message);
    return window;
}

// A dialog that asks for a name or a value, whose field has the keyboard from the start.
//
// Under a window manager the dialog's window is shown, and given the X focus, some time after it
// is opened; until then JUCE cannot focus anything in it, and once the focus arrives JUCE gives it
// to the first component in the focus order, which for an alert window would be its "OK" button.
// So the field comes first in that order. Keys typed before the window has the focus go to the
// window that still has it, which hands them on to this dialog, the modal one in front: those are
// typed into the field too, so a quick player loses nothing.
class NameWindow : public juce::AlertWindow
{
public:
    NameWindow (const juce::String& title, const juce::String& message, const juce::String& fieldName,
                const juce::String& initialText)
        : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon)
    {
        colour (*this, message);
        addTextEditor (fieldName, initialText);
        field = getTextEditor (fieldName);
        field->setExplicitFocusOrder (1); // the buttons have 1 too, but lie below it
        field->selectAll();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (juce::AlertWindow::keyPressed (key))
            return true;

        // A key from inside this window went where the player sent it (Tab moves the focus).
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (field == nullptr || (focused != nullptr && isParentOf (focused)) || key.isKeyCode (juce::KeyPress::tabKey))
            return false;

        // What is typed here already replaces the suggested text; the focus arriving later must
        // not select it all again, or the next key would wipe it out.
        field->setSelectAllWhenFocused (false);
        return field->keyPressed (key);
    }

private:
    juce::Component::SafePointer<juce::TextEditor> field;
};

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
    std::unique_ptr<juce::AlertWindow> window = std::make_unique<NameWindow> (title, message, editorName, initialText);
    window->addButton ("OK", okResult, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

    // The modal manager runs the callback before it deletes the window, so the text is still there.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window.get());

    auto* launched = launch (std::move (window), [safeWindow, editorName, onOk = std::move (onOk)] (int result) {
        if (result == cancelResult || onOk == nullptr || safeWindow == nullptr)
            return;

        onOk (safeWindow->getTextEditorContents (editorName));
    });

    // Where the window is on the screen and focused at once (no window manager), this is when the
    // field takes the keyboard; elsewhere it takes it when the window gets the focus.
    if (auto* field = launched->getTextEditor (editorName))
        field->grabKeyboardFocus();
    return launched;
}

juce::AlertWindow* confirm (const juce::String& title, const juce::String& message, std::function<void()> onYes)
{
    auto window = makeWindow (title, message, juce::MessageBoxIconType::WarningIcon);
    window->addButton ("Yes", okResult, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

    return launch (std::move (window), [onYes = std::move (onYes)] (int result) {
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
