#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Reads a bank straight from its text into programs, without building a JSON document: the
// factory bank holds about 24 000 values, and building a document of them was most of the time a
// host waits for a new instance.
//
// It takes the shape banks have — one object whose keys hold arrays of preset objects whose
// values are numbers, true, false, null or (the name) text — and reads it exactly as the document
// would be read: the same number parser, the last of repeated keys winning, unknown keys ignored,
// trailing commas and whatever follows the closing brace accepted. For anything else (another
// top-level key, nested values, text where a number belongs, a syntax error, characters JUCE's
// parser might take as white space) it gives no answer and the caller reads the document instead.
namespace PresetBankReader
{
std::optional<std::vector<QuorlSynthProgram>> read (const juce::String& text, bool isLegacyBank);
} // namespace PresetBankReader
