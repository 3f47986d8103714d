#pragma once

#include "parameters/HostParameters.h"
#include "parameters/ParametersData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The raw values of the 65 effect parameters, indexed by EffectParam; reading one is a pointer
// dereference, so an effect can be driven by the processor or by a test's own atomics alike.
using EffectValues = std::array<std::atomic<float>*, EffectParam::count>;

// The parameters the ten effects and the dry/wet mix read. Their identifiers are the upper-case
// names of valueTreeNames; every part of the plug-in finds them here.
namespace EffectParameters
{
const juce::String& id (int effectParam);

// Creates them in the host's order (the rows of effectParameterDefinitions).
void create (HostParameters::Tree& tree);

// Looks their raw values up once, so that the audio thread never searches for an identifier.
EffectValues bind (juce::AudioProcessorValueTreeState& state);
} // namespace EffectParameters
