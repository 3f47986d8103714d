#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours and sizes that are the same in every editor. What an editor's player chooses (its main
// colour, tint and scale) is that editor's own: see EditorTheme and EditorContext.
inline const juce::Colour myButtonColour { 0x40000000 }; // text buttons: a dark veil over any panel colour
inline const juce::Colour myPopupColour { juce::Colours::black }; // the panels' pop-up menus
constexpr float panelOutlineThickness = 2.0f; // the rounded outline of the control panels
