#include "editor/controls/ChoiceBox.h"

std::unique_ptr<ControlAttachment> ChoiceBox::attachTo (juce::AudioProcessorValueTreeState& state,
                                                        const juce::String& parameterId)
{
    return makeAttachment<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, parameterId, *this);
}

void ChoiceBox::mouseDown (const juce::MouseEvent& e)
{
    // JUCE's box ignores a right press, so nothing of its own is lost to the menu.
    if (e.mods.isPopupMenu() && onMenuRequested != nullptr)
        onMenuRequested();
    else
        juce::ComboBox::mouseDown (e);
}

void ChoiceBox::showPopup()
{
    // The list as JUCE's box shows it: the current choice ticked, the box's look's options.
    auto menu = *getRootMenu();
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (auto& item = items.getItem(); item.itemID != 0)
            item.isTicked = item.itemID == getSelectedId();

    juce::Label* text = nullptr;
    for (auto* child : getChildren())
        if (text == nullptr)
            text = dynamic_cast<juce::Label*> (child);
    if (text == nullptr)
    {
        juce::ComboBox::showPopup();
        return;
    }

    auto& look = getLookAndFeel();
    menu.setLookAndFeel (&look);
    menu.showMenuAsync (look.getOptionsForComboBoxPopupMenu (*this, *text),
                        [safeThis = juce::Component::SafePointer<ChoiceBox> (this)] (int result) {
                            if (safeThis == nullptr)
                                return;
                            const auto secondPress = result == 0 && safeThis->wasClosedByASecondPressOnTheBox();
                            safeThis->hidePopup();
                            if (result != 0)
                                safeThis->setSelectedId (result);
                            else if (secondPress && safeThis->onResetRequested != nullptr)
                                safeThis->onResetRequested();
                        });
}

bool ChoiceBox::wasClosedByASecondPressOnTheBox() const
{
    // The press that closed the list was the second of a double-click and landed on the box; a
    // list that closed by itself, or by Escape, leaves the mouse's last press the one that opened it.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    return mouse.getNumberOfMultipleClicks() >= 2
        && getScreenBounds().toFloat().contains (mouse.getLastMouseDownPosition());
}
