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

bool setPlainValueExactly (juce::RangedAudioParameter& parameter, float value)
{
    if (! std::isfinite (value))
        return false;

    // clang-format off
    // A parameter keeps the value its normalised input gives, and the value-tree state saves the
    // value its normalised reading gives back. The nearest normalised input can end an ulp away
    // after those two steps, and the next save would store another value than the one restored;
    // an input a few steps beside it often ends exactly on it.
    const auto& range = parameter.getNormalisableRange();
    const auto wanted = juce::jlimit (range.start, range.end, value);
    const auto saved = [&parameter] (float normalised)
    { return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised))); };
    // clang-format on

    auto normalised = parameter.convertTo0to1 (wanted);
    for (int step = 1; step <= maximumNudges && saved (normalised) != wanted; ++step)
    {
        auto above = normalised, below = normalised;
        for (int k = 0; k < step; ++k)
        {
            above = std::nextafter (above, 2.0f);
            below = std::nextafter (below, -1.0f);
        }
        if (above <= 1.0f && saved (above) == wanted)
            normalised = above;
        else if (below >= 0.0f && saved (below) == wanted)
            normalised = below;
    }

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
