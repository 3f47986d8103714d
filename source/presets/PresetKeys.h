#pragma once

#include "parameters/ParametersData.h"
#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <vector>

// The property names of a preset object and how their values become a program. Both bank readers
// (the document reader and the direct one) go through `programFromValues`, so a value reads the
// same whichever of them took the file.
struct PresetKeys
{
    static constexpr int numNodes = QuorlSynthProgram::numNodes;

    juce::Identifier name { "PresetName" };
    // Optional, and not among `values`: a bank written before it existed reads as the default
    // range, and a program at the default range is written without it, so older readers see the
    // files they always saw.
    juce::Identifier pitchBendRange { "PitchBendRange" };
    // Optional in the same way: missing means six voices.
    juce::Identifier voices { "Voices" };
    // Optional in the same way: each path's unison under its parameter's identifier, written only
    // when it differs from the default.
    juce::Identifier unison[2][QuorlSynthProgram::numUnisonValues];
    juce::Identifier mono;
    std::vector<juce::Identifier> table, effects;
    juce::Identifier levels[numNodes][numNodes], switches[numNodes][numNodes];
    juce::Identifier nodeX[numNodes], nodeY[numNodes];

    // Every value's key, in file order: the table, mono, the effects, the routing levels, the
    // routing switches, then x and y node by node.
    std::vector<juce::Identifier> values;

    PresetKeys();
};

// Built once: reading a bank looks up every key of every preset.
const PresetKeys& presetKeys();

// A unison value from a file: clamped to its parameter's range, voices in whole numbers toward
// zero; anything that is not a finite number reads as the default.
float unisonFromStored (int path, int row, double value);

// `values` holds one number per key of `presetKeys().values`, in that order (0 for a missing key).
// Numbers beyond the float range read as 0; switches and positions are truncated toward zero.
QuorlSynthProgram programFromValues (const juce::String& name, const std::vector<double>& values);
