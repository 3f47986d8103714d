#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Gives the synthesizer a random sound: every table parameter except the two fine tunings gets a
// value drawn uniformly inside its range. Effect and routing parameters are never touched.
namespace ParameterRandomizer
{
// One pass. Every row draws its number before the exclusion list is consulted, so excluding a
// parameter leaves the others' values unchanged for the same generator state. The master volume
// goes back to its default unless excluded, and the mono switch always ends off.
void randomize (juce::AudioProcessorValueTreeState& state, const std::vector<juce::String>& excluded,
                juce::Random& random = juce::Random::getSystemRandom());

// Adds `id` (duplicates allowed) or removes its first occurrence.
void updateExclusions (std::vector<juce::String>& excluded, const juce::String& id, bool add);
} // namespace ParameterRandomizer
