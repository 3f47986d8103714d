/*
 * Turns the text of a keyboard map into a KeyboardMap, or into a message saying what stopped it.
 * The text is split into lines and the blank ones are set aside with their numbers; then seven
 * header values are read by position, and what follows them is taken as the entries of the
 * mapping, one per key. The first problem ends the reading, and no partly filled map is handed out
 * with an error.
 */
#include "tuning/KeyboardMap.h"

#include "tuning/TuningFileText.h"

#include <cmath>

namespace
{
const juce::String mapFileKind ("Keyboard map");

KeyboardMap::Reading mapFailure (int line, const juce::String& message)
{
    return { std::nullopt, TuningFileText::problem (mapFileKind, line, message) };
}

// A header line that holds a whole number: both bounds are inclusive, and `member` says which
// field of the map receives the value.
struct WholeField
{
    const char* name;
    int minimum;
    int maximum;
    int KeyboardMap::*member;
};
} // namespace

KeyboardMap::Reading KeyboardMap::read (const juce::String& text)
{
    const auto file = TuningFileText::read (text, mapFileKind);
    if (file.error.isNotEmpty())
        return { std::nullopt, file.error };

    // Each value with the blank line, if any, that came just before it.
    std::vector<TuningFileText::Line> values;
    std::vector<int> blankLineBefore;
    auto lastBlank = 0;
    for (const auto& line : file.lines)
    {
        if (line.text.trim().isEmpty())
        {
            lastBlank = line.number;
            continue;
        }
        values.push_back (line);
        blankLineBefore.push_back (lastBlank);
        lastBlank = 0;
    }

    // The rows stand in the file's order, because row i is matched with value i. Only rows 0..4
    // exist; values 5 and 6 are handled apart, so header[i] must not be read for them.
    const WholeField header[] = {
        { "the map size", 0, TuningFileText::maximumEntries, &KeyboardMap::mapSize },
        { "the first note", 0, 127, &KeyboardMap::firstNote },
        { "the last note", 0, 127, &KeyboardMap::lastNote },
        { "the middle note", 0, 127, &KeyboardMap::middleNote },
        { "the reference note", 0, 127, &KeyboardMap::referenceNote },
    };
    constexpr size_t frequencyIndex = 5, formalOctaveIndex = 6, headerLines = 7;

    KeyboardMap map;
    const auto endLine = file.lastLineNumber + 1;

    for (size_t i = 0; i < headerLines; ++i)
    {
        const auto what = i < 5 ? juce::String (header[i].name)
                                : juce::String (i == frequencyIndex ? "the reference frequency" : "the formal octave degree");
        if (i >= values.size())
            return mapFailure (endLine, "the file ends before " + what);

        const auto word = TuningFileText::firstWord (values[i].text);
        const auto line = values[i].number;

        if (i == frequencyIndex)
        {
            const auto frequency = TuningFileText::parseDecimal (word);
            if (! frequency.has_value())
                return mapFailure (line, "\"" + word + "\" is not " + what);
            // Negated rather than written as <= 0, so that NaN is refused too.
            if (! (*frequency > 0.0))
                return mapFailure (line, what + " must lie above 0 Hz");
            map.referenceFrequency = *frequency;
            continue;
        }

        const auto value = TuningFileText::parseWholeNumber (word);
        if (! value.has_value())
            return mapFailure (line, "\"" + word + "\" is not " + what);

        const auto minimum = i == formalOctaveIndex ? 0 : header[i].minimum;
        const auto maximum = i == formalOctaveIndex ? TuningFileText::maximumEntries : header[i].maximum;
        // Both ends are allowed. The test comes before the casts to int below, so a value too
        // large for int is refused, not cut down.
        if (*value < minimum || *value > maximum)
            return mapFailure (line, what + " must lie in " + juce::String (minimum) + ".." + juce::String (maximum));

        if (i == formalOctaveIndex)
        {
            map.formalOctaveDegree = (int) *value;
            continue;
        }

        map.*(header[i].member) = (int) *value;
        if (header[i].member == &KeyboardMap::referenceNote)
            map.referenceNoteLine = line;
    }

    // Equal notes pass and leave a single sounding key. values[2] is the line of the last note.
    if (map.firstNote > map.lastNote)
        return mapFailure (values[2].number, "the last note lies below the first");

    // Entries left out at the end are keys that do not sound.
    map.degrees.assign ((size_t) map.mapSize, unmapped);
    // Cannot wrap below zero: the loop above has returned unless all seven header values are
    // there.
    const auto entries = values.size() - headerLines;
    // With a map size of 12, a thirteenth entry is values[19], and its line is the one named. With
    // a map size of 0, the first entry is already one too many.
    if (entries > (size_t) map.mapSize)
        return mapFailure (values[headerLines + (size_t) map.mapSize].number,
                           "an entry beyond the " + juce::String (map.mapSize) + " the map size gives");

    // A blank line just before the first entry or after the last one is accepted; only those
    // between two entries are refused.
    for (size_t e = 0; e < entries; ++e)
    {
        const auto& line = values[headerLines + e];

        // Skipped, a blank line among the entries would move every later key onto the degree
        // meant for the key before it.
        if (e > 0 && blankLineBefore[headerLines + e] > 0)
            return mapFailure (blankLineBefore[headerLines + e], "a blank line among the entries (a key that does not sound is \"x\")");

        const auto word = TuningFileText::firstWord (line.text);
        // Noted for "x" as well, so that index e means the same entry here and in `degrees`.
        map.entryLines.push_back (line.number);

        if (word.equalsIgnoreCase ("x"))
            continue;

        const auto degree = TuningFileText::parseWholeNumber (word);
        if (! degree.has_value())
            return mapFailure (line.number, "\"" + word + "\" is neither a scale degree nor \"x\"");
        // Refusing negative degrees also keeps -1 free to mean unmapped.
        if (*degree < 0 || *degree > TuningFileText::maximumEntries)
            return mapFailure (line.number, "the degree " + word + " lies outside 0.." + juce::String (TuningFileText::maximumEntries));
        map.degrees[e] = (int) *degree;
    }

    return { std::move (map), {} };
}
