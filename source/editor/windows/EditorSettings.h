#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

// The editor's window sizes and colours, kept as two child nodes of the parameter state tree so
// that they travel with the host project. Readers never trust what they find: a damaged project
// still opens at a legal size with legal colours.
namespace EditorSettings
{
inline const juce::Identifier mainWindowNode { "lastSizeMainWindow" };
inline const juce::Identifier effectWindowNode { "lastSizeEffectWindow" };
inline const juce::Identifier width { "width" };
inline const juce::Identifier height { "height" };
inline const juce::Identifier colourMainR { "colourMainR" };
inline const juce::Identifier colourMainG { "colourMainG" };
inline const juce::Identifier colourMainB { "colourMainB" };
inline const juce::Identifier tintLevel { "myFromDrawBackgroundColour" };

constexpr int defaultWidth = 1150, defaultHeight = 600;
constexpr int minimumWidth = 920, minimumHeight = 480;
constexpr double aspectRatio = 1150.0 / 600.0;
constexpr int defaultColourByte = 10;
constexpr double defaultTintLevel = 1.0;

// The child of `state` with this type, appended (without undo) if it is missing.
juce::ValueTree getOrCreateNode (juce::ValueTree& state, const juce::Identifier& type);

// The legal editor size closest to a wanted one, width first: limits 920 x 480 to 1150 x 600
// with the 1150:600 aspect ratio (one pixel of rounding allowed).
juce::Point<int> nearestLegalSize (double wantedWidth, double wantedHeight);

juce::Point<int> readMainWindowSize (juce::ValueTree& state);
void writeMainWindowSize (juce::ValueTree& state, int newWidth, int newHeight);

// Opaque main colour from the stored bytes (each taken modulo 256).
juce::Colour readMainColour (juce::ValueTree& state);

// The display tint: white at 20 % for a stored level of at least 1.0, black at 20 % otherwise.
juce::Colour readTint (juce::ValueTree& state);

// Stores red, green and blue of the main colour (not its alpha) and the tint's grey level.
void writeColours (juce::ValueTree& state, juce::Colour mainColour, juce::Colour tint);
} // namespace EditorSettings
