#pragma once

#include "editor/lookandfeel/ChoiceBoxLookAndFeel.h"

// Combo arrow and combo text of the preset strip.
inline const juce::Colour myComboBoxColour { 0xFFD3D3D3 };

// The preset selector of the preset strip and the effect-mix slider.
class MyLookAndFeel : public ChoiceBoxLookAndFeel
{
public:
    MyLookAndFeel() : ChoiceBoxLookAndFeel (myComboBoxColour) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyLookAndFeel)
};
