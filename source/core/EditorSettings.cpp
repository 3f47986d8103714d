/*
 * Reads and writes the editor's stored window size, colours and tuning folder as properties of
 * child nodes of one state tree. Numeric reads go through readStoredNumber and fall back to a
 * default, after which sizes are fitted by nearestLegalSize and colour channels wrapped by
 * colourByte. The writers store values as given, so these checks happen on reading. No change here
 * goes through an undo manager.
 */
#include "core/EditorSettings.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace EditorSettings
{
namespace
{
constexpr juce::uint8 tintAlpha = 0x33;

double readNumber (const juce::ValueTree& node, const juce::Identifier& key, double fallback)
{
    return readStoredNumber (node.getProperty (key)).value_or (fallback);
}

juce::uint8 colourByte (double stored)
{
    // Far outside any int the remainder is meaningless; such a value is damage, not a colour.
    if (std::abs (stored) > 1.0e9)
        stored = defaultColourByte;
    // The limit above keeps this cast defined. The fraction is cut towards zero, and adding 256
    // lifts a negative remainder: 300 gives 44, -1 gives 255.
    const auto whole = (long long) stored;
    return (juce::uint8) (((whole % 256) + 256) % 256);
}
} // namespace

std::optional<double> readStoredNumber (const juce::var& value)
{
    double number = 0.0;

    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        number = (double) value;
    }
    else if (value.isString())
    {
        const auto trimmed = value.toString().trim();
        // strtod alone would also accept "inf", "nan" and hexadecimal text; the character check
        // shuts them out.
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
            return std::nullopt;
        const auto text = trimmed.toStdString();
        char* end = nullptr;
        number = std::strtod (text.c_str(), &end);
        // Text such as "1.5.2" passes the character check, but strtod stops at the second point,
        // so it is refused whole, not read as 1.5.
        if (end != text.c_str() + text.size())
            return std::nullopt;
    }
    else
    {
        return std::nullopt;
    }

    // Text like "1e999" becomes infinity in strtod and is refused here, as is a stored infinite or
    // NaN double.
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

juce::ValueTree getOrCreateNode (juce::ValueTree& state, const juce::Identifier& type)
{
    return state.getOrCreateChildWithName (type, nullptr);
}

juce::Point<int> nearestLegalSize (double wantedWidth, double wantedHeight, const SizeLimits& limits)
{
    if (! std::isfinite (wantedWidth) || ! std::isfinite (wantedHeight))
        return { limits.defaultWidth, limits.defaultHeight };

    const auto aspect = limits.defaultWidth / (double) limits.defaultHeight;
    // Limiting before rounding keeps a huge double within what an int can hold.
    const auto w = juce::roundToInt (juce::jlimit ((double) limits.minimumWidth, (double) limits.defaultWidth, wantedWidth));
    const auto h = juce::roundToInt (juce::jlimit ((double) limits.minimumHeight, (double) limits.defaultHeight, wantedHeight));

    if (std::abs (h - w / aspect) <= 1.0)
        return { w, h };

    // The width wins: with the main window's limits, 1000 by 600 gives 1000 / 1.9167 = 521.7, so
    // the height becomes 522, while 1000 by 521 is already returned above.
    return { w, juce::jlimit (limits.minimumHeight, limits.defaultHeight, juce::roundToInt (w / aspect)) };
}

juce::Point<int> readWindowSize (juce::ValueTree& state, const juce::Identifier& nodeType, const SizeLimits& limits)
{
    const auto node = getOrCreateNode (state, nodeType);
    // Each side falls back on its own, so a lone stored width still decides the size and the
    // height follows from it.
    return nearestLegalSize (readNumber (node, width, limits.defaultWidth), readNumber (node, height, limits.defaultHeight), limits);
}

juce::Point<int> readMainWindowSize (juce::ValueTree& state) { return readWindowSize (state, mainWindowNode, mainWindowLimits); }

void writeMainWindowSize (juce::ValueTree& state, int newWidth, int newHeight)
{
    // A ValueTree is a handle to shared data, so setting properties on this local changes the node
    // inside the state.
    auto node = getOrCreateNode (state, mainWindowNode);
    node.setProperty (width, newWidth, nullptr);
    node.setProperty (height, newHeight, nullptr);
}

juce::Colour readMainColour (juce::ValueTree& state)
{
    const auto node = getOrCreateNode (state, effectWindowNode);
    return juce::Colour (colourByte (readNumber (node, colourMainR, defaultColourByte)),
                         colourByte (readNumber (node, colourMainG, defaultColourByte)),
                         colourByte (readNumber (node, colourMainB, defaultColourByte)));
}

juce::Colour readTint (juce::ValueTree& state)
{
    const auto node = getOrCreateNode (state, effectWindowNode);
    // Only the whole part counts: a grey level below full white comes back black.
    const auto white = readNumber (node, tintLevel, defaultTintLevel) >= 1.0;
    return white ? juce::Colours::white.withAlpha (tintAlpha) : juce::Colours::black.withAlpha (tintAlpha);
}

void writeColours (juce::ValueTree& state, juce::Colour mainColour, juce::Colour tint)
{
    auto node = getOrCreateNode (state, effectWindowNode);
    node.setProperty (colourMainR, (int) mainColour.getRed(), nullptr);
    node.setProperty (colourMainG, (int) mainColour.getGreen(), nullptr);
    node.setProperty (colourMainB, (int) mainColour.getBlue(), nullptr);
    // 255 / 255.0 is exactly 1.0, which readTint takes as white; 254 gives about 0.996 and comes
    // back black.
    node.setProperty (tintLevel, tint.getRed() / 255.0, nullptr);
}

juce::String readTuningFolder (juce::ValueTree& state)
{
    // Unlike the readers above, this adds no node when it is missing: the lookup then yields an
    // invalid tree, whose property is void and so reads as an empty string.
    const auto value = state.getChildWithName (tuningFolderNode).getProperty (path);
    return value.isString() ? value.toString() : juce::String();
}

void writeTuningFolder (juce::ValueTree& state, const juce::String& folderPath)
{
    getOrCreateNode (state, tuningFolderNode).setProperty (path, folderPath, nullptr);
}
} // namespace EditorSettings
