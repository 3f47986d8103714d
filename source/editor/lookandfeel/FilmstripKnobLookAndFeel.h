#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a rotary slider as one frame of a pre-rendered knob image: square frames stacked
// vertically, frame 0 (minimum) at the top. The frame follows the value's linear position in the
// slider's range, so a skewed range turns the knob picture unevenly over the drag travel, and the
// picture keeps the image's pixel size whatever the size of the slider.
class FilmstripKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The knob groups size their knobs from the frame width.
    const juce::Image& getKnobImage() const noexcept { return knobImage; }

    int getNumFrames() const noexcept;

    // Rounds up: a value a hair above the minimum already shows frame 1.
    int getFrameIndex (const juce::Slider& slider) const noexcept;

    // The image sits at the top-left of the largest square centred in the bounds, one pixel
    // further left.
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

protected:
    // Decoded once through the image cache and shared by every look and feel using the same data.
    FilmstripKnobLookAndFeel (const void* pngData, int pngSize);

    // Draws the frame unscaled with its top-left corner at (left, top).
    void drawFrame (juce::Graphics& g, int frameIndex, int left, int top) const;

private:
    juce::Image knobImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripKnobLookAndFeel)
};
