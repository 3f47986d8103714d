#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The JSON form of a bank: an object whose only key holds the array of preset objects. Each preset
// object carries its properties in one fixed order: the name, the 100 table values, the mono
// switch, the 65 effect values, the routing levels, the routing switches and the node positions.
namespace PresetBankFormat
{
extern const juce::String legacyBankName; // "QuorlSynthPresetsV3"
extern const juce::String legacyPresetsKey; // "Presets": where that bank keeps its array

juce::var programToJson (const QuorlSynthProgram& program);
juce::var bankToJson (const std::vector<QuorlSynthProgram>& programs);

// JUCE's multi-line JSON layout: the first line is "{", the second holds the bank key.
juce::String bankToText (const std::vector<QuorlSynthProgram>& programs);

// Missing properties read as 0; an element that is not an object gives a program of zeros.
QuorlSynthProgram programFromJson (const juce::var& element);

// Anything that is not a bank (malformed text, another top-level key, a non-array) gives no
// programs. The legacy bank is read from its own key; if that key holds no array the regular
// key is tried, so a legacy bank saved by this plug-in stays readable.
// Banks in the plain shape this plug-in writes are read directly (PresetBankReader); anything
// else is parsed into a JSON document first.
std::vector<QuorlSynthProgram> programsFromText (const juce::String& text, bool isLegacyBank);

// The same, but nothing at all for text that is not a bank, so that an empty bank and a file this
// plug-in cannot read are told apart.
std::optional<std::vector<QuorlSynthProgram>> bankFromText (const juce::String& text, bool isLegacyBank);

// How many members the top-level object of a parsed bank text holds, repeated keys counted each
// time. A bank holds exactly one; anything more is kept only by leaving the file as it is, since a
// bank is always written with the one key.
int countTopLevelMembers (const juce::String& text);

// The same, always through the JSON document: the reference the direct reader must agree with.
std::vector<QuorlSynthProgram> programsFromDocument (const juce::String& text, bool isLegacyBank);
} // namespace PresetBankFormat
