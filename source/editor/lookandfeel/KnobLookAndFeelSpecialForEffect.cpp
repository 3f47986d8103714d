#include "editor/lookandfeel/KnobLookAndFeelSpecialForEffect.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// Share of the knob's width that centres the value text, and of its height the text may use.
constexpr float valueTextWidthShare = 0.55f;
constexpr float valueTextHeightShare = 0.25f;
} // namespace

KnobLookAndFeelSpecialForEffect::KnobLookAndFeelSpecialForEffect()
    : FilmstripKnobLookAndFeel (BinaryData::knob_green_png, BinaryData::knob_green_pngSize,
                                BinaryData::knob_green_2x_png, BinaryData::knob_green_2x_pngSize)
{
}

juce::Font KnobLookAndFeelSpecialForEffect::getValueTextFont (const juce::Slider& slider) const
{
    // Half of the text shrinks with the window, so the value stays legible in a small one.
    const auto scale = windowScale != nullptr ? windowScale() : 1.0f;
    const auto height = (scale * 0.5f + 0.5f) * (float) slider.getTextBoxHeight();
    juce::Font font (juce::jlimit (0.1f, 10000.0f, height));
    font.setTypefaceStyle ("Regular");
    return font;
}

void KnobLookAndFeelSpecialForEffect::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                        float, float, float, juce::Slider& slider)
{
    const auto& image = getKnobImage();
    const auto halfImage = (float) juce::jmin (image.getWidth(), image.getHeight()) * 0.5f;
    drawFrame (g, getFrameIndex (slider),
               (int) ((float) x + (float) width * 0.5f - halfImage - 1.0f),
               (int) ((float) y + (float) height * 0.5f - halfImage));

    // The attached parameter's own text, e.g. a note length such as "1/12".
    const auto text = slider.getTextFromValue (slider.getValue());
    const auto font = getValueTextFont (slider);
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (text));
    const auto centringWidth = (int) ((float) width * valueTextWidthShare);

    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text,
                (int) ((float) (centringWidth - textWidth) * 0.5f + (float) ((width - centringWidth) / 2)),
                0, textWidth, (int) ((float) height * valueTextHeightShare),
                juce::Justification::centred, true);
}
