#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's own writes to its parameters (programs, the randomizer, a state restore, editor
// gestures that bypass an attachment). They go to the parameter object itself, so the host, the
// audio thread and the saved state agree at once: the value tree would only catch up later, and a
// write that matches a stale tree property would never reach the parameter at all.
namespace ParameterWrites
{
// Sets `parameter` to `value` in its own units, clamped to its range, inside a change gesture so
// the host records it as one edit. A non-finite value is ignored. Returns true if it was applied.
bool setPlainValue (juce::RangedAudioParameter& parameter, float value);

// The same, so that the parameter then holds exactly `value` where some normalised value gives
// it: what a restored state stores is saved again as it was.
bool setPlainValueExactly (juce::RangedAudioParameter& parameter, float value);

// The same by parameter ID; an unknown ID is ignored.
bool setPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, double value);
// Sets `parameter`, inside one change gesture, so that it reads back exactly `normalised` (as it
// read when that value was taken). A parameter keeps its value in its own units, and the round
// trip through them may land one step off, so nearby inputs are tried until one reads back exact.
void setNormalisedExactly (juce::AudioProcessorParameter& parameter, float normalised);
} // namespace ParameterWrites
