/*
 * Converts between a parameter's value and its text in both directions, one case per ValueFormat.
 * toText cleans the value, rounds it and adds the unit; fromText reads the leading number and
 * undoes the unit's scaling, or looks up a word. The two must agree on word order and on
 * cutoffDisplayHz, or a shown text would read back as another value. fromText does not clamp, so
 * its result can lie outside the parameter's range.
 */
#include "parameters/ValueFormat.h"

#include "parameters/ParametersData.h"

#include <cmath>

namespace
{
using ValueFormats::cutoffDisplayHz;

juce::String withDecimals (float value, int decimals)
{
    // "-0.00" reads as a fault in a host's list.
    const auto scale = std::pow (10.0f, (float) decimals);
    // Tests whether the value would round to zero. With two decimals -0.004 scales to 0.4 and
    // becomes plain zero, while -0.006 scales to 0.6 and keeps its sign.
    if (std::abs (value) * scale < 0.5f)
        value = 0.0f;
    return juce::String (value, decimals);
}

juce::String signedWithDecimals (float value, int decimals)
{
    const auto text = withDecimals (value, decimals);
    // The rounded text is checked as well as the value, so 0.004 shows as "0.00" and not "+0.00".
    return value > 0.0f && text.getDoubleValue() != 0.0 ? "+" + text : text;
}

// Chosen before rounding, so 9.999 still gets two decimals and shows as "10.00".
int decimalsFor (float value) { return std::abs (value) < 10.0f ? 2 : (std::abs (value) < 100.0f ? 1 : 0); }

// The first number in the text; a leading "+" is accepted as a sign.
float numberIn (const juce::String& text)
{
    // Parsing stops at the first character that is not part of the number: "1.2 kHz" gives 1.2,
    // and "LP" gives 0.
    const auto trimmed = text.trim().trimCharactersAtStart ("+");
    return (float) trimmed.getDoubleValue();
}

bool says (const juce::String& text, const char* word) { return text.containsIgnoreCase (word); }

// The position in the list is the parameter's value, so the order of the labels matters. The whole
// trimmed text must match, in any case; -1 means no match.
int labelIndex (const juce::String& text, std::initializer_list<const char*> labels)
{
    int i = 0;
    for (const auto* label : labels)
    {
        if (text.trim().equalsIgnoreCase (label))
            return i;
        ++i;
    }
    return -1;
}
} // namespace

namespace ValueFormats
{
juce::String toText (ValueFormat format, float value, int maximumLength)
{
    // Must come before the switch, since rounding or casting NaN or infinity to an integer gives
    // no usable result.
    if (! std::isfinite (value))
        value = 0.0f;

    juce::String text;
    switch (format)
    {
        case ValueFormat::plain:
            text = withDecimals (value, decimalsFor (value));
            break;
        case ValueFormat::integer:
            text = juce::String (juce::roundToInt (value));
            break;
        case ValueFormat::seconds:
            text = withDecimals (value, 2) + " s";
            break;
        case ValueFormat::milliseconds:
            text = withDecimals (value, 1) + " ms";
            break;
        case ValueFormat::hertz:
            text = std::abs (value) >= 1000.0f ? withDecimals (value / 1000.0f, 2) + " kHz"
                                               : withDecimals (value, decimalsFor (value)) + " Hz";
            break;
        case ValueFormat::percent:
            text = withDecimals (value * 100.0f, 1) + " %";
            break;
        case ValueFormat::semitones:
            text = signedWithDecimals (value, 2) + " st";
            break;
        case ValueFormat::octaves:
            text = signedWithDecimals (value, 2) + " oct";
            break;
        case ValueFormat::cents:
            text = signedWithDecimals (value, 1) + " ct";
            break;
        case ValueFormat::bits:
            text = juce::String (juce::roundToInt (value)) + " bit";
            break;
        case ValueFormat::cutoffShare:
            // Cuts to whole hertz rather than rounding: a share of 0.50004 is 10000.8 and shows as
            // "10000 Hz".
            text = juce::String ((int) (value * cutoffDisplayHz)) + " Hz";
            break;
        case ValueFormat::onOff:
            text = value >= 0.5f ? "On" : "Off";
            break;
        case ValueFormat::filterMode:
            // The clamp keeps the index inside the list: a value of 5 shows the last mode.
            text = filterType[juce::jlimit (0, 2, juce::roundToInt (value))];
            break;
        case ValueFormat::chorusType:
            text = value >= 0.5f ? "Flanger" : "Chorus";
            break;
        case ValueFormat::noteLength:
            text = syncValuesString[juce::jlimit (0, syncValuesString.size() - 1, juce::roundToInt (value))];
            break;
    }

    // A limit of zero or less means no limit. Otherwise the end is cut, unit first: "1.25 kHz" at
    // four characters is "1.25".
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float fromText (ValueFormat format, const juce::String& text)
{
    const auto number = numberIn (text);

    switch (format)
    {
        case ValueFormat::seconds:
            return says (text, "ms") ? number / 1000.0f : number;
        case ValueFormat::milliseconds:
            // "ms" also contains "s", so it is tested first; otherwise "12 ms" would become 12000.
            // A bare "12" stays 12, and "0.5 s" becomes 500.
            return says (text, "ms") || ! says (text, "s") ? number : number * 1000.0f;
        case ValueFormat::hertz:
            return says (text, "khz") ? number * 1000.0f : number;
        case ValueFormat::percent:
            return number / 100.0f;
        case ValueFormat::cutoffShare:
            // The division turns hertz back into a share: "10 kHz" and "10000" both give 0.5.
            return (says (text, "khz") ? number * 1000.0f : number) / cutoffDisplayHz;
        case ValueFormat::onOff:
            if (labelIndex (text, { "off", "no", "false" }) >= 0)
                return 0.0f;
            // Numbers count as on from 0.5, the same threshold as in toText.
            return labelIndex (text, { "on", "yes", "true" }) >= 0 || number >= 0.5f ? 1.0f : 0.0f;
        case ValueFormat::filterMode:
        {
            const auto index = labelIndex (text, { "LP", "HP", "BP" });
            return index >= 0 ? (float) index : number;
        }
        case ValueFormat::chorusType:
        {
            const auto index = labelIndex (text, { "Chorus", "Flanger" });
            return index >= 0 ? (float) index : number;
        }
        case ValueFormat::noteLength:
        {
            // Names are matched before the number is used, because "1/4" would parse as 1 and
            // select the wrong length. A typed "1" likewise means the length of that name, not
            // index 1.
            const auto index = syncValuesString.indexOf (text.trim());
            return index >= 0 ? (float) index : number;
        }
        // Listed one by one instead of under a default label, so compiler switch warnings can
        // point out a newly added format. Their units need no scaling: "+3.00 st" is simply 3.
        case ValueFormat::plain:
        case ValueFormat::integer:
        case ValueFormat::semitones:
        case ValueFormat::octaves:
        case ValueFormat::cents:
        case ValueFormat::bits:
            break;
    }

    return number;
}
} // namespace ValueFormats
