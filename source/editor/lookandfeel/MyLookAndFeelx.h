#pragma once

#include "editor/lookandfeel/MyLookAndFeel.h"

// The effect panels' choice boxes and the routing editor's popup menus draw as the preset strip's
// selector does; the names stay for the code that asks for them.
inline const juce::Colour& myComboBoxColourx = myComboBoxColour;
using MyLookAndFeelx = MyLookAndFeel;
