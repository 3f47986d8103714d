/*
 * Paints the translucent backdrop of the display views. TintPicture::paint renders the gradient
 * through paintTint into an image and copies that image until its size, scale or colour key
 * changes. paintSectionView calls paintTint last, so the tint lies over the fill and both
 * outlines.
 */
#include "editor/views/ViewBackground.h"

#include "editor/lookandfeel/EditorGlobals.h"

namespace ViewBackground
{
void paintTint (juce::Graphics& g, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;

    // Both gradient points share centreX, so the radius is the height: in a 300 x 100 view,
    // everything more than 100 pixels from the top centre has the outer colour.
    const auto centreX = (float) (width / 2);
    g.setGradientFill (juce::ColourGradient (myFromDrawBackgroundColour, centreX, 0.0f,
                                             juce::Colour (0x33000000), centreX, (float) height, true));
    g.fillRect (g.getClipBounds());
}

void TintPicture::paint (juce::Graphics& g, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (width != pictureWidth || height != pictureHeight || scale != pixelScale || myFromDrawBackgroundColour != colour)
    {
        pictureWidth = width;
        pictureHeight = height;
        pixelScale = scale;
        colour = myFromDrawBackgroundColour;
        picture = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) width * scale)),
                               juce::jmax (1, juce::roundToInt ((float) height * scale)), true);
        juce::Graphics pictureGraphics (picture);
        // Uses the rounded picture size rather than `scale`, so the tint fills the image exactly:
        // 101 wide at 1.25 gives 126 pixels and a factor of 126 / 101.
        pictureGraphics.addTransform (juce::AffineTransform::scale ((float) picture.getWidth() / (float) width,
                                                                    (float) picture.getHeight() / (float) height));
        paintTint (pictureGraphics, width, height);
    }

    g.drawImage (picture, juce::Rectangle<float> ((float) width, (float) height));
}

void paintSectionView (juce::Graphics& g, const juce::Component& view)
{
    const auto bounds = view.getLocalBounds();

    g.fillAll (view.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colours::grey);
    g.drawRect (bounds, 1);

    constexpr float cornerSize = 10.0f;
    constexpr float outlineThickness = 2.0f;
    g.setColour (mybordercolour);
    g.drawRoundedRectangle (bounds.toFloat(), cornerSize, outlineThickness);

    paintTint (g, bounds.getWidth(), bounds.getHeight());
}
} // namespace ViewBackground
