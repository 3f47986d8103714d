#pragma once

#include <juce_core/juce_core.h>

// How a host shows a parameter's value and reads back what a user types into its text field.
// Values are in the parameter's own units; the texts carry the unit the editor uses for it.
enum class ValueFormat
{
    plain, // "0.80"
    integer, // "12"
    seconds, // "0.80 s"
    milliseconds, // "12.0 ms"
    hertz, // "2.00 Hz", "1.20 kHz"
    percent, // 0..1 (or −1..1) shown as "40.0 %"
    semitones, // "+3.00 st"
    octaves, // "+1.00 oct"
    cents, // "+12.0 ct"
    bits, // "16 bit"
    cutoffShare, // a share of 20 kHz, shown in whole hertz as the filter section does: "19800 Hz"
    onOff, // 0 / 1 held in an integer parameter
    filterMode, // "LP", "HP", "BP"
    chorusType, // "Chorus", "Flanger"
    noteLength, // an index into the note lengths: "1/32" … "1"
};

namespace ValueFormats
{
// The filter cutoff is a share of this; the filter section and hosts show it in hertz.
constexpr float cutoffDisplayHz = 20000.0f;

juce::String toText (ValueFormat format, float value, int maximumLength = 1024);

// Reads a number with or without its unit ("40 %", "40", "1.2 kHz", "350 ms", "LP", "on").
// Text that says nothing readable gives 0 in the display unit.
float fromText (ValueFormat format, const juce::String& text);
} // namespace ValueFormats
