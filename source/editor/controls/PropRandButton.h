#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Text and outline colours of the effect panels' "Rand" buttons.
inline const juce::Colour myRandButtonTextColourx { 0xFFFFF2CC };
inline const juce::Colour randOutlineColorx = juce::Colours::magenta.withAlpha ((juce::uint8) 0x4C);

// Styles one effect panel's randomize button.
void makePropRandButton (juce::TextButton& button);
