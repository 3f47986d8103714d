#include "parameters/ParameterWrites.h"

#include <cmath>

namespace ParameterWrites
{
namespace
{
constexpr int maximumNudges = 16;
} // namespace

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
void setNormalisedExactly (juce::AudioProcessorParameter& parameter, float normalised)
{
    if (! std::isfinite (normalised))
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    auto below = normalised, above = normalised;
    for (int step = 0; step < maximumNudges && parameter.getValue() != normalised; ++step)
    {
        const auto wanted = parameter.getValue() < normalised ? (above = std::nextafter (above, 2.0f))
                                                              : (below = std::nextafter (below, -1.0f));
        parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, wanted));
    }
    parameter.endChangeGesture();
}
} // namespace ParameterWrites
