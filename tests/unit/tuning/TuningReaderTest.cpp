// Labels: none
#include "tuning/InstanceTuning.h"
#include "tuning/Tuning.h"
#include "tuning/TuningFileText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// `steps` equal steps in cents, the last one `periodCents`.
juce::String equalStepsScale (int steps, double periodCents = 1200.0)
{
    // The step count goes in twice, once in the description line and once alone on the line the
    // reader takes as the number of pitches. Lines starting with "!" are comments. Each pitch then
    // gets six decimals, so 19 steps start at 63.157895 cents, while 12 steps come out as whole
    // hundreds.
    juce::String text = "! equal.scl\n!\n" + juce::String (steps) + " equal steps\n " + juce::String (steps) + "\n!\n";
    for (int step = 1; step <= steps; ++step)
        text << juce::String (periodCents * step / steps, 6) << "\n";
    return text;
}

// Five-limit just intonation written as ratios, with comments after the values.
const juce::String justMajor = "! just.scl\n"
                               "Just major\n"
                               "7\n"
                               "9/8   major second\n"
                               "5/4\n"
                               "4/3\n"
                               "3/2 fifth\n"
                               "5/3\n"
                               "15/8\n"
                               "2\n";

// The white keys from A (note 57, the middle note) play the seven degrees; middle C, the
// reference, sounds at 261.6256 Hz; the black keys do not sound.
const juce::String whiteKeysFromA = "! white.kbm\n"
                                    "12\n0\n127\n"
                                    "57\n"
                                    "60\n"
                                    "261.6256\n"
                                    "7\n"
                                    "0\nx\n1\n2\nx\n3\nx\n4\n5\nx\n6\nx\n";

// Note 60 at 261.6256 Hz, every key the next degree, only keys 36..96 sound.
const juce::String middleCLinear = "0\n36\n96\n60\n60\n261.6256\n0\n";

// Two degrees from middle C at 261.6256 Hz: `firstPitch` as written, then the octave.
juce::String twoNoteScale (const juce::String& firstPitch) { return "two\n2\n" + firstPitch + "\n2/1\n"; }

// Bohlen-Pierce: thirteen equal steps of the tritave 3/1.
juce::String bohlenPierce()
{
    // Starts from thirteen steps whose last value is the tritave in cents, rounded to six
    // decimals.
    auto text = equalStepsScale (13, 1200.0 * std::log2 (3.0));
    // Swaps that rounded last line for the exact ratio. The search text must be formatted just as
    // equalStepsScale wrote it, with the same value and six decimals: if it were not found, the
    // whole text would stay and 3/1 would become a fourteenth pitch under a count of 13.
    return text.upToLastOccurrenceOf (juce::String (1200.0 * std::log2 (3.0), 6), false, false) + "3/1\n";
}

// Reads texts that are expected to be good. A failure is recorded with the reader's message but
// does not stop the test: the caller gets a default Tuning, so a table of cases runs on to its
// end. Leaving out the map puts degree 0 on key 60 and 440 Hz on key 69.
Tuning build (const juce::String& scale, const juce::String& map = {})
{
    auto built = Tuning::fromTexts (scale, map);
    EXPECT_TRUE (built.tuning.has_value()) << built.error;
    return built.tuning.value_or (Tuning());
}
} // namespace

//==================================================================================================
TEST (TuningReader, TwelveEqualStepsWithoutAMapGiveTheStandardFrequenciesExactly)
{
    const auto tuning = build (equalStepsScale (12));
    // A loaded scale counts as non-standard even when its pitches equal the standard ones; the
    // pitches alone do not decide it.
    EXPECT_FALSE (tuning.isStandard());
    EXPECT_EQ (tuning.getDescription(), "12 equal steps");

    for (int key = 0; key < 128; ++key)
    {
        // Compared with == and no tolerance, so a change in how the tuning computes its powers of
        // two can fail here by a single bit. Key 57, for example, has to be exactly 220 Hz.
        EXPECT_EQ (tuning.frequencyOf (key), 440.0 * std::pow (2.0, (key - 69) / 12.0)) << "key " << key;
        EXPECT_TRUE (tuning.sounds (key)) << "key " << key;
    }
}

// Each row builds a tuning from its two texts and checks one key. An empty scale stands for twelve
// equal steps, as the linear map rows show: key 72 is twelve degrees above key 60 and sounds at
// twice its pitch.
TEST (TuningReader, ScalesAndMapsGiveTheirPitches)
{
    struct Case
    {
        const char* name;
        juce::String scale, map;
        int key;
        double hz; // 0: the key does not sound
    };
    const auto c = 261.6256;
    // Nine degrees are one period of seven plus degree 2, so the ratio is 2 * 5/4 = 2.5 and key 60
    // sounds at 440 / 2.5 = 176 Hz.
    const auto justC = 440.0 / (2 * 5.0 / 4.0); // key 69 is degree 9, a major third above the octave
    // Key 60 lies three keys above the middle note 57, and entry 3 of the map names degree 2, the
    // 5/4. Degree 0 on key 57 is therefore 261.6256 / 1.25 = 209.30048 Hz.
    const auto justA = c / (5.0 / 4.0);
    // A key's distance from the middle note splits into whole map lengths and an entry. In the row
    // where the period entry repeats, key 64 is 4 = 3 + 1 keys up: one period of 2/1, then entry
    // 1, which names degree 7, another 2/1, hence 4 * c. Entries missing from the end of a map
    // count as unmapped, so key 67, entry 10, is silent once the last lines are cut.
    const Case cases[] = {
        { "19-EDO: the step above A", equalStepsScale (19), {}, 70, 440.0 * std::pow (2.0, 1.0 / 19.0) },
        { "19-EDO: 19 keys up is the octave", equalStepsScale (19), {}, 88, 880.0 },
        { "19-EDO: nine keys down", equalStepsScale (19), {}, 60, 440.0 * std::pow (2.0, -9.0 / 19.0) },
        { "just: key 69 (degree 9) is the reference", justMajor, {}, 69, 440.0 },
        { "just: key 60 is degree 0", justMajor, {}, 60, justC },
        { "just: key 64 is the fifth", justMajor, {}, 64, justC * 1.5 },
        { "just: key 67 is the octave", justMajor, {}, 67, justC * 2 },
        { "just: key 53 is an octave down", justMajor, {}, 53, justC / 2 },
        { "map: the reference key", justMajor, whiteKeysFromA, 60, c },
        { "map: the middle key plays degree 0", justMajor, whiteKeysFromA, 57, justA },
        { "map: E is the fifth above A", justMajor, whiteKeysFromA, 64, justA * 1.5 },
        { "map: the next A repeats seven degrees up", justMajor, whiteKeysFromA, 69, justA * 2 },
        { "map: an A below", justMajor, whiteKeysFromA, 45, justA / 2 },
        { "map: B flat is unmapped", justMajor, whiteKeysFromA, 58, 0.0 },
        { "map: the key below the middle is unmapped", justMajor, whiteKeysFromA, 56, 0.0 },
        { "map: the last entry is left out", justMajor, whiteKeysFromA.upToLastOccurrenceOf ("6\n", false, false), 67, 0.0 },
        { "linear map from middle C", {}, middleCLinear, 72, 2 * c },
        { "linear map: A above middle C", {}, middleCLinear, 69, c * std::pow (2.0, 0.75) },
        { "linear map: below the first note", {}, middleCLinear, 35, 0.0 },
        { "linear map: above the last note", {}, middleCLinear, 97, 0.0 },
        { "tritave: 13 keys up triples", bohlenPierce(), {}, 82, 3 * 440.0 },
        { "tritave: one step up", bohlenPierce(), {}, 70, 440.0 * std::pow (3.0, 1.0 / 13.0) },
        { "tritave: 13 keys down", bohlenPierce(), {}, 56, 440.0 / 3 },
        { "a ratio of thirteen-digit terms", twoNoteScale ("1000000000000/282429536481"), middleCLinear, 61, c * 1.0e12 / std::pow (3.0, 24) },
        { "a ratio of the largest 64-bit terms", twoNoteScale ("18446744073709551615/9223372036854775807"), middleCLinear, 61, c * 2 },
        { "a ratio of 19-digit terms", twoNoteScale ("3000000000000000000/1000000000000000000"), middleCLinear, 61, c * 3 },
        { "a comment straight after cents", twoNoteScale ("1091.!"), middleCLinear, 61, c * std::pow (2.0, 1091.0 / 1200) },
        { "a comment straight after a ratio", twoNoteScale ("21/20!C#"), middleCLinear, 61, c * 21 / 20 },
        { "a comment straight after a map entry", justMajor, "2\n0\n127\n60\n60\n261.6256\n7\n0\n2!third\n", 61, c * 5 / 4 },
        { "a map entry naming the period", justMajor, "3\n0\n127\n60\n60\n261.6256\n7\n0\n7\n2\n", 61, c * 2 },
        { "the period entry repeats a period up", justMajor, "3\n0\n127\n60\n60\n261.6256\n7\n0\n7\n2\n", 64, c * 4 },
        { "blank lines before and after the entries", justMajor, "3\n0\n127\n60\n60\n261.6256\n7\n\n0\n4\n2\n\n\n", 61, c * 3 / 2 },
    };

    for (const auto& t : cases)
    {
        const auto tuning = build (t.scale, t.map);
        EXPECT_EQ (tuning.sounds (t.key), t.hz > 0.0) << t.name;
        // For a silent key only the sounds() flag is checked; what frequencyOf() returns for it is
        // left open.
        if (t.hz > 0.0)
        {
            // The tolerance is relative, so low and high keys are held to the same musical
            // accuracy. 1e-8 is about 0.00002 cents, well above the rounding of the six-decimal
            // cents in the scale texts.
            EXPECT_NEAR (tuning.frequencyOf (t.key), t.hz, t.hz * 1e-8) << t.name;
        }
    }
}

// One instance goes through all the bad files in turn. Each must be refused with the file and line
// at fault, and must leave the good tuning loaded at the start untouched, so the rows need no
// reset between them.
TEST (TuningReader, BadFilesNameTheLineAndLeaveTheTuningAsItWas)
{
    // A comment line of 41 bytes with its newline, to grow a file past the size limit.
    const auto padding = "!" + juce::String::repeatedString ("x", 39) + "\n";
    const auto hugeScale = "big\n1\n2/1\n" + juce::String::repeatedString (padding, 1700);
    const auto hugeMap = middleCLinear + juce::String::repeatedString (padding, 1700);

    struct Case
    {
        const char* name;
        juce::String scale, map;
        const char* file;
        // Counted from 1 over all lines of the text, comments included.
        int line;
        const char* says = ""; // a part of the message, where the cause matters
    };
    const Case cases[] = {
        { "zero notes", "none\n0\n", {}, "Scale", 2 },
        { "ratio of 0", "d\n2\n0/1\n2/1\n", {}, "Scale", 3 },
        { "ratio below 0", "d\n2\n3/2\n-2/1\n", {}, "Scale", 4 },
        { "denominator 0", "d\n2\n3/0\n2/1\n", {}, "Scale", 3 },
        { "fewer pitches than the count", "d\n3\n9/8\n2/1\n", {}, "Scale", 2 },
        { "more pitches than the count", "d\n1\n3/2\n2/1\n", {}, "Scale", 4 },
        { "text for a pitch", "d\n2\nfifth\n2/1\n", {}, "Scale", 3 },
        { "text for the count", "d\ntwelve\n2/1\n", {}, "Scale", 2 },
        { "two points in cents", "d\n2\n1.2.3\n2/1\n", {}, "Scale", 3 },
        { "count over the limit", "d\n1025\n2/1\n", {}, "Scale", 2 },
        { "period not above the unison", "d\n2\n100.0\n-100.0\n", {}, "Scale", 4 },
        { "no count", "! only a comment\nd\n", {}, "Scale", 3 },
        { "huge scale", hugeScale, {}, "Scale", 3 + (65536 - 10) / 41 + 1 },
        { "text in the map header", {}, "12\n0\nhigh\n60\n69\n440.0\n12\n", "Keyboard map", 3 },
        { "reference frequency 0", {}, "0\n0\n127\n60\n69\n0.0\n0\n", "Keyboard map", 6 },
        { "first note above the last", {}, "0\n90\n30\n60\n69\n440\n0\n", "Keyboard map", 3 },
        { "note out of the MIDI range", {}, "0\n0\n128\n60\n69\n440\n0\n", "Keyboard map", 3 },
        { "the map ends in the header", {}, "! m\n0\n0\n127\n60\n", "Keyboard map", 6 },
        { "more entries than the size", {}, "2\n0\n127\n60\n60\n440\n0\n0\n1\n2\n", "Keyboard map", 10 },
        { "text for an entry", {}, "2\n0\n127\n60\n60\n440\n0\n0\nmi\n", "Keyboard map", 9 },
        { "a map past the scale's period", justMajor, "3\n0\n127\n60\n60\n440\n0\n0\n8\n2\n", "Keyboard map", 9, "past the scale's period" },
        { "a ratio term past 64 bits", "d\n2\n18446744073709551616/1\n2/1\n", {}, "Scale", 3, "too large" },
        { "a ratio denominator past 64 bits", "d\n2\n3/99999999999999999999\n2/1\n", {}, "Scale", 3, "too large" },
        { "a comment mark before any digit", "d\n2\n  !3/2\n2/1\n", {}, "Scale", 3, "missing" },
        { "a blank line among the entries", {}, "3\n0\n127\n60\n60\n440\n0\n0\n\n1\n2\n", "Keyboard map", 9, "blank line" },
        { "a blank line with a comment among the entries", {}, "3\n0\n127\n60\n60\n440\n0\n0\n1\n! gap\n  \n2\n", "Keyboard map", 11, "blank line" },
        { "the reference key unmapped", justMajor, whiteKeysFromA.replace ("\n60\n", "\n61\n"), "Keyboard map", 6 },
        { "huge map", {}, hugeMap, "Keyboard map", 7 + (65536 - 25) / 41 + 1 },
    };

    InstanceTuning instance;
    // The starting tuning differs from the standard one in both scale and map, so a failed load
    // that fell back to the standard would show below. It has to succeed, or the comparisons would
    // prove nothing.
    ASSERT_EQ (instance.load (justMajor, whiteKeysFromA), "");
    // Taken by value before the first bad load, as the state every later one is compared with.
    const auto before = instance.current();

    for (const auto& t : cases)
    {
        const auto error = instance.load (t.scale, t.map);
        EXPECT_TRUE (error.startsWith (juce::String (t.file) + ", line " + juce::String (t.line) + ": ")) << t.name << ": " << error;
        EXPECT_TRUE (error.contains (t.says)) << t.name << ": " << error;

        const auto after = instance.current();
        EXPECT_EQ (after.getScaleText(), before.getScaleText()) << t.name;
        EXPECT_EQ (after.getMapText(), before.getMapText()) << t.name;
        // The computed key tables are compared as well as the texts, since a load could keep the
        // old texts and still have changed the pitches.
        EXPECT_EQ (after.getKeys().frequencies, before.getKeys().frequencies) << t.name;
        EXPECT_EQ (after.getKeys().sounds, before.getKeys().sounds) << t.name;
    }
}

// The steps build on each other: map alone, scale added under it, map removed, then everything
// reset. Each check picks a key whose pitch depends on the half that was not just loaded.
TEST (TuningReader, ANewScaleKeepsTheMapAndANewMapKeepsTheScale)
{
    InstanceTuning instance;
    ASSERT_EQ (instance.loadKeyboardMap (middleCLinear), "");
    EXPECT_NEAR (instance.current().frequencyOf (72), 2 * 261.6256, 1e-9); // twelve equal steps under the map

    ASSERT_EQ (instance.loadScale (equalStepsScale (19)), "");
    // Key 79 is 19 keys above the map's reference, one octave in the new scale. With the map lost,
    // the reference would be 440 Hz on key 69 again.
    EXPECT_NEAR (instance.current().frequencyOf (79), 2 * 261.6256, 1e-9);
    // Key 30 lies below the map's first note, 36, so its silence also shows that the map is still
    // in force.
    EXPECT_FALSE (instance.current().sounds (30));

    ASSERT_EQ (instance.loadKeyboardMap ({}), "");
    // Without a map the reference is back at 440 Hz on key 69, and 19 keys up is still the octave,
    // so the scale has stayed.
    EXPECT_NEAR (instance.current().frequencyOf (88), 880.0, 1e-9);

    instance.resetToStandard();
    EXPECT_TRUE (instance.current().isStandard());
    EXPECT_EQ (instance.current().getScaleText(), "");
}

// Files can hold anything; JUCE's strings read past their end on broken UTF-8 (the fuzzer found
// it in a scale's text), so a file's broken sequences become U+FFFD before any string holds them.
TEST (TuningReader, FilesWithBrokenUtf8AreReadAsRepairedText)
{
    const auto file = juce::File::createTempFile (".scl");
    const unsigned char bytes[] = { 0xef, 0xbb, 0xbf, 'P', 0xff, 0xc3, '\n', '1', '\n', '2', '/', '1', ' ', 0xe2, 0x82, '\n' };
    // Written as raw bytes, because passing them through a juce::String would defeat the purpose
    // of the test.
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));

    const auto text = TuningFileText::readFile (file);
    file.deleteFile();
    // The file has three bytes before the P, and the text must begin with the P itself, followed
    // by the replacement character.
    EXPECT_TRUE (text.startsWith (juce::String::fromUTF8 ("P\xef\xbf\xbd"))) << text;

    // The repair must leave the line breaks alone: if one were swallowed with the broken bytes
    // before it, the count would no longer be on the second line and the scale would not build.
    const auto tuning = build (text);
    EXPECT_TRUE (tuning.getDescription().startsWithChar ('P'));
    EXPECT_NEAR (tuning.frequencyOf (70), 880.0, 1e-9); // one note a period of 2/1: every key an octave
}
