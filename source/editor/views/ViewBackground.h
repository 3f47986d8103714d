#pragma once

#include "editor/lookandfeel/EditorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Backgrounds shared by the display views of the synthesizer page.
namespace ViewBackground
{
// The translucent tint of the display views and the scopes: a radial gradient from `tint`
// (the theme's myFromDrawBackgroundColour) at the top centre to dark at the bottom edge. Paints nothing on an
// empty area (a radial gradient of radius 0 has no defined colour).
void paintTint (juce::Graphics& g, int width, int height, juce::Colour tint);

// The tint kept as a picture, for the views that draw many frames a second: a radial gradient
// costs several times more than putting down a picture of it. The picture is made again when the
// size, the tint colour or the pixel scale (a zoomed or HiDPI editor) changes.
class TintPicture
{
public:
    void paint (juce::Graphics& g, int width, int height, juce::Colour tint);

private:
    juce::Image picture;
    juce::Colour colour;
    int pictureWidth = 0, pictureHeight = 0;
    float pixelScale = 0.0f;
};

// Background of the filter, envelope and waveform views: window colour, outlines, then the tint.
void paintSectionView (juce::Graphics& g, const juce::Component& view);

// How far those views keep their curves inside the outline.
constexpr int curveInset = 5;

// Where the scopes put their caption ("Waves", "Spectrum"): centred at the top of a view this wide.
inline juce::Rectangle<int> captionBounds (int viewWidth)
{
    constexpr int width = 70, height = 20, top = 4;
    return { (viewWidth - width) / 2, top, width, height };
}
} // namespace ViewBackground
