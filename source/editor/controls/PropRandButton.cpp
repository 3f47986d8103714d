/*
 * Sets a button's label and its colours for both toggle states; size, callback and toggling stay
 * with the caller.
 */
#include "editor/controls/PropRandButton.h"

void makePropRandButton (juce::TextButton& button)
{
    button.setButtonText ("Rand");
    // Off is pale text on a clear ground, on is white text on orange.
    button.setColour (juce::TextButton::textColourOffId, myRandButtonTextColourx);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    // LookAndFeel_V4 outlines text buttons in this colour.
    button.setColour (juce::ComboBox::outlineColourId, randOutlineColorx);
}
