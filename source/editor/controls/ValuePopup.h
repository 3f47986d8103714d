#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small label that names a knob's parameter and shows its value while the mouse is over the
// knob or turns it ("Osc 1 Amp Env Attack 0.50 s"). It sits in the knob's window, above the knob
// (below it where there is no room above), so it never covers the knob being turned.
class ValuePopup : public juce::Component
{
public:
    ValuePopup();

    void showFor (juce::Component& knob, const juce::String& text);
    void hide();

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    juce::Font font { 13.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValuePopup)
};
