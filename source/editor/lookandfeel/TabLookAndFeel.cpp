/*
 * Gives each tab an equal share of the bar's width, rounded down.
 */
#include "editor/lookandfeel/TabLookAndFeel.h"

int TabLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    auto& bar = button.getTabbedButtonBar();
    return bar.getWidth() / juce::jmax (1, bar.getNumTabs());
}
