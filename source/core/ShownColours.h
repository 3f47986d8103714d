#pragma once

#include <juce_graphics/juce_graphics.h>

// What an instance's open editor shows, so that the state can store it. The editor lends itself to
// its processor while it is open: the processor knows no editor type, as the editor is built above
// it. Message thread only.
struct ShownColours
{
    virtual ~ShownColours() = default;
    virtual juce::Colour getShownMainColour() const = 0;
    virtual juce::Colour getShownTint() const = 0;
};
