#include "editor/controls/KnobValueText.h"

juce::String knobValueText (const ParametersData& row, juce::Slider& knob)
{
    const auto value = knob.getValue();

    if (row.kind == 2.0f)
        return knob.getTextFromValue (value);

    auto text = juce::String (value, 6);
    if (row.kind == 1.0f)
        text = text.upToFirstOccurrenceOf (".", false, false);
    else if (row.kind == 0.0f)
        text = text.substring (0, text.indexOfChar ('.') + 3);

    if (row.unit != nullptr)
    {
        const juce::String unit (row.unit);
        if (unit == "%")
            text = juce::String (100.0 * value, 6).upToFirstOccurrenceOf (".", false, false);
        text << unit;
    }

    return text;
}
