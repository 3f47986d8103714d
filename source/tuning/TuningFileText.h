#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The line reading and number syntax the scale and keyboard-map readers share. Both file types
// come from users and from host projects, so every value is checked before it is used and every
// complaint names the line it is about.
namespace TuningFileText
{
// A scale or map this long is already far beyond any real one; the limits keep a hostile file
// from costing time or memory.
constexpr int maximumBytes = 64 * 1024;
constexpr int maximumEntries = 1024;

struct Line
{
    int number = 0; // 1-based, as an editor shows it
    juce::String text;
};

struct Lines
{
    std::vector<Line> lines; // every line but the "!" comments, in order
    int lastLineNumber = 0;
    juce::String error; // empty when the text was read
};

// Splits `text` into lines (LF, CRLF or CR), dropping comment lines. `fileKind` starts messages.
Lines read (const juce::String& text, const juce::String& fileKind);

// The first word of a line, up to whitespace or a "!": what follows it is a comment. The
// archive's files write comments straight after a value too ("1091.!", "21/20!C#").
juce::String firstWord (const juce::String& line);

// A whole number written as digits with an optional sign, at most twelve digits.
std::optional<long long> parseWholeNumber (const juce::String& word);

// Digits alone, as a ratio's terms are written. Published just scales hold terms of thirteen
// digits and more, so any that fit 64 bits are read; `tooLarge` tells a longer one from text.
std::optional<juce::uint64> parseRatioTerm (const juce::String& word, bool& tooLarge);

// Digits with one "." (and an optional sign), as Scala writes cents and frequencies.
std::optional<double> parseDecimal (const juce::String& word);

juce::String problem (const juce::String& fileKind, int lineNumber, const juce::String& message);
} // namespace TuningFileText

namespace TuningFileText
{
// The text of a scale or map file, read no further than one byte past the size limit, so a huge
// file is refused by the reader (naming the line) without being read whole.
juce::String readFile (const juce::File& file);

// A file's bytes as text. JUCE's strings trust their UTF-8 (a broken sequence makes them read past
// their end), and a file can hold anything: broken sequences become U+FFFD first.
juce::String textFromBytes (const void* data, size_t size);
} // namespace TuningFileText
