#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Dark choice boxes with an orange hairline and a light arrow, compact fonts for boxes, their
// menus and slider text boxes. The boxes' own colour settings are not consulted: every choice box
// of the plug-in looks the same on any panel colour the user picks.
class ChoiceBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::Font getPopupMenuFont() override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

protected:
    explicit ChoiceBoxLookAndFeel (juce::Colour arrowColour);

private:
    const juce::Colour arrowColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceBoxLookAndFeel)
};
