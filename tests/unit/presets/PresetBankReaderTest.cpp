// Labels: none
#include "helpers/ProgramComparison.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFormat.h"
#include "presets/PresetBankReader.h"

#include <gtest/gtest.h>

namespace
{
// Wraps comma-separated preset objects, pasted in unchecked, in the regular key's array, so
// malformed text reaches the readers as given. An empty argument makes a bank with an empty array.
juce::String bank (const juce::String& presets) { return "{ \"QuorlSynthPresets\": [ " + presets + " ] }"; }

// A program whose name needs every kind of escape the bank writer uses.
QuorlSynthProgram escapedNameProgram()
{
    // Starting from a factory program leaves the other fields at realistic values, so this case
    // differs from the factory bank's only in what the next two lines set.
    auto program = FactoryPresets::createFactoryProgram (7);
    program.name = juce::String::fromUTF8 ("Pad \"Soft\"\\ caf\xc3\xa9 \xf0\x9f\x8e\xb9\ttab/slash");
    // -0.0f == 0.0f is true, so a lost sign shows only when the values are compared by their bits.
    program.effectValues[3] = -0.0f;
    return program;
}
} // namespace

// The direct reader is only worth having if it reads every bank exactly as the JSON document
// reader does: same names, same values to the bit, same refusals. Each text here is read both
// ways; "direct" says whether the direct reader must take it (so the comparison is not one of the
// document reader with itself) or must leave it to the document.
TEST (PresetBankReader, ReadsEveryBankExactlyAsTheDocumentDoes)
{
    struct Case
    {
        const char* what;
        juce::String text;
        // Handed to both readers: true prefers the "Presets" key, false looks only at
        // "QuorlSynthPresets".
        bool legacy;
        // False does not mean that the bank is refused, only that the direct reader must hand it
        // on: a number given as text still yields a value through the document.
        bool direct;
    };
    // The rows run from texts the direct reader takes to ones it must leave alone. In "a cut
    // bank", dropping four characters removes " ] }", so the preset object is whole while the
    // array and the outer object stay open.
    const Case cases[] {
        { "the factory bank", PresetBankFormat::bankToText (FactoryPresets::createFactoryPrograms()), false, true },
        { "escaped names, -0 and integers as written", PresetBankFormat::bankToText ({ escapedNameProgram() }), false, true },
        { "empty bank", bank (""), false, true },
        { "object without the bank's key", "{}", false, true },
        { "trailing commas", bank ("{ \"PresetName\": \"A\", \"cutoff\": 0.5, },"), false, true },
        { "every ASCII white space", "\t\r\n{\x0b\"QuorlSynthPresets\"\x0c:\n[{\"cutoff\"\r:\t0.25}\n]\n}", false, true },
        { "repeated keys: the last wins", bank ("{ \"PresetName\": \"A\", \"cutoff\": 0.5, \"PresetName\": \"B\", \"cutoff\": 0.75 }"), false, true },
        { "unknown keys of every plain kind", bank ("{ \"x\": \"text\", \"y\": true, \"z\": null, \"w\": -3e2, \"cutoff\": 1 }"), false, true },
        { "numbers as JUCE reads them",
          bank ("{ \"cutoff\": -5, \"q\": -0, \"volumegen\": -0.0, \"XCOORD0\": 007, \"YCOORD0\": 12345678901,"
                " \"EFFECTCONN0-1\": 1E2, \"PAREFFECTCONNVOL0-1\": 1.5e-3, \"PAREFFECTCONNVOL0-2\": 2.,"
                " \"PAREFFECTCONNVOL0-3\": 0.1234567890123456789012, \"PAREFFECTCONNVOL0-4\": 1e999,"
                " \"PAREFFECTCONNVOL0-5\": 1e-999, \"PAREFFECTCONNVOL0-6\": 3.4028236e38, \"PAREFFECTCONNVOL0-7\": 888888888888888888 }"),
          false, true },
        { "a minus sign apart from its digits", bank ("{ \"cutoff\": - 5, \"lfodept\":- 0.0, \"q\": -\t1e2 }"), false, false },
        { "true, false and null as values", bank ("{ \"syhthMono\": true, \"cutoff\": false, \"q\": null }"), false, true },
        { "an escaped key", bank ("{ \"\\u0063utoff\": 0.5, \"PresetName\": \"\\u00e9\\n\" }"), false, true },
        { "text after the closing brace", bank ("{ \"cutoff\": 0.5 }") + " trailing { [ \"garbage", false, true },
        { "legacy bank with both keys", "{ \"Presets\": [ { \"PresetName\": \"Old\" } ], \"QuorlSynthPresets\": [ {}, {} ] }", true, true },
        { "legacy bank saved by this plug-in", bank ("{ \"PresetName\": \"New\" }"), true, true },
        { "the legacy key in a regular bank", "{ \"Presets\": [ {} ], \"QuorlSynthPresets\": [ {}, {} ] }", false, false },
        { "pitch-bend ranges of every plain kind",
          bank ("{ \"PitchBendRange\": 2 }, { \"PitchBendRange\": -4 }, { \"PitchBendRange\": 99.5 }, { \"PitchBendRange\": 1e999 },"
                " { \"PitchBendRange\": true }, { \"PitchBendRange\": null }, { \"PitchBendRange\": 5, \"PitchBendRange\": 7 }, {}"),
          false, true },
        { "voice counts of every plain kind",
          bank ("{ \"Voices\": 12 }, { \"Voices\": 0 }, { \"Voices\": 40.5 }, { \"Voices\": 1e999 }, { \"Voices\": true },"
                " { \"Voices\": null }, { \"Voices\": 3, \"Voices\": 32 }, { \"Voices\": 6 }, {}"),
          false, true },
        { "a voice count given as text", bank ("{ \"Voices\": \"12\" }"), false, false },
        { "a number given as text", bank ("{ \"q\": \"0.25\" }"), false, false },
        { "a pitch-bend range given as text", bank ("{ \"PitchBendRange\": \"2\" }"), false, false },
        { "a name given as a number", bank ("{ \"PresetName\": 12 }"), false, false },
        { "an element that is no object", bank ("{ \"cutoff\": 0.5 }, 17"), false, false },
        { "a nested value", bank ("{ \"x\": { \"cutoff\": 1 }, \"cutoff\": 0.5 }"), false, false },
        { "a top-level array", "[ { \"cutoff\": 0.5 } ]", false, false },
        { "a single-quoted name", bank ("{ \"PresetName\": 'A' }"), false, false },
        { "an empty key", bank ("{ \"\": 1 }"), false, false },
        { "white space beyond ASCII", bank (juce::String::fromUTF8 ("{ \"cutoff\":\xc2\xa0"
                                                                    "0.5 }")),
          false, false },
        { "a broken number", bank ("{ \"cutoff\": 1.2.3 }"), false, false },
        { "a number run into a word", bank ("{ \"cutoff\": 12x }"), false, false },
        { "a cut literal", bank ("{ \"cutoff\": tru }"), false, false },
        { "a cut bank", bank ("{ \"cutoff\": 0.5 }").dropLastCharacters (4), false, false },
        { "an unclosed name", "{ \"QuorlSynthPresets\": [ { \"PresetName\": \"abc", false, false },
        { "a zero escape", bank ("{ \"PresetName\": \"a\\u0000b\" }"), false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An empty optional means "left to the document", which is not the same as an empty list:
        // the empty bank and the object without the key must both come back as a list with no
        // programs.
        const auto direct = PresetBankReader::read (c.text, c.legacy);
        EXPECT_EQ (direct.has_value(), c.direct);

        const auto viaDocument = PresetBankFormat::programsFromDocument (c.text, c.legacy);
        // Runs for the rows the direct reader declines too, so the public entry point has to fall
        // back to the document's result there. The helper returns a description of the first
        // difference, or an empty string when there is none.
        EXPECT_EQ (firstProgramDifference (PresetBankFormat::programsFromText (c.text, c.legacy), viaDocument), "");
        // The expectation on has_value() above lets the test go on after a failure, so the
        // optional is checked again before it is dereferenced.
        if (direct.has_value())
        {
            EXPECT_EQ (firstProgramDifference (*direct, viaDocument), "");
        }
    }
}

// A few values spelled out, so that both readers being wrong the same way would show.
TEST (PresetBankReader, ValuesLandWhereTheirKeysSay)
{
    // The first preset gives "cutoff" twice, 0.5 and then 0.75, and the second is an empty object
    // that must get defaults rather than the first one's values.
    const auto text = bank ("{ \"PresetName\": \"caf\\u00e9\", \"cutoff\": 0.5, \"cutoff\": 0.75, \"syhthMono\": true,"
                            " \"EFFECTCONN2-3\": 1, \"PAREFFECTCONNVOL2-3\": 0.25, \"XCOORD11\": -12.9, \"volumegen\": 1e999 }, {}");
    const auto programs = PresetBankReader::read (text, false);
    ASSERT_TRUE (programs.has_value());
    ASSERT_EQ (programs->size(), 2u);

    const auto& first = (*programs)[0];
    EXPECT_EQ (first.name, juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_EQ (first.filterValues[0][0], 0.75f);
    EXPECT_TRUE (first.mono);
    EXPECT_EQ (first.connections[2][3], 1);
    EXPECT_EQ (first.connectionLevels[2][3], 0.25f);
    // Only 2-3 was given a level. A reader that swapped the two indices would put 0.25 here.
    EXPECT_EQ (first.connectionLevels[3][2], 0.0f);
    // -12.9 is cut toward zero; rounding down or to the nearest whole number would give -13.
    EXPECT_EQ (first.nodeX[11], -12);
    EXPECT_EQ (first.algorithmValues[4], 0.0f); // beyond the float range reads as 0

    // The empty object still counts as a preset, with an empty name and zero levels.
    EXPECT_EQ ((*programs)[1].name, "");
    EXPECT_EQ ((*programs)[1].connectionLevels[0][0], 0.0f);
}
