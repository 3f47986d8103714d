#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <vector>

constexpr int NUM_OF_DEFAULT_PRESET = 49;

// The factory table: one row of 101 values per factory program, in the column order of
// ProgramLayout (100 table values, then the mono switch).
extern const std::vector<float> param[NUM_OF_DEFAULT_PRESET];

namespace FactoryPresets
{
extern const juce::String bankName; // "Factory"

// In -> Chorus -> Delay -> Reverb -> Out, with the nodes laid out for the routing editor.
void applyFactoryRouting (QuorlSynthProgram& program);

// Program "Factory <index + 1>" built from row `index` of the table.
QuorlSynthProgram createFactoryProgram (int index);

std::vector<QuorlSynthProgram> createFactoryPrograms();

// Writes the factory bank file into `folder`, as the factory reset does. Returns false on failure.
bool writeFactoryBank (const juce::File& folder);
} // namespace FactoryPresets
