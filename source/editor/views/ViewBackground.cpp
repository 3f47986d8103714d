/*
 * Paints the translucent radial tint behind the display views, either directly or through a cached
 * picture. A TintPicture remembers one size, scale and colour, so each view needs its own to gain
 * from it.
 */
#include "editor/views/ViewBackground.h"

namespace ViewBackground
{
void paintTint (juce::Graphics& g, int width, int height, juce::Colour tint)
{
    if (width <= 0 || height <= 0)
        return;

    const auto centreX = (float) (width / 2);
    // The radius equals the height: in a view 300 wide and 100 high, everything more than 100
    // pixels from the top centre has the plain dark end colour.
    g.setGradientFill (juce::ColourGradient (tint, centreX, 0.0f,
                                             juce::Colour (0x33000000), centreX, (float) height, true));
    g.fillRect (g.getClipBounds());
}

void TintPicture::paint (juce::Graphics& g, int width, int height, juce::Colour tint)
{
    if (width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (width != pictureWidth || height != pictureHeight || scale != pixelScale || tint != colour)
    {
        pictureWidth = width;
        pictureHeight = height;
        pixelScale = scale;
        colour = tint;
        picture = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) width * scale)),
                               juce::jmax (1, juce::roundToInt ((float) height * scale)), true);
        juce::Graphics pictureGraphics (picture);
        // The scale comes from the rounded picture size, not from the pixel scale, so the gradient
        // fills the picture exactly: 101 units at 1.25 become 126 pixels.
        pictureGraphics.addTransform (juce::AffineTransform::scale ((float) picture.getWidth() / (float) width,
                                                                    (float) picture.getHeight() / (float) height));
        paintTint (pictureGraphics, width, height, tint);
    }

    // Images are drawn with the context's current opacity, so call this before setting a
    // translucent colour.
    g.drawImage (picture, juce::Rectangle<float> ((float) width, (float) height));
}

void paintSectionView (juce::Graphics& g, const juce::Component& view)
{
    const auto bounds = view.getLocalBounds();
    const auto& theme = EditorTheme::of (view);

    g.fillAll (view.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colours::grey);
    g.drawRect (bounds, 1);

    constexpr float cornerSize = 10.0f;
    constexpr float outlineThickness = 2.0f;
    g.setColour (theme.mybordercolour);
    g.drawRoundedRectangle (bounds.toFloat(), cornerSize, outlineThickness);

    // The tint comes last and so shades the outlines too.
    paintTint (g, bounds.getWidth(), bounds.getHeight(), theme.myFromDrawBackgroundColour);
}
} // namespace ViewBackground
