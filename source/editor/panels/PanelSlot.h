#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Holds the place of a panel whose own class is not built yet, so that the editor's layout can
// size and place it; it draws nothing and takes no clicks.
class PanelSlot : public juce::Component
{
public:
    explicit PanelSlot (const juce::String& panelName) : juce::Component (panelName)
    {
        setInterceptsMouseClicks (false, false);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelSlot)
};
