#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Moves programs in and out of the parameters. Values go in the parameters' own units; each
// parameter clamps what it receives and rounds it to its steps.
namespace ProgramParameters
{
enum class WriteMode
{
    // Through the parameter tree (getParameterAsValue), for the message thread.
    valueTree,
    // Straight to the parameters, which tell the host; safe from any thread, the tree follows on
    // the message thread.
    parameters
};

// Order: the table values, the mono switch, the effect values, the routing levels, the routing
// switches, then the node positions (x then y, node by node).
void apply (const QuorlSynthProgram& program, juce::AudioProcessorValueTreeState& state,
            WriteMode mode = WriteMode::valueTree);

// A program named `name` holding the current values; switches and positions truncated to int.
QuorlSynthProgram capture (const juce::String& name, juce::AudioProcessorValueTreeState& state);
} // namespace ProgramParameters
