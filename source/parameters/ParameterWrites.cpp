#include "parameters/ParameterWrites.h"

#include <cmath>

namespace ParameterWrites
{
bool setPlainValue (juce::RangedAudioParameter& parameter, float value)
{
    if (! std::isfinite (value))
        return false;

    const auto& range = parameter.getNormalisableRange();
    const auto normalised = parameter.convertTo0to1 (juce::jlimit (range.start, range.end, value));

    // Even an unchanged value is sent: the host may still show one it set itself that the
    // parameter rounded (a switch set to 0.2 reads as off), and it must see the written one.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
    return true;
}

bool setPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, double value)
{
    auto* parameter = state.getParameter (id);
    return parameter != nullptr && setPlainValue (*parameter, (float) value);
}
} // namespace ParameterWrites
