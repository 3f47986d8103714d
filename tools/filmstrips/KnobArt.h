#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The artwork of the editor's three knob filmstrips.
namespace KnobArt
{
constexpr int numFrames = 31;

struct Strip
{
    juce::String fileName;
    juce::Image image; // frame size × (frame size × numFrames), frame 0 at the top
};

// The green-pointer knob with a tick ring (38 px), the orange ring knob (32 px) and the cyan
// pointer knob (32 px), in that order; then the same three with twice the pixels a side ("_2x"),
// for screens that show the editor at twice its size.
std::vector<Strip> drawAllStrips();
} // namespace KnobArt
