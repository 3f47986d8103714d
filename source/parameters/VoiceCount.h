#pragma once

#include "parameters/HostParameters.h"

#include <juce_core/juce_core.h>

// How many notes sound at once (the "Voices" parameter). Six is what every sound played before the
// count could be chosen, so a program, bank or project that names none plays with six.
// "Monophonic" overrides it: one voice with glide, whatever the count says.
namespace VoiceCount
{
constexpr int minVoices = 1;
constexpr int maxVoices = 32;
constexpr int defaultVoices = 6;

extern const juce::String parameterId;

// A number from a file or a host as a count: whole voices (toward zero), clamped to the range;
// anything that is not a finite number reads as the default.
int fromStored (double value) noexcept;

// Appends the parameter to the host's list; it comes after every parameter older projects know.
void create (HostParameters::Tree& tree);
} // namespace VoiceCount
