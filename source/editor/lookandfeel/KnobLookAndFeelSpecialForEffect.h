#pragma once

#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

// The knobs of the effect panels: the green knob centred in its cell with the current value
// written above it. The text scales with the "Effect Network" window, like the rest of its panels.
class KnobLookAndFeelSpecialForEffect : public FilmstripKnobLookAndFeel
{
public:
    KnobLookAndFeelSpecialForEffect();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The font of the value text, sized from the slider's text-box height and
    // globalEffectResizeRatio.
    juce::Font getValueTextFont (const juce::Slider& slider) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeelSpecialForEffect)
};
