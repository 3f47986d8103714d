#include "editor/controls/KnobSlider.h"

KnobSlider::KnobSlider()
{
    // Control still swaps to velocity dragging as JUCE does by default; Alt is kept for fine drags.
    setVelocityModeParameters (1.0, 1, 0.0, true,
                               (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier));
}

std::unique_ptr<ControlAttachment> KnobSlider::attachTo (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& parameterId)
{
    auto attachment = makeAttachment<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, *this);

    // The attachment also makes an Alt-click reset the knob; a double-click does that here, and Alt
    // is the fine drag's.
    setDoubleClickReturnValue (true, getDoubleClickReturnValue(), {});
    return attachment;
}

void KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    menuClick = e.mods.isPopupMenu() && onMenuRequested != nullptr;
    if (menuClick)
    {
        onMenuRequested();
        return;
    }

    // The sensitivity is read from the press on, so it is set for the whole drag here.
    fineDrag = e.mods.isAltDown();
    if (fineDrag)
    {
        normalDragSensitivity = getMouseDragSensitivity();
        setMouseDragSensitivity (juce::roundToInt (normalDragSensitivity * fineDragFactor));
    }

    juce::Slider::mouseDown (e);
}

void KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! menuClick)
        juce::Slider::mouseDrag (e);
}

void KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    if (menuClick)
    {
        menuClick = false;
        return;
    }

    juce::Slider::mouseUp (e);

    if (fineDrag)
    {
        fineDrag = false;
        setMouseDragSensitivity (normalDragSensitivity);
    }
}
