#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <vector>

// A bank file on disk: the JSON text in UTF-8 followed by one zero byte. Readers stop at the first
// zero byte, so whatever follows it never matters.
namespace PresetBankFile
{
// A file that cannot be opened is created empty (with its folders) and reads as an empty bank, as
// does anything that is not a bank.
std::vector<QuorlSynthProgram> read (const juce::File& file);

// Replaces the file atomically. Returns false, leaving the old file in place, when it fails.
bool write (const juce::File& file, const std::vector<QuorlSynthProgram>& programs);

// The text of the file up to its first zero byte (or its end).
juce::String readTextUpToZero (juce::InputStream& in);

bool isLegacyBank (const juce::File& file);
} // namespace PresetBankFile
