#pragma once

#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

#include <functional>

// The knobs of the effect panels: the green knob centred in its cell with the current value
// written above it. The text scales with the "Effect Network" window, like the rest of its panels.
class KnobLookAndFeelSpecialForEffect : public FilmstripKnobLookAndFeel
{
public:
    KnobLookAndFeelSpecialForEffect();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The font of the value text, sized from the slider's text-box height and the scale of the
    // window the knob is in.
    juce::Font getValueTextFont (const juce::Slider& slider) const;

    // Where the window's scale comes from; without one, the design size (1).
    void setWindowScale (std::function<float()> scaleOfWindow) { windowScale = std::move (scaleOfWindow); }

private:
    std::function<float()> windowScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeelSpecialForEffect)
};
