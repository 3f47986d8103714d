#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A choice box that hears a double-click. JUCE's box opens its list at the first press, so the
// second press of a double-click lands while the list is open and only closes it; this box's list
// tells, as it closes, whether the press that closed it was the second of a double-click on the box.
class ChoiceBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    void showPopup() override;

    std::function<void()> onDoubleClick;

private:
    bool wasClosedByASecondPressOnTheBox() const;
};
