/*
 * Paints the backdrop of a knob panel; the title bar must come second, because the background's
 * fill would cover it.
 */
#include "editor/lookandfeel/PanelBackground.h"

void paintPanelBackground (juce::Graphics& g, juce::Rectangle<int> bounds, const EditorTheme& theme)
{
    const auto w = (float) bounds.getWidth();
    const auto h = (float) bounds.getHeight();

    // fillAll covers the whole clip region, not just bounds, and the gradient runs down from y 0.
    g.setGradientFill (juce::ColourGradient (theme.mycolour, w / 2.0f, 0.0f, theme.mycolour.darker (0.4f), w / 2.0f, h, false));
    g.fillAll();

    g.setColour (theme.mybordercolour);
    g.drawRoundedRectangle (bounds.toFloat(), 10.0f, 2.0f);
}

void paintPanelTitleBar (juce::Graphics& g, int panelWidth, const EditorTheme& theme)
{
    // A panel 200 wide gets a bar from x 4 to 196.
    const juce::Rectangle<float> titleBar (4.0f, 6.0f, (float) panelWidth - 8.0f, 20.0f);
    g.setColour (theme.mycolourdark);
    g.fillRoundedRectangle (titleBar, 2.0f);
    g.setColour (theme.mybordercolour);
    g.drawRoundedRectangle (titleBar, 10.0f, 1.0f);
}
