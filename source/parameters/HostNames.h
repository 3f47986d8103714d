#pragma once

#include "parameters/HostParameters.h"

// The name, value format and group a host shows for each parameter, from its place in the synth.
// The editor keeps its own short labels from the parameter tables.
namespace HostNames
{
struct Described
{
    juce::String name;
    ValueFormat format = ValueFormat::plain;
    HostParameters::GroupPath path;
};

enum class SynthTable
{
    ampEnvelope,
    filterEnvelope,
    filter,
    oscillator,
    lfo,
    legacyDelay,
    legacyReverb,
    legacyChorus,
    algorithm,
    unison
};

Described effect (int valueTreeNameIndex);
Described routingLevel (int source, int destination);
Described routingSwitch (int source, int destination);
Described nodePosition (int node, char axis);

// path: 0 or 1; lfo: 0..3 for SynthTable::lfo, ignored otherwise.
Described synth (SynthTable table, int path, int lfo, int row);
Described monophonic();

juce::String nodeName (int node);
} // namespace HostNames
