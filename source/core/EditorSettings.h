#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

// The editor's window sizes and colours, kept as two child nodes of the parameter state tree so
// that they travel with the host project. Readers never trust what they find: a damaged project
// still opens at a legal size with legal colours.
namespace EditorSettings
{
inline const juce::Identifier mainWindowNode { "lastSizeMainWindow" };
inline const juce::Identifier effectWindowNode { "lastSizeEffectWindow" };
inline const juce::Identifier tuningFolderNode { "lastTuningFolder" };
inline const juce::Identifier path { "path" };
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

// A stored number as a finite double. After a trip through the host's XML every property is
// text, so text counts when it is a plain decimal number; anything else is treated as missing.
std::optional<double> readStoredNumber (const juce::var& value);

// The child of `state` with this type, appended (without undo) if it is missing.
juce::ValueTree getOrCreateNode (juce::ValueTree& state, const juce::Identifier& type);

// A window's size limits; it keeps the aspect of its largest (default) size.
struct SizeLimits
{
    int minimumWidth, minimumHeight, defaultWidth, defaultHeight;
};

inline constexpr SizeLimits mainWindowLimits { minimumWidth, minimumHeight, defaultWidth, defaultHeight };

// The legal size closest to a wanted one, width first: within the limits and at their aspect
// (one pixel of rounding allowed); the default size for a size that is not finite.
juce::Point<int> nearestLegalSize (double wantedWidth, double wantedHeight, const SizeLimits& limits = mainWindowLimits);

// The size stored in the child `node` of `state`, made legal; the default size when none is stored.
juce::Point<int> readWindowSize (juce::ValueTree& state, const juce::Identifier& node, const SizeLimits& limits);
juce::Point<int> readMainWindowSize (juce::ValueTree& state);
void writeMainWindowSize (juce::ValueTree& state, int newWidth, int newHeight);

// Opaque main colour from the stored bytes (each taken modulo 256).
juce::Colour readMainColour (juce::ValueTree& state);

// The display tint: white at 20 % for a stored level of at least 1.0, black at 20 % otherwise.
juce::Colour readTint (juce::ValueTree& state);

// Stores red, green and blue of the main colour (not its alpha) and the tint's grey level.
void writeColours (juce::ValueTree& state, juce::Colour mainColour, juce::Colour tint);
// The folder the last scale or keyboard map was loaded from ("" when none is stored).
juce::String readTuningFolder (juce::ValueTree& state);
void writeTuningFolder (juce::ValueTree& state, const juce::String& folderPath);
} // namespace EditorSettings
