#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <vector>

// Writes a program list as the C++ source of the factory table, so sounds designed in the plug-in
// can become factory sounds: a header, then one line of 101 values per program (table values and
// the mono switch, each as std::to_string formats a float).
namespace ProgramTableExport
{
extern const juce::String fileName; // "PimSynth.txt"

// Empty for an empty list.
juce::String createText (const std::vector<QuorlSynthProgram>& programs);

// Replaces the file's content (no terminating zero). Refuses an empty list.
bool write (const juce::File& file, const std::vector<QuorlSynthProgram>& programs);
} // namespace ProgramTableExport
