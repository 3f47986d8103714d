#pragma once

#include <juce_graphics/juce_graphics.h>

// The on-screen box of one node of the routing graph, in window pixels.
struct effectData
{
    int x = 0, y = 0, width = 50, height = 50;
};

// Where the routing graph draws and hit-tests things. Pure arithmetic on the boxes, kept apart from
// the window so that the numbers players see can be checked without a screen. All products are
// taken in float and truncated, as the boxes are whole pixels.
namespace EffectGraphGeometry
{
constexpr int boxWidth = 70, boxHeight = 40; // at ratio 1
constexpr int hitRadius = 29; // a press this close to a centre or output side hits it
constexpr int labelHitRadius = 20; // a pointer closer than this to a label point grabs it
constexpr int connectionHitDistance = 9; // right-click this close to a connection offers "Delete"
constexpr int labelWidth = 30, labelHeight = 20;
constexpr int raisedLabelOffset = 20;

effectData boxFor (float x, float y, float ratio);

juce::Point<int> centre (const effectData& box);
int middleY (const effectData& box);
juce::Point<int> outputSide (const effectData& box); // middle of the right edge

// Halfway between two centres: the point the mouse picks a connection's label by.
juce::Point<int> labelPoint (const effectData& from, const effectData& to);

struct ConnectionLayout
{
    float angle = 0.0f; // clockwise from "up", from the source centre to the target centre
    juce::Point<int> middle; // where the dot sits and the label hangs from
    int labelOffset = 0; // the label is raised by this much on connections that run right or up-left
    juce::Rectangle<int> labelArea() const { return { middle.x, middle.y - labelOffset, labelWidth, labelHeight }; }
    juce::Rectangle<int> dot() const { return { middle.x - 3, middle.y - 3, 6, 6 }; }
};

ConnectionLayout layoutConnection (const effectData& from, const effectData& to);

// The connection's curve, from just right of the source's output arrow to just left of the target.
juce::Path connectionCurve (const effectData& from, const effectData& to);

// Quiet connections are drawn fainter: level 0.01 at 30 % opacity, 1 fully opaque.
juce::uint8 connectionAlpha (float level);

// Two significant digits, trailing zeros dropped: 0.95, 0.5, 1, 0.12.
juce::String levelText (float level);

// Distance in whole pixels from `p` to the segment between two centres.
int distanceToSegment (juce::Point<int> p, juce::Point<int> a, juce::Point<int> b);

int distance (juce::Point<int> a, juce::Point<int> b);
} // namespace EffectGraphGeometry
