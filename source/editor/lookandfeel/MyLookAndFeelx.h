#pragma once

#include "editor/lookandfeel/ChoiceBoxLookAndFeel.h"

// Combo arrow of the "Effect Network" window's choice boxes.
inline const juce::Colour myComboBoxColourx { 0xFFD3D3D3 };

// The effect panels' choice boxes and the routing editor's popup menus.
class MyLookAndFeelx : public ChoiceBoxLookAndFeel
{
public:
    MyLookAndFeelx() : ChoiceBoxLookAndFeel (myComboBoxColourx) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyLookAndFeelx)
};
