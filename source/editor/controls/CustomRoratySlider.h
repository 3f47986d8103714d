#pragma once

#include "editor/controls/KnobSlider.h"
#include "editor/lookandfeel/KnobLookAndFeelSpecialForEffect.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorContext;

// The knob of the effect panels: a filmstrip knob with its value on top and a caption below.
class CustomRoratySlider : public KnobSlider
{
public:
    CustomRoratySlider();
    // Its value text follows the scale of the "Effect Network" window of this context.
    explicit CustomRoratySlider (EditorContext& context);
    ~CustomRoratySlider() override;

    void paint (juce::Graphics& g) override;

    juce::String caption; // set by the effect panel that owns the knob

private:
    KnobLookAndFeelSpecialForEffect knobLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomRoratySlider)
};
