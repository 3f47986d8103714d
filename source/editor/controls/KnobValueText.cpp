/*
 * Turns a knob's value into display text. Except for choice rows, it formats six decimals and cuts
 * the string, so digits are dropped and not rounded.
 */
#include "editor/controls/KnobValueText.h"

#include <cmath>

double shownValueOf (const juce::Slider& knob) noexcept
{
    const auto value = knob.getValue();
    return std::isfinite (value) ? value : knob.getMinimum();
}

int wholePartOf (double value, int fallback) noexcept
{
    constexpr auto limit = 1.0e9; // far beyond any table, well inside int
    // NaN fails both comparisons and so gives the fallback; the limits also keep the cast to int
    // defined.
    return value > -limit && value < limit ? (int) value : fallback;
}

juce::String knobValueText (const ParametersData& row, juce::Slider& knob)
{
    const auto value = shownValueOf (knob);

    if (row.kind == 2.0f)
        return knob.getTextFromValue (value);

    auto text = juce::String (value, 6);
    // 0.809 becomes "0.809000" and then "0.80".
    if (row.kind == 1.0f)
        text = text.upToFirstOccurrenceOf (".", false, false);
    else if (row.kind == 0.0f)
        text = text.substring (0, text.indexOfChar ('.') + 3);

    if (row.unit != nullptr)
    {
        const juce::String unit (row.unit);
        // A share of 0.5 becomes "50.000000" and ends as "50%".
        if (unit == "%")
            text = juce::String (100.0 * value, 6).upToFirstOccurrenceOf (".", false, false);
        text << unit;
    }

    return text;
}
