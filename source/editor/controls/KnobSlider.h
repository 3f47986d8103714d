#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The slider every knob of the editor is made of. The right button opens the knob's menu instead
// of turning it; Alt held when a drag starts turns the knob ten times finer for that drag (Control
// and Shift already mean "lock against the randomizer" and "move the linked knobs").
class KnobSlider : public juce::Slider,
                   public BoundControl
{
public:
    KnobSlider();

    juce::Component& getControlComponent() noexcept override { return *this; }
    // A double-click resets the knob by itself, through the attachment, as one gesture.
    std::unique_ptr<ControlAttachment> attachTo (juce::AudioProcessorValueTreeState& state,
                                                 const juce::String& parameterId) override;
    bool showsValuePopup() const noexcept override { return true; }

    static constexpr double fineDragFactor = 10.0;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool menuClick = false;
    int normalDragSensitivity = 250;
    bool fineDrag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobSlider)
};
