#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a rotary slider as one frame of a pre-rendered knob image: square frames stacked
// vertically, frame 0 (minimum) at the top. The frame follows the value's linear position in the
// slider's range, so a skewed range turns the knob picture unevenly over the drag travel, and the
// picture keeps the image's size whatever the size of the slider. Where the editor is shown
// enlarged (a host's scale factor, a HiDPI screen, a snapshot at 200 %) the same frame comes from
// a strip with twice the pixels a side, so the knob stays sharp rather than blown up.
class FilmstripKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The knob groups size their knobs from the frame width.
    const juce::Image& getKnobImage() const noexcept { return knobImage; }
    // The same frames with twice the pixels a side (invalid when the strip is missing).
    const juce::Image& getDoubleKnobImage() const noexcept { return doubleKnobImage; }

    int getNumFrames() const noexcept;

    // Rounds up: a value a hair above the minimum already shows frame 1.
    int getFrameIndex (const juce::Slider& slider) const noexcept;

    // The image sits at the top-left of the largest square centred in the bounds, one pixel
    // further left.
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

protected:
    // Decoded once through the image cache and shared by every look and feel using the same data.
    // The second strip holds the same frames with twice the pixels a side; one that does not
    // match the first is not used.
    FilmstripKnobLookAndFeel (const void* pngData, int pngSize, const void* doublePngData, int doublePngSize);

    // Draws the frame at its own size with its top-left corner at (left, top).
    void drawFrame (juce::Graphics& g, int frameIndex, int left, int top) const;

private:
    juce::Image knobImage, doubleKnobImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripKnobLookAndFeel)
};
