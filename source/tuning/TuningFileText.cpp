/*
 * Turns the raw bytes of a tuning file into numbered lines, and single words of those lines into
 * numbers. Bytes pass through textFromBytes() before they become a string; read() then splits that
 * string, firstWord() cuts the value off a line and a parse function checks it. The parsers return
 * nothing for a word they refuse, leaving it to the caller to word the message with problem().
 */
#include "tuning/TuningFileText.h"

#include "support/RegularFileReader.h"
#include "support/Utf8Repair.h"

#include <cmath>
#include <limits>

namespace TuningFileText
{
juce::String problem (const juce::String& fileKind, int lineNumber, const juce::String& message)
{
    return fileKind + ", line " + juce::String (lineNumber) + ": " + message;
}

Lines read (const juce::String& text, const juce::String& fileKind)
{
    Lines result;
    auto bytes = 0;
    auto number = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        ++number;
        const auto start = p;
        while (! p.isEmpty() && *p != '\n' && *p != '\r')
            ++p;
        const juce::String line (start, p);

        if (! p.isEmpty())
        {
            // CRLF is one line ending, so the numbers match an editor's. Looking one character
            // ahead is fine after a final CR, as the string's terminator follows it.
            if (*p == '\r' && *(p + 1) == '\n')
                ++p;
            ++p;
        }

        // Measured while reading, so the message can name the line that goes past the limit.
        bytes += (int) line.getNumBytesAsUTF8() + 1;
        // Comment lines count toward the size as well, since they are dropped only further down.
        if (bytes > maximumBytes)
        {
            // A caller that gets an error gets no partial set of lines with it.
            result.lines.clear();
            result.error = problem (fileKind, number, "the file is larger than " + juce::String (maximumBytes / 1024) + " KB");
            return result;
        }

        if (! line.startsWithChar ('!'))
            result.lines.push_back ({ number, line });
    }

    result.lastLineNumber = number;
    return result;
}

// A blank line, or one that starts with "!", gives an empty word, which all three parsers below
// refuse.
juce::String firstWord (const juce::String& line)
{
    const auto trimmed = line.trimStart();
    auto end = trimmed.getCharPointer();
    while (! end.isEmpty() && ! end.isWhitespace() && *end != '!')
        ++end;
    return juce::String (trimmed.getCharPointer(), end);
}

namespace
{
// Twelve digits reach at most 999999999999, far inside 64 bits, so parseWholeNumber() needs no
// overflow test. Leading zeros count as digits.
constexpr int maximumDigits = 12;

// The digits after an optional sign, or an empty string when there are none or others follow.
bool splitSign (const juce::String& word, bool& negative, juce::String& rest)
{
    negative = word.startsWithChar ('-');
    // Takes off one sign at most and leaves checking the rest to the callers: "--5" becomes "-5",
    // which their digit tests refuse.
    rest = (word.startsWithChar ('-') || word.startsWithChar ('+')) ? word.substring (1) : word;
    return rest.isNotEmpty();
}
} // namespace

std::optional<long long> parseWholeNumber (const juce::String& word)
{
    bool negative = false;
    juce::String digits;
    if (! splitSign (word, negative, digits) || digits.length() > maximumDigits
        || ! digits.containsOnly ("0123456789"))
        return std::nullopt;

    const auto value = digits.getLargeIntValue();
    return negative ? -value : value;
}

std::optional<juce::uint64> parseRatioTerm (const juce::String& word, bool& tooLarge)
{
    tooLarge = false;
    if (word.isEmpty() || ! word.containsOnly ("0123456789"))
        return std::nullopt;

    juce::uint64 value = 0;
    for (auto p = word.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto digit = (juce::uint64) (*p - '0');
        // Tests before multiplying, as unsigned overflow would wrap unnoticed. With value
        // 1844674407370955161 a next digit of 5 just fits (the largest value ends in 1615), while
        // a 6 lowers the bound to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<juce::uint64>::max() - digit) / 10)
        {
            tooLarge = true;
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<double> parseDecimal (const juce::String& word)
{
    bool negative = false;
    juce::String number;
    // Both searches give -1 for a word without a dot, so "440" passes, as do ".5" and "5."; an
    // exponent such as "1e3" does not.
    if (! splitSign (word, negative, number) || ! number.containsOnly ("0123456789.")
        || number.indexOfChar ('.') != number.lastIndexOfChar ('.') || number == ".")
        return std::nullopt;

    const auto value = number.getDoubleValue();
    // The number of digits is not limited here, so a very long run could leave the range of a
    // double.
    if (! std::isfinite (value))
        return std::nullopt;
    return negative ? -value : value;
}
} // namespace TuningFileText

namespace TuningFileText
{
juce::String readFile (const juce::File& file)
{
    // One byte past the limit is read, so that the reader can tell the player the file is too large.
    const auto read = RegularFileReader::readStart (file, (size_t) maximumBytes + 1);
    // A file that could not be read gives the same empty text as an empty file.
    if (! read.wasRead())
        return {};
    return textFromBytes (read.bytes.getData(), read.bytes.getSize());
}

juce::String textFromBytes (const void* data, size_t size)
{
    auto bytes = static_cast<const unsigned char*> (data);
    // Drops a UTF-8 byte order mark, which would otherwise stand before a "!" on the first line
    // and keep read() from seeing a comment there.
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    const auto repaired = Utf8Repair::repair (bytes, size);
    return juce::String::fromUTF8 (repaired.data(), (int) repaired.size());
}
} // namespace TuningFileText
