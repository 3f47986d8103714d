#pragma once

#include "presets/QuorlSynthProgram.h"

#include <juce_core/juce_core.h>

#include <vector>

// A bank file on disk: the JSON text in UTF-8 followed by one zero byte. Readers stop at the first
// zero byte, so whatever follows it never matters.
namespace PresetBankFile
{
// The most presets a bank is written with. Every preset is written with all its values (about
// 17 KB), so this keeps a written bank well inside the size a bank may be read at, however few
// values the presets it was read from held.
constexpr size_t maximumPresets = 3000;

// What a bank file held when it was read.
struct Contents
{
    enum class Kind
    {
        missing, // no file there
        empty, // a file with nothing in it, or only white space: it holds nothing to lose
        bank, // a bank this plug-in reads
        otherData, // a bank that also holds what this plug-in does not keep: read, never written
        unreadable // a file that could not be opened or parsed: its presets are listed as none
    };

    Kind kind = Kind::missing;
    std::vector<QuorlSynthProgram> programs;
    juce::String problem; // for otherData and unreadable: why, in words the user is shown
    juce::MemoryBlock bytes; // exactly what was read, to tell later whether the file changed
};

// Reads a bank without creating anything. Only a regular file of at most
// BankFileBytes::maximumBankBytes is read.
Contents load (const juce::File& file);

// The bytes a bank file holds for `programs`.
juce::MemoryBlock encode (const std::vector<QuorlSynthProgram>& programs);

// A file that cannot be opened is created empty (with its folders) and reads as an empty bank, as
// does anything that is not a bank.
std::vector<QuorlSynthProgram> read (const juce::File& file);

// Replaces the file atomically. Returns false, leaving the old file in place, when it fails.
bool write (const juce::File& file, const std::vector<QuorlSynthProgram>& programs);

// The text of the file up to its first zero byte (or its end).
juce::String readTextUpToZero (juce::InputStream& in);

bool isLegacyBank (const juce::File& file);
} // namespace PresetBankFile
