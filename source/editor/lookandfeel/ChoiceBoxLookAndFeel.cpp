/*
 * Paints choice boxes in fixed colours and sizes the text of boxes, menus and slider text boxes.
 * Positioning a box's label also gives it the font from getComboBoxFont, so the text follows the
 * box height up to a cap. The arrow is drawn inside the strip on the right that the label leaves
 * free.
 */
#include "editor/lookandfeel/ChoiceBoxLookAndFeel.h"

namespace
{
constexpr float maxBoxFontHeight = 12.0f;
constexpr float boxFontShareOfHeight = 0.85f;
constexpr float menuFontHeight = 12.0f;
constexpr float sliderTextFontHeight = 12.0f;
constexpr int arrowSpace = 20; // right-hand part of the box kept free of text for the arrow
const juce::Colour boxFillColour { 0xFF141414 };
} // namespace

ChoiceBoxLookAndFeel::ChoiceBoxLookAndFeel (juce::Colour arrow)
    : arrowColour (arrow)
{
}

void ChoiceBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // Inside a property panel the box lines up with square neighbours.
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (boxFillColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0x4C));
    // The half-pixel inset keeps the 1 px stroke inside the box; jmax stops a zero-sized box from
    // giving a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0),
                            cornerSize, 1.0f);

    const auto middle = height / 2;
    juce::Path arrow;
    arrow.startNewSubPath ((float) (width - 12), (float) (middle - 2));
    arrow.lineTo ((float) (width - 8), (float) (middle + 3));
    arrow.lineTo ((float) (width - 3), (float) (middle - 2));
    g.setColour (arrowColour);
    g.strokePath (arrow, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font ChoiceBoxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // A box 10 px high gets 8.5; one 20 px high would get 17 and is capped at 12. The lower limit
    // keeps the height positive for an empty box.
    return juce::Font (juce::jlimit (0.1f, 10000.0f,
                                     juce::jmin ((float) box.getHeight() * boxFontShareOfHeight, maxBoxFontHeight)));
}

void ChoiceBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends 19 px before the right edge, clear of the arrow, which starts 12 px before
    // it.
    label.setBounds (1, 1, box.getWidth() - arrowSpace, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Font ChoiceBoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font (menuFontHeight);
}

juce::Label* ChoiceBoxLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (label->getFont().withHeight (sliderTextFontHeight));
    return label;
}
