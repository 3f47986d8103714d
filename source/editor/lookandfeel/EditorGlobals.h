#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours and scale shared by every panel of the editor and the "Effect Network" window. They are
// process-wide on purpose: a second editor of the same process paints with the same colours.
// Message thread only.
extern juce::Colour mycolour;                   // main panel colour
extern juce::Colour mycolourdark;               // panel title bars; follows mycolour
extern juce::Colour mybordercolour;             // panel outlines
extern juce::Colour myFromDrawBackgroundColour; // translucent tint over the display views
extern float globalResizeRatio;                 // editor width / 1150
extern float globalEffectResizeRatio;           // "Effect Network" window width / 1000

inline const juce::Colour myButtonColour { 0x40000000 }; // text buttons: a dark veil over any panel colour
inline const juce::Colour myPopupColour { juce::Colours::black }; // the panels' pop-up menus
constexpr float panelOutlineThickness = 2.0f;           // the rounded outline of the control panels
