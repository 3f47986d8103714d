#pragma once

#include "support/RoutingChangeSequence.h"
#include "presets/QuorlSynthProgram.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Moves programs in and out of the parameters. Values go in the parameters' own units; each
// parameter clamps what it receives and rounds it to its steps.
namespace ProgramParameters
{
// Order: the table values, the mono switch, the effect values, the routing levels, the routing
// switches, then the node positions (x then y, node by node). Every value lands on its parameter
// object at once and the host is told, from whichever thread the host switched programs on; the
// parameter tree follows on the message thread.
// The routing switches are written inside one change of `routing`, so the audio thread plays the
// old routing or the new one, never a mixture.
void apply (const QuorlSynthProgram& program, juce::AudioProcessorValueTreeState& state, RoutingChangeSequence& routing);

// Each parameter `program` sets and the normalised value it reads back once apply() has written
// it, without writing anything.
void forEachValue (const QuorlSynthProgram& program, juce::AudioProcessorValueTreeState& state,
                   const std::function<void (juce::RangedAudioParameter&, float normalised)>& visit);

// A program named `name` holding the current values; switches and positions truncated to int.
QuorlSynthProgram capture (const juce::String& name, juce::AudioProcessorValueTreeState& state);
} // namespace ProgramParameters
