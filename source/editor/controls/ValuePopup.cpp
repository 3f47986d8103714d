/*
 * Shows a small text label beside a knob, inside the window that holds the knob. showFor joins
 * that window when needed, then measures, places and raises the label; hide leaves the window
 * again. paint draws the text showFor stored last.
 */
#include "editor/controls/ValuePopup.h"

namespace
{
constexpr int popupPaddingX = 6;
constexpr int popupHeight = 20;
constexpr int popupGap = 2;
} // namespace

ValuePopup::ValuePopup()
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

void ValuePopup::showFor (juce::Component& knob, const juce::String& newText)
{
    auto* window = knob.getTopLevelComponent();
    // A knob without a parent is its own top-level component, so there is no window to join.
    if (window == nullptr || window == &knob)
        return;

    if (getParentComponent() != window)
        window->addChildComponent (this);

    text = newText;
    const auto knobArea = window->getLocalArea (&knob, knob.getLocalBounds());
    const auto width = juce::jmin (window->getWidth(), font.getStringWidth (text) + 2 * popupPaddingX);
    // Kept inside the window: a knob centre at 10 with an 80 px label gives -30, which becomes 0.
    const auto x = juce::jlimit (0, juce::jmax (0, window->getWidth() - width), knobArea.getCentreX() - width / 2);
    const auto above = knobArea.getY() - popupGap - popupHeight;
    // A knob top at 21 would put the label at -1, so it goes below.
    const auto y = above >= 0 ? above : knobArea.getBottom() + popupGap;

    setBounds (x, y, width, popupHeight);
    setVisible (true);
    toFront (false);
    repaint();
}

void ValuePopup::hide()
{
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void ValuePopup::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (juce::Colours::orange);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
    g.setFont (font);
    g.drawText (text, getLocalBounds().reduced (popupPaddingX, 0), juce::Justification::centred, true);
}
