/*
 * Draws an effect panel's knob in one pass: the look-and-feel it owns paints the rotary picture,
 * then the caption is written over the lowest quarter. The value is passed to the look as a share
 * of the range.
 */
#include "editor/controls/CustomRoratySlider.h"

#include "editor/EditorContext.h"

namespace
{
constexpr float startAngle = 3.9269909858703613f; // 1.25 pi
constexpr float endAngle = 8.63938045501709f; // 2.75 pi
constexpr float captionFontHeight = 11.0f;
} // namespace

CustomRoratySlider::CustomRoratySlider()
{
    setLookAndFeel (&knobLookAndFeel);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // A working range until an attachment replaces it with the parameter's.
    setRange (0.0, 100.0, 1.0);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 50, 11);
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::lightgreen);
    setColour (juce::Slider::thumbColourId, juce::Colours::lightgreen);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::orange.withAlpha ((juce::uint8) 0x4C));
}

CustomRoratySlider::CustomRoratySlider (EditorContext& context) : CustomRoratySlider()
{
    // The context is captured by reference and must outlive the knob.
    knobLookAndFeel.setWindowScale ([&context] { return context.getEffectWindowScale(); });
}

CustomRoratySlider::~CustomRoratySlider()
{
    // The look is a member and dies before the slider base, which must not keep pointing to it.
    setLookAndFeel (nullptr);
}

void CustomRoratySlider::paint (juce::Graphics& g)
{
    const auto range = getRange();
    // Linear share of the range: 25 in 0 to 100 gives 0.25. An empty range gives 0 instead of
    // dividing by zero.
    const auto proportion = range.getLength() > 0.0 ? (float) ((getValue() - range.getStart()) / range.getLength()) : 0.0f;
    getLookAndFeel().drawRotarySlider (g, 0, 0, getWidth(), getHeight(), proportion, startAngle, endAngle, *this);

    const auto h = getHeight();
    const auto band = juce::jmin (h, h / 4);
    g.setColour (juce::Colours::white);
    g.setFont (captionFontHeight);
    g.drawFittedText (caption, 0, h - band, getWidth(), band, juce::Justification::centred, 1);
}
