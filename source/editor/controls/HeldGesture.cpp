/*
 * Pairs each begin of a host change gesture with one end by remembering the parameter whose
 * gesture is open.
 */
#include "editor/controls/HeldGesture.h"

void HeldGesture::hold (juce::RangedAudioParameter& parameter)
{
    // A second begin on the same parameter would leave the pair unbalanced.
    if (held == &parameter)
        return;

    release();
    held = &parameter;
    held->beginChangeGesture();
}

void HeldGesture::setNormalised (juce::RangedAudioParameter& parameter, float value)
{
    hold (parameter);
    parameter.setValueNotifyingHost (value);
}

void HeldGesture::release()
{
    if (held != nullptr)
        held->endChangeGesture();
    held = nullptr;
}
