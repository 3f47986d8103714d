#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tabs of equal width that together fill their bar; the owner sets the colours.
class TabLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TabLookAndFeel() = default;

    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabLookAndFeel)
};
