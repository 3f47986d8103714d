#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A choice box that hears a double-click and leaves its right button to its menu. JUCE's box opens its list at the first press, so the
// second press of a double-click lands while the list is open and only closes it; this box's list
// tells, as it closes, whether the press that closed it was the second of a double-click on the box.
class ChoiceBox : public juce::ComboBox,
                  public BoundControl
{
public:
    using juce::ComboBox::ComboBox;

    juce::Component& getControlComponent() noexcept override { return *this; }
    std::unique_ptr<ControlAttachment> attachTo (juce::AudioProcessorValueTreeState& state,
                                                 const juce::String& parameterId) override;

    void showPopup() override;
    // Also hears the presses on the box's text, which JUCE's box forwards to it.
    void mouseDown (const juce::MouseEvent& e) override;

private:
    bool wasClosedByASecondPressOnTheBox() const;
};
