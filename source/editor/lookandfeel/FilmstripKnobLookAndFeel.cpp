/*
 * Turns a slider's value into a frame number and draws that frame from a vertical strip of square
 * images. The normal strip sets the frame count and the drawn size; the double strip only supplies
 * finer pixels for the same frames. An invalid normal strip yields no frames, and nothing is
 * drawn.
 */
#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

#include <cmath>

FilmstripKnobLookAndFeel::FilmstripKnobLookAndFeel (const void* pngData, int pngSize, const void* doublePngData, int doublePngSize)
    : knobImage (juce::ImageCache::getFromMemory (pngData, pngSize)),
      doubleKnobImage (juce::ImageCache::getFromMemory (doublePngData, doublePngSize))
{
    // A double strip of the wrong size would make drawFrame cut frames at the wrong places; a null
    // image makes it use the normal strip.
    if (doubleKnobImage.getWidth() != 2 * knobImage.getWidth() || doubleKnobImage.getHeight() != 2 * knobImage.getHeight())
        doubleKnobImage = {};

    setColour (juce::Slider::thumbColourId, juce::Colours::red);
}

int FilmstripKnobLookAndFeel::getNumFrames() const noexcept
{
    const auto frameSize = knobImage.getWidth();
    // Frames are square, so a 38 by 380 strip holds 10.
    return frameSize > 0 ? knobImage.getHeight() / frameSize : 0;
}

int FilmstripKnobLookAndFeel::getFrameIndex (const juce::Slider& slider) const noexcept
{
    const auto numFrames = getNumFrames();
    const auto low = slider.getMinimum();
    const auto span = slider.getMaximum() - low;
    if (numFrames < 1 || ! (span > 0.0))
        return 0;

    const auto proportion = (slider.getValue() - low) / span;
    // With 10 frames, the middle of the range gives ceil (4.5), frame 5.
    const auto frame = std::ceil (proportion * (numFrames - 1));
    // A value outside the range (or not a number) must not pick a frame outside the image.
    if (! (frame > 0.0))
        return 0;
    return frame >= numFrames - 1 ? numFrames - 1 : (int) frame;
}

void FilmstripKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float, float, float, juce::Slider& slider)
{
    const auto radius = (float) juce::jmin (width, height) * 0.5f;
    drawFrame (g, getFrameIndex (slider),
               (int) ((float) x + (float) width * 0.5f - radius - 1.0f),
               (int) ((float) y + (float) height * 0.5f - radius));
}

void FilmstripKnobLookAndFeel::drawFrame (juce::Graphics& g, int frameIndex, int left, int top) const
{
    if (getNumFrames() < 1)
        return;

    const auto frameSize = knobImage.getWidth();
    const auto enlarged = g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f && doubleKnobImage.isValid();
    const auto& strip = enlarged ? doubleKnobImage : knobImage;
    const auto pixels = strip.getWidth();
    // The target stays frameSize wide for either strip; in a 76 px strip, frame 3 starts at row
    // 228. The index is not checked here, so callers must pass one inside the strip.
    g.drawImage (strip, left, top, frameSize, frameSize, 0, frameIndex * pixels, pixels, pixels);
}
