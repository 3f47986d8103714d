#include "parameters/TypedValue.h"

#include <cmath>

namespace TypedValue
{
namespace
{
bool hasDigit (const juce::String& text) { return text.containsAnyOf ("0123456789"); }

// The value's own text, as the host shows it, stands for the value ("Saw", "LP", "On").
bool isItsOwnWord (const juce::RangedAudioParameter& parameter, float normalised, const juce::String& typed)
{
    return parameter.getText (normalised, 1024).trim().equalsIgnoreCase (typed);
}
} // namespace

std::optional<float> read (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto typed = text.trim();
    if (typed.isEmpty())
        return std::nullopt;

    const auto normalised = parameter.getValueForText (typed);
    if (! std::isfinite (normalised))
        return std::nullopt;

    const auto clamped = juce::jlimit (0.0f, 1.0f, normalised);

    // A choice is named, never numbered: its list may hold numbers of its own ("1/4").
    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        return isItsOwnWord (parameter, clamped, typed) ? std::optional<float> (clamped) : std::nullopt;

    if (hasDigit (typed) || isItsOwnWord (parameter, clamped, typed))
        return clamped;

    return std::nullopt;
}
} // namespace TypedValue
