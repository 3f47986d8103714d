#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// What a player types into a knob's "Enter value…" field, read as the host's own text field reads
// it ("500 ms", "1.2 kHz", "40", a choice's name), as a normalised value clamped to the range.
// Text that names no value (no number, and not one of the parameter's own words) gives nothing,
// so the old value stays instead of jumping to the bottom of the range.
namespace TypedValue
{
std::optional<float> read (const juce::RangedAudioParameter& parameter, const juce::String& text);
} // namespace TypedValue
