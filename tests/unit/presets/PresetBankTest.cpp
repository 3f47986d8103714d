// Labels: none
#include "core/PluginProcessor.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/ProgramComparison.h"
#include "helpers/TemporaryFolder.h"
#include "presets/PresetBankFile.h"
#include "presets/PresetBankFormat.h"
#include "presets/PresetBankScan.h"
#include "presets/PresetStore.h"
#include "presets/ProgramLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
// Every processor of the test binary would otherwise keep its banks beside the executable.
struct PresetFolderEnvironment : ::testing::Environment
{
    // The path is chosen when the environment object is built, but the folder is not created here;
    // banks written through the variable end up in it.
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthTestStore");

    // GoogleTest calls this before the first test runs, so processors built inside tests find the
    // variable set. The last argument, 1, replaces a value inherited from the shell.
    void SetUp() override { setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1); }
    void TearDown() override { folder.deleteRecursively(); }
};

// The initialiser runs before main, hence before RUN_ALL_TESTS, which is when an environment has
// to be registered. GoogleTest takes ownership and deletes the object, so it must not be deleted
// here. The variable exists only to make the call happen.
[[maybe_unused]] auto* const presetFolderEnvironment = ::testing::AddGlobalTestEnvironment (new PresetFolderEnvironment);

// Creates its folder on construction and removes it with all its contents on destruction, which
// also happens when a failed ASSERT returns from the test early.
struct TempFolder
{
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthBankTest");

    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};

// A program whose every field differs from its neighbours, with values that do not survive a
// careless float/double conversion.
QuorlSynthProgram makeProgram (const juce::String& name, int seed)
{
    // The seed fixes the whole sequence, so the same name and seed give the same program again.
    // The values depend on the order of the draws below.
    juce::Random random (seed);
    QuorlSynthProgram program (name);

    std::vector<float> table;
    // Each value lies between -9.9 and about 10.1, for example 0.25 * 20 - 10 + 0.1 = -4.9, so
    // both signs occur in the table.
    for (int i = 0; i < ProgramLayout::numTableColumns; ++i)
        table.push_back (random.nextFloat() * 20.0f - 10.0f + 0.1f);
    program.setTableValues (table);

    for (auto& value : program.effectValues)
        value = random.nextFloat() * 3.0f;

    // Every source and destination pair gets its own switch and level, so a reader that mixes up
    // rows and columns produces a different program.
    for (size_t s = 0; s < 12; ++s)
    {
        for (size_t d = 0; d < 12; ++d)
        {
            program.connections[s][d] = random.nextBool() ? 1 : 0;
            // The added 0.01 keeps the level above zero. A level that is missing from a file reads
            // as 0, so a lost one cannot pass for a drawn one.
            program.connectionLevels[s][d] = 0.01f + random.nextFloat();
        }
        // Whole numbers from 0 to 9999, since node positions are kept as integers and a fraction
        // would not survive the file.
        program.nodeX[s] = random.nextInt (10000);
        program.nodeY[s] = random.nextInt (10000);
    }

    // Odd seeds are mono: seeds 1, 2 and 3 give true, false and true, so the three programs of the
    // fixture cover both settings.
    program.mono = (seed % 2) == 1;
    return program;
}

// The helper returns a description of the first difference, so a failure prints what differs
// instead of only that something does.
void expectSamePrograms (const std::vector<QuorlSynthProgram>& expected, const std::vector<QuorlSynthProgram>& actual)
{
    EXPECT_EQ (firstProgramDifference (expected, actual), "");
}

// Writes the bare text without the closing zero byte that PresetBankFile::write adds, so tests
// using this also show that a text ending with the file is readable.
void writeText (const juce::File& file, const juce::String& text)
{
    file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Takes the properties without their braces and makes a regular bank of exactly one preset from
// them.
juce::String onePreset (const juce::String& properties) { return "{ \"QuorlSynthPresets\": [ { " + properties + " } ] }"; }
} // namespace

//==================================================================================================
class PresetBankFileTest : public ::testing::Test
{
protected:
    // Must stay declared before the bank: members are initialised in this order, and the bank's
    // path is built from this folder.
    TempFolder temp;
    juce::File bank = temp.folder.getChildFile ("Lead.json");
    // One plain name, one with quotes and a multi-byte character, and one empty name, so the round
    // trips below cover escaping as well as a preset without a name.
    std::vector<QuorlSynthProgram> programs { makeProgram ("Bass", 1), makeProgram (juce::String::fromUTF8 ("Pad \"Soft\" \xc3\xa9"), 2),
                                              makeProgram ("", 3) };
};

// Names, switches and floats all go through text here, so a float written with too few digits
// would come back as a different value.
TEST_F (PresetBankFileTest, WriteThenReadGivesTheSamePrograms)
{
    ASSERT_TRUE (PresetBankFile::write (bank, programs));
    expectSamePrograms (programs, PresetBankFile::read (bank));
}

TEST_F (PresetBankFileTest, FileIsTheJsonTextFollowedByOneZeroByte)
{
    ASSERT_TRUE (PresetBankFile::write (bank, programs));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (bank.loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());

    // At least one byte must precede the terminator; otherwise the "size - 1" below would wrap
    // around or leave nothing to examine.
    ASSERT_GT (bytes.getSize(), 1u);
    EXPECT_EQ (data[bytes.getSize() - 1], 0);
    // Searches everything before the last byte. A zero byte further forward would end the text
    // early for a reader that stops at the first one.
    EXPECT_EQ (std::memchr (data, 0, bytes.getSize() - 1), nullptr);

    // The length leaves out the closing zero byte, so the comparison is with the text alone.
    const auto text = juce::String::fromUTF8 (data, (int) bytes.getSize() - 1);
    EXPECT_EQ (text, PresetBankFormat::bankToText (programs));
    const auto lines = juce::StringArray::fromLines (text);
    // fromLines removes the line endings, so this holds with "\r\n" as well as "\n"; the "\r\n"
    // itself is checked separately below.
    EXPECT_EQ (lines[0], "{");
    EXPECT_TRUE (lines[1].contains ("QuorlSynthPresets"));
    EXPECT_TRUE (text.contains ("\r\n"));
}

TEST_F (PresetBankFileTest, PresetObjectsHoldTheirPropertiesInFileOrder)
{
    const auto json = PresetBankFormat::programToJson (programs[0]);
    const auto& properties = json.getDynamicObject()->getProperties();

    // The name, 100 table values, the mono switch, 65 effect values, 144 levels, 144 connections
    // and 24 coordinates: 1 + 100 + 1 + 65 + 144 + 144 + 24 = 479. The positions below are the
    // first and last places of these groups, so adding a property moves all those after it.
    ASSERT_EQ (properties.size(), 479);
    EXPECT_EQ (properties.getName (0).toString(), "PresetName");
    EXPECT_EQ (properties.getName (1).toString(), "attackEnvAmp");
    EXPECT_EQ (properties.getName (13).toString(), "attackEnvFlter");
    EXPECT_EQ (properties.getName (41).toString(), "lforate");
    EXPECT_EQ (properties.getName (45).toString(), "lfosync");
    EXPECT_EQ (properties.getName (100).toString(), "volumegen");
    EXPECT_EQ (properties.getName (101).toString(), "syhthMono");
    EXPECT_EQ (properties.getName (102).toString(), "CHORUSRATE");
    EXPECT_EQ (properties.getName (166).toString(), "DISTCUTOFF");
    EXPECT_EQ (properties.getName (167).toString(), "PAREFFECTCONNVOL0-0");
    EXPECT_EQ (properties.getName (311).toString(), "EFFECTCONN0-0");
    EXPECT_EQ (properties.getName (455).toString(), "XCOORD0");
    // The coordinates alternate between X and Y: node n has its X at 455 + 2n and its Y one later,
    // so YCOORD11 sits at 455 + 22 + 1 = 478.
    EXPECT_EQ (properties.getName (456).toString(), "YCOORD0");
    EXPECT_EQ (properties.getName (478).toString(), "YCOORD11");
    // Connections are written as integers, while the mono switch is written as a floating-point
    // number although it too is only on or off.
    EXPECT_TRUE (properties.getValueAt (311).isInt());
    EXPECT_TRUE (properties.getValueAt (101).isDouble());
}

TEST_F (PresetBankFileTest, ShorterRewriteLeavesNoOldTailAndNoStrayFiles)
{
    ASSERT_TRUE (PresetBankFile::write (bank, programs));
    // One program after three makes the second file much shorter than the first, so a rewrite that
    // did not cut the file would leave old bytes behind.
    const std::vector<QuorlSynthProgram> shorter { makeProgram ("Only", 9) };
    ASSERT_TRUE (PresetBankFile::write (bank, shorter));

    // The whole file is the new text plus its one zero byte.
    EXPECT_EQ (bank.getSize(), (juce::int64) PresetBankFormat::bankToText (shorter).getNumBytesAsUTF8() + 1);
    expectSamePrograms (shorter, PresetBankFile::read (bank));
    // Counts files and folders alike, so a temporary file left beside the bank by the write would
    // raise this above 1.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetBankFileTest, BytesAfterTheZeroByteAreIgnored)
{
    ASSERT_TRUE (PresetBankFile::write (bank, programs));

    juce::FileOutputStream out (bank);
    // Starts writing behind the zero byte, leaving the original bank and its terminator untouched.
    out.setPosition (bank.getSize());
    // The tail is itself a complete bank, followed by a byte that is not valid in UTF-8. Reading
    // past the terminator would therefore either change the result or spoil the text.
    out.writeText (PresetBankFormat::bankToText ({ makeProgram ("Tail", 7) }), false, false, nullptr);
    out.writeByte ((char) 0xff);
    // The stream is still open when the bank is read below, so its buffered bytes have to be
    // pushed to the file first.
    out.flush();

    expectSamePrograms (programs, PresetBankFile::read (bank));
}

// Banks once read are not parsed again while their bytes are unchanged; any change must still be
// read, however quickly it follows and whatever the file's size and time stamp say.
TEST_F (PresetBankFileTest, ARewriteOfTheSameSizeAtOnceIsReadAnew)
{
    ASSERT_TRUE (PresetBankFile::write (bank, programs));
    // Noted before the first read so that the rewrite below can be given the same time stamp.
    const auto modified = bank.getLastModificationTime();
    expectSamePrograms (programs, PresetBankFile::read (bank));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (bank.loadFileAsData (bytes));
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize() - 1);
    // Both names have four letters, so the byte count stays the same. Including the quotes limits
    // the replacement to the whole name.
    const auto renamed = text.replaceFirstOccurrenceOf ("\"Bass\"", "\"Bush\"");
    // Nothing would be replaced if the name were not found, and the test would then pass without
    // having changed the file.
    ASSERT_NE (renamed, text);

    {
        // The inner scope closes the stream before the time stamp is put back; a write flushed
        // later would change it again.
        juce::FileOutputStream out (bank);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0); // overwritten in place: same size, same file
        out.write (renamed.toRawUTF8(), renamed.getNumBytesAsUTF8());
    }
    // With size and time as they were, only the bytes reveal that the bank has changed.
    bank.setLastModificationTime (modified);
    ASSERT_EQ ((size_t) bank.getSize(), bytes.getSize());

    auto expected = programs;
    expected[0].name = "Bush";
    expectSamePrograms (expected, PresetBankFile::read (bank));

    // The same bytes under the legacy bank's name are read by that bank's rules.
    writeText (bank, "{ \"Presets\": [ { \"PresetName\": \"Old\" } ], \"QuorlSynthPresets\": [ {}, {} ] }");
    // A regular bank reads the regular key, which holds two empty presets, and ignores "Presets".
    EXPECT_EQ (PresetBankFile::read (bank).size(), 2u);
    const auto legacy = temp.folder.getChildFile (PresetBankFormat::legacyBankName + ".json");
    // The copy has exactly the bytes that were just read as two programs. Its name must now make
    // them one, so remembered results cannot be looked up by bytes alone.
    ASSERT_TRUE (bank.copyFileTo (legacy));
    EXPECT_EQ (PresetBankFile::read (legacy).size(), 1u);
}

TEST_F (PresetBankFileTest, AnythingButABankLoadsEmpty)
{
    // Covers nothing at all, white space, JSON that is no object, an object without the key, a key
    // that holds no array, and a bank cut off before its end.
    const juce::String contents[] = {
        "",
        "   \r\n\t  ",
        "42",
        "\"QuorlSynthPresets\"",
        "[ 1, 2 ]",
        "{ \"Other\": [ {} ] }",
        "{ \"QuorlSynthPresets\": 5 }",
        "{ \"QuorlSynthPresets\": [ { } ",
        "null",
    };

    for (const auto& content : contents)
    {
        SCOPED_TRACE (content);
        writeText (bank, content);
        EXPECT_TRUE (PresetBankFile::read (bank).empty());
    }
}

// Reading has a side effect: a path that does not exist is created, missing folders included, and
// the caller gets an empty list rather than an error.
TEST_F (PresetBankFileTest, MissingFileIsCreatedEmptyWithItsFolders)
{
    const auto missing = temp.folder.getChildFile ("new/folder/Drums.json");

    EXPECT_TRUE (PresetBankFile::read (missing).empty());
    EXPECT_TRUE (missing.existsAsFile());
    // The new file has no bytes at all, neither an empty array nor the closing zero byte. It
    // therefore differs from a bank that was saved without programs.
    EXPECT_EQ (missing.getSize(), 0);
}

TEST_F (PresetBankFileTest, SwitchesAndPositionsAreTruncatedTowardZero)
{
    // The file holds values that an integer or float field cannot take as they stand: fractions,
    // numbers beyond int and beyond float, and a number given as text.
    writeText (bank, onePreset ("\"EFFECTCONN0-1\": 0.99, \"EFFECTCONN0-2\": 1.0, \"EFFECTCONN0-3\": 1.7, "
                                "\"EFFECTCONN0-4\": -0.99, \"EFFECTCONN0-5\": 1e30, \"XCOORD3\": 12.9, \"YCOORD3\": -3.7, "
                                "\"PAREFFECTCONNVOL0-1\": 0.99, \"cutoff\": 1e300, \"q\": \"0.25\""));

    const auto loaded = PresetBankFile::read (bank);
    ASSERT_EQ (loaded.size(), 1u);
    const auto& program = loaded[0];

    // 0.99 becomes 0 because the fraction is dropped, not rounded; 1.7 becomes 1 and -0.99 becomes
    // 0 in the same way.
    EXPECT_EQ (program.connections[0][1], 0);
    EXPECT_EQ (program.connections[0][2], 1);
    EXPECT_EQ (program.connections[0][3], 1);
    EXPECT_EQ (program.connections[0][4], 0);
    EXPECT_GT (program.connections[0][5], 1); // huge, but no undefined conversion
    EXPECT_EQ (program.nodeX[3], 12);
    // -3.7 becomes -3; rounding down would give -4. The positive coordinate cannot tell the two
    // apart, since 12.9 gives 12 either way.
    EXPECT_EQ (program.nodeY[3], -3);
    // Levels are floats, so the same 0.99 that switches a connection off is kept here.
    EXPECT_FLOAT_EQ (program.connectionLevels[0][1], 0.99f);
    EXPECT_EQ (program.filterValues[0][0], 0.0f); // beyond float: no infinity reaches a parameter
    // "q" was written in quotes, and its text is still read as a number.
    EXPECT_FLOAT_EQ (program.filterValues[0][1], 0.25f);
}

TEST_F (PresetBankFileTest, PresetWithoutNameOrValuesLoadsWithEmptyNameAndZeros)
{
    // The bare 17 stands between two objects to show that an element that is no preset keeps its
    // place, so the ones after it do not change their numbers.
    writeText (bank, "{ \"QuorlSynthPresets\": [ { \"cutoff\": 0.5 }, 17, { \"PresetName\": \"Named\" } ] }");

    const auto loaded = PresetBankFile::read (bank);
    ASSERT_EQ (loaded.size(), 3u);

    EXPECT_EQ (loaded[0].name, "");
    EXPECT_EQ (loaded[0].filterValues[0][0], 0.5f);
    EXPECT_EQ (loaded[0].connectionLevels[5][5], 0.0f);
    EXPECT_FALSE (loaded[0].mono);

    for (auto value : loaded[1].getTableValues())
        EXPECT_EQ (value, 0.0f);
    // Without this, the loop above would also pass on an empty table.
    EXPECT_EQ (loaded[1].getTableValues().size(), 100u);

    EXPECT_EQ (loaded[2].name, "Named");
}

TEST_F (PresetBankFileTest, LegacyBankReadsItsOwnKeyAndStaysReadableAfterASave)
{
    // The file name alone selects the legacy rules; the text written to it also holds the regular
    // key, with a different number of presets.
    const auto legacy = temp.folder.getChildFile ("QuorlSynthPresetsV3.json");
    writeText (legacy, "{ \"Presets\": [ { \"PresetName\": \"Old\" } ], \"QuorlSynthPresets\": [ {}, {} ] }");

    const auto loaded = PresetBankFile::read (legacy);
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].name, "Old");

    // The same text in any other bank is read from the regular key.
    writeText (bank, "{ \"Presets\": [ { \"PresetName\": \"Old\" } ], \"QuorlSynthPresets\": [ {}, {} ] }");
    EXPECT_EQ (PresetBankFile::read (bank).size(), 2u);

    // The old content is replaced by three programs, and reading under the legacy name has to find
    // those instead of what the "Presets" key held before.
    ASSERT_TRUE (PresetBankFile::write (legacy, programs));
    expectSamePrograms (programs, PresetBankFile::read (legacy));
}

//==================================================================================================
TEST (PresetBankScan, ListsBanksByHowTheyStart)
{
    TempFolder temp;
    const auto& folder = temp.folder;

    // A saved bank without programs is still a bank and must be listed.
    ASSERT_TRUE (PresetBankFile::write (folder.getChildFile ("Lead.json"), {}));
    // Nothing remains of this name once the extension is taken off, so it must not appear in the
    // list.
    ASSERT_TRUE (PresetBankFile::write (folder.getChildFile (".json"), {}));
    ASSERT_TRUE (PresetBankFile::write (folder.getChildFile ("Notes.txt"), {}));
    // The write also creates the folder "nested". The scan looks only at the folder itself, so
    // Deep is not listed.
    ASSERT_TRUE (PresetBankFile::write (folder.getChildFile ("nested/Deep.json"), {}));
    ASSERT_TRUE (folder.getChildFile ("QuorlSynthPresetsV3.json").create().wasOk()); // empty
    // Valid JSON that does hold the key, but behind another member on the third line; it is
    // expected to be left out.
    writeText (folder.getChildFile ("KeyFurtherDown.json"), "{\r\n  \"other\": 1,\r\n  \"QuorlSynthPresets\": []\r\n}");
    writeText (folder.getChildFile ("OneLine.json"), "{ \"QuorlSynthPresets\": [] }");
    // Listed although its array cannot be parsed: the scan goes by how a file starts, not by
    // whether the whole of it loads.
    writeText (folder.getChildFile ("Broken.json"), "{\r\n  \"QuorlSynthPresets\": [ oops");
    folder.getChildFile ("Folder.json").createDirectory();

    // A whole bank as a tool that writes JSON without line breaks leaves it.
    const auto minified = juce::JSON::toString (PresetBankFormat::bankToJson ({ makeProgram ("P1", 1), makeProgram ("P2", 2) }), true);
    // The point of this file is that it has no line breaks; with one in it, the case would no
    // longer test a bank on a single line.
    ASSERT_FALSE (minified.containsAnyOf ("\r\n"));
    writeText (folder.getChildFile ("Minified.json"), minified);

    // A name no juce::String can hold: JUCE would list it changed, and loading that name would
    // open another file.
    const auto rawInvalid = folder.getFullPathName().toStdString() + "/Bad\xff\xfe.json";
    {
        const auto bytes = PresetBankFile::encode ({ makeProgram ("P1", 1) });
        // Opened through the C library because the path contains bytes that a juce::File cannot
        // carry. The content is a proper bank, so only the name can keep it off the list.
        auto* out = std::fopen (rawInvalid.c_str(), "wb");
        ASSERT_NE (out, nullptr);
        std::fwrite (bytes.getData(), 1, bytes.getSize(), out);
        std::fclose (out);
    }

    // Nobody writes to it: opening it to read would wait for a writer for ever.
    ASSERT_EQ (::mkfifo (folder.getChildFile ("Pipe.json").getFullPathName().toRawUTF8(), 0644), 0);

    auto banks = findPresetBanks (folder);
    // Directory entries come in no fixed order, so the names are sorted, with case taken into
    // account, before they are compared.
    banks.sort (false);

    // Left out are the empty name, the other extension, the nested file, the late key, the
    // directory, the invalid name and the pipe.
    EXPECT_EQ (banks.joinIntoString (","), "Broken,Lead,Minified,OneLine,QuorlSynthPresetsV3");

    // Being listed proves only a plausible start; a full load shows that the minified bank is also
    // readable to its end.
    const auto minifiedBank = PresetBankFile::load (folder.getChildFile ("Minified.json"));
    EXPECT_EQ (minifiedBank.kind, PresetBankFile::Contents::Kind::bank);
    ASSERT_EQ (minifiedBank.programs.size(), 2u);
    EXPECT_EQ (minifiedBank.programs[1].name, "P2");
}

// Only the start of a file is read: a huge file on one line (the key can only be near its start)
// is told apart at once, not byte by byte.
TEST (PresetBankScan, AHugeOneLineFileIsListedAtOnce)
{
    TempFolder temp;
    const auto one = juce::JSON::toString (PresetBankFormat::programToJson (makeProgram ("P", 1)), true);

    juce::MemoryOutputStream text;
    text << "{\"QuorlSynthPresets\":[" << one;
    // Appends whole presets until the text passes 16 MiB, so the result stays valid JSON on one
    // line.
    while (text.getDataSize() < 16 * 1024 * 1024)
        text << "," << one;
    text << "]}";
    ASSERT_TRUE (temp.folder.getChildFile ("Huge.json").replaceWithData (text.getData(), text.getDataSize()));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Only the scan is timed; building and writing the file happen before the clock starts.
    const auto banks = findPresetBanks (temp.folder);
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - started;

    EXPECT_EQ (banks, juce::StringArray ({ "Huge" }));
    // The limit is generous so that a slow disk or a busy machine does not fail the test.
    EXPECT_LT (elapsedMs, 1000.0) << "a scan reads no more than the start of a file";
}

//==================================================================================================
TEST (PresetStore, BankNamesAreKeptExactlyOrRefused)
{
    TempFolder temp;
    const PresetStore store (temp.folder);

    // Legal Linux file names, however odd, name exactly their own file in the folder.
    const char* kept[] = { "Lead", "A?", " Pads", "Pad ", "Lead?*<>|\"", "..\\..\\x", "~root", "~", "C:\\Windows", "...x",
                           "....", "   ", "tab\there", "\xc3\xa9t\xc3\xa9" };
    // Backslashes, drive letters, question marks and a leading tilde mean nothing special in a
    // Linux file name, so they must come through unchanged.
    for (const auto* name : kept)
    {
        SCOPED_TRACE (name);
        const auto typed = juce::String::fromUTF8 (name);
        const auto file = store.getBankFile (typed);
        // Both halves are needed: the parent shows that the name did not lead out of the folder,
        // and the file name shows that nothing in it was replaced or trimmed.
        EXPECT_EQ (file.getParentDirectory(), temp.folder);
        EXPECT_EQ (file.getFileName(), typed + ".json");
    }

    // Names that cannot be a file in the folder are refused, never mapped to another file.
    const auto overlong = juce::String::repeatedString ("\xc3\xa9", 130);
    // The overlong name has 130 characters but 260 bytes in UTF-8, before the extension. Linux
    // file systems commonly allow 255 bytes, so a limit counted in characters would let it
    // through.
    for (const auto& refused : { juce::String(), juce::String ("."), juce::String (".."), juce::String ("../outside"),
                                 juce::String ("a/b"), juce::String ("~/x"), juce::String ("/etc/passwd"), overlong })
    {
        SCOPED_TRACE (refused);
        // A default-constructed File is the sign of refusal, so callers have to check for it
        // before using the result.
        EXPECT_EQ (store.getBankFile (refused), juce::File());
    }

    // Here the empty name stands for the folder itself, whereas getBankFile refuses it.
    EXPECT_EQ (store.getPresetFilePathName (""), temp.folder.getFullPathName());
    EXPECT_EQ (store.getPresetFilePathName ("../x"), juce::String());
}

// Banks saved by hand or by another tool under names that another mapping would change: the
// browser lists each, selecting it loads its own programs, and saving writes the same file.
TEST (PresetStore, OddlyNamedBanksLoadAndSaveUnderTheirOwnNames)
{
    TempFolder temp;
    // "A?" and "A_" would meet in one file if odd characters were replaced, as would " Pads" and
    // "Pads" if spaces were trimmed. Keeping both of each pair makes such a mix-up visible.
    const juce::StringArray names { "A?", " Pads", "~x", "A_", "Pads" };
    // Spelled out: getChildFile would read "~x.json" as a path from a home folder.
    const auto fileOf = [&] (const juce::String& name) { return juce::File (temp.folder.getFullPathName() + "/" + name + ".json"); };
    // Each bank holds one program that carries the bank's own name, so loading the wrong file
    // shows in the program name.
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE (PresetBankFile::write (fileOf (names[i]),
                                            { makeProgram ("program of " + names[i], i + 1) }));

    auto listed = findPresetBanks (temp.folder);
    listed.sort (false);
    auto expected = names;
    expected.sort (false);
    EXPECT_EQ (listed, expected);

    // The variable belongs to the whole process, so its value is kept and put back below for the
    // tests that follow.
    const auto previous = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});
    // Set before the processor is built, because the processor already loads its factory bank
    // while starting.
    setenv (PresetStore::folderVariable, temp.folder.getFullPathName().toRawUTF8(), 1);
    {
        // The block ends the processor's life before the variable is restored.
        QuorlSynthAudioProcessor processor;
        for (const auto& name : names)
        {
            SCOPED_TRACE (name);
            processor.setAndGetPresetJson (name);
            EXPECT_EQ (processor.resourceJsonFile(), fileOf (name));
            ASSERT_EQ (ProcessorHarness::numProgramsInBankOf (processor), 1);
            // Program 1 is the first program of the bank here, not the second.
            EXPECT_EQ (processor.getProgramName (1), "program of " + name);

            ProcessorHarness::appendProgram (processor, makeProgram ("added", 99));
            processor.writePresetToFileJSON();
            // One program was there and one was added. Had the save gone to another file, this one
            // would still hold one.
            EXPECT_EQ (PresetBankFile::read (fileOf (name)).size(), 2u);
        }
    }
    setenv (PresetStore::folderVariable, previous.toRawUTF8(), 1);

    // Nothing else was written: the five banks and the factory bank the processor loaded at start.
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, false).size(), names.size() + 1);
}

TEST (PresetStore, InstallFolderIsTheBundleOrTheExecutablesFolder)
{
    TempFolder temp;
    const auto bundle = temp.folder.getChildFile ("QuorlSynthV-3-1.vst3");
    const auto binary = bundle.getChildFile ("Contents/x86_64-linux/QuorlSynthV-3-1.so");
    // create() also makes the missing parent folders, so the bundle exists on disk as a directory.
    ASSERT_TRUE (binary.create().wasOk());
    const auto app = temp.folder.getChildFile ("bin/QuorlSynthV-3-1");
    ASSERT_TRUE (app.create().wasOk());
    // An LV2 bundle holds its binary at the top, or wherever its manifest says.
    const auto lv2Bundle = temp.folder.getChildFile ("QuorlSynthV-3-1.lv2");
    const auto lv2Binary = lv2Bundle.getChildFile ("libQuorlSynthV-3-1.so");
    const auto nestedLv2Binary = lv2Bundle.getChildFile ("x86_64-linux/libQuorlSynthV-3-1.so");
    ASSERT_TRUE (lv2Binary.create().wasOk());
    ASSERT_TRUE (nestedLv2Binary.create().wasOk());

    // The bundle is found from a binary three levels down and, on the next line, from its own
    // path. A file in no bundle gives the folder it lies in, as bin does for the application.
    EXPECT_EQ (PresetStore::installFolderFor (binary), bundle);
    EXPECT_EQ (PresetStore::installFolderFor (bundle), bundle);
    EXPECT_EQ (PresetStore::installFolderFor (app), app.getParentDirectory());
    // The two LV2 binaries lie at different depths and must both lead to the same bundle, so the
    // number of levels cannot be fixed.
    EXPECT_EQ (PresetStore::installFolderFor (lv2Binary), lv2Bundle);
    EXPECT_EQ (PresetStore::installFolderFor (nestedLv2Binary), lv2Bundle);
}

// The per-user folder of a read-only install gets the shipped bank, unless it holds a bank with
// anything in it. A 0-byte one is what an instance leaves behind after running once without a
// shipped bank; it used to hide the factory sounds from every later instance (and every host).
TEST (PresetStore, PerUserFolderGetsTheShippedBankUnlessItKeepsOne)
{
    struct Case
    {
        const char* what;
        // A null pointer means that no file is made, while "" makes a 0-byte file; the same holds
        // for the kept bank below.
        const char* shipped;
        const char* kept;
        // Null means that the user must end up without sounds: either no bank or a 0-byte one.
        const char* expected;
    };
    // The contents are plain words rather than JSON, so seeding has to copy the bytes without
    // judging them as a bank.
    const Case cases[] {
        { "nothing kept yet", "shipped", nullptr, "shipped" },
        { "a 0-byte bank left behind", "shipped", "", "shipped" },
        { "the user's own bank", "shipped", "user's programs", "user's programs" },
        { "no bank shipped", nullptr, nullptr, nullptr },
        { "a 0-byte bank shipped", "", nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new folder for each row keeps a bank seeded by one case from counting as kept in the
        // next.
        TempFolder temp;
        const auto install = temp.folder.getChildFile ("QuorlSynthV-3-1.vst3");
        // Created below only when the row has a kept bank; in the other rows the folder does not
        // exist yet, and seeding has to cope with that.
        const auto user = temp.folder.getChildFile ("home/.config/QuorlSynth");
        ASSERT_TRUE (install.createDirectory().wasOk());
        if (c.shipped != nullptr)
        {
            ASSERT_TRUE (install.getChildFile ("Factory.json").replaceWithText (c.shipped));
        }
        if (c.kept != nullptr)
        {
            ASSERT_TRUE (user.createDirectory().wasOk());
            ASSERT_TRUE (user.getChildFile ("Factory.json").replaceWithText (c.kept));
        }

        PresetStore::seedFactoryBank (install, user);

        const auto bank = user.getChildFile ("Factory.json");
        if (c.expected == nullptr)
            EXPECT_TRUE (! bank.exists() || bank.getSize() == 0);
        else
            EXPECT_EQ (bank.loadFileAsString(), c.expected);
    }
}

TEST (PresetStore, EnvironmentVariableOverridesTheFolder)
{
    TempFolder temp;
    // Kept so that the folder shared by the test binary is in force again after this test.
    const auto previous = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});
    setenv (PresetStore::folderVariable, temp.folder.getFullPathName().toRawUTF8(), 1);

    // Asks the lookup directly first, then a whole processor, so a failure shows whether the
    // lookup or its use is wrong.
    EXPECT_EQ (PresetStore::locateFolder(), temp.folder);
    {
        QuorlSynthAudioProcessor processor;
        EXPECT_EQ (processor.getProgramBank().getStore().getFolder(), temp.folder);
        EXPECT_EQ (processor.resourceJsonFile(), temp.folder.getChildFile ("Factory.json"));
        EXPECT_EQ (processor.resourceFile(), temp.folder.getChildFile ("PimSynth.txt"));
    }

    setenv (PresetStore::folderVariable, previous.toRawUTF8(), 1);
}

//==================================================================================================
// Random and mutated input must never crash the readers; a bounded number of cases keeps the run
// short.
class FuzzTest : public ::testing::Test
{
protected:
    // A fixed seed repeats the same inputs on each run, so a failing iteration can be reproduced.
    // Each test gets a fresh fixture and starts the sequence anew.
    juce::Random random { 20240917 };

    juce::MemoryBlock mutate (const juce::MemoryBlock& original)
    {
        juce::MemoryBlock bytes (original);
        // Valid only while the block keeps its size. The two cases that write through it do not
        // resize, and the others that change the size do not use it.
        auto* data = static_cast<char*> (bytes.getData());

        switch (random.nextInt (5))
        {
            case 0: // flip a few bytes
                // The number of bytes, 1 to 8, is drawn once, in the initialiser. The size check
                // stops an empty block from asking for a random index below 0 + 1, which would
                // name a byte that is not there.
                for (int i = 0, n = 1 + random.nextInt (8); i < n && bytes.getSize() > 0; ++i)
                    data[random.nextInt ((int) bytes.getSize())] = (char) random.nextInt (256);
                break;
            case 1: // truncate
                // The + 1 makes the full length possible as well, so the result ranges from no
                // bytes to an unchanged block.
                bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize() + 1));
                break;
            case 2: // insert structural characters
            {
                const char structural[] = "{}[]\",:\\0e-.";
                // sizeof counts the literal's closing zero, so 1 is taken off to keep that byte
                // out of the choice. The position may equal the size, which appends at the end.
                for (int i = 0, n = 1 + random.nextInt (16); i < n; ++i)
                    bytes.insert (&structural[random.nextInt ((int) sizeof (structural) - 1)], 1,
                                  (size_t) random.nextInt ((int) bytes.getSize() + 1));
                break;
            }
            case 3: // replace a span with random bytes
            {
                const auto start = (size_t) random.nextInt ((int) bytes.getSize() + 1);
                // Cuts the span at the end of the block: with 100 bytes, a start of 90 and a drawn
                // length of 40, only 10 are replaced. A start at the very end gives a length of 0.
                const auto length = juce::jmin ((size_t) random.nextInt (64), bytes.getSize() - start);
                for (size_t i = 0; i < length; ++i)
                    data[start + i] = (char) random.nextInt (256);
                break;
            }
            default: // entirely random
                bytes.setSize ((size_t) random.nextInt (512));
                random.fillBitsRandomly (bytes.getData(), bytes.getSize());
                break;
        }

        return bytes;
    }
};

TEST_F (FuzzTest, BankReaderSurvivesRandomAndMutatedBytes)
{
    juce::MemoryOutputStream valid;
    // writeString adds a zero byte after the UTF-8 text, which is the layout of a bank file.
    valid.writeString (PresetBankFormat::bankToText ({ makeProgram ("Fuzz", 4) }));
    const auto original = valid.getMemoryBlock();

    int parsedPrograms = 0;

    for (int i = 0; i < 3000; ++i)
    {
        const auto bytes = mutate (original);
        // False makes the stream read the block in place instead of copying it, so the block has
        // to outlive the stream.
        juce::MemoryInputStream in (bytes, false);
        const auto text = PresetBankFile::readTextUpToZero (in);
        // Iterations 0, 7, 14 and so on use the legacy rules, so both keys are looked for in
        // damaged text.
        const auto legacy = (i % 7) == 0;
        const auto programs = PresetBankFormat::programsFromText (text, legacy);
        // Besides not crashing, both ways of reading have to agree on damaged input; the iteration
        // number is printed to find the failing one.
        ASSERT_EQ (firstProgramDifference (programs, PresetBankFormat::programsFromDocument (text, legacy)), "") << i;

        for (const auto& program : programs)
        {
            ++parsedPrograms;
            // Mutated digits and exponents can form numbers far beyond float, and none of them may
            // arrive as infinity or NaN.
            for (auto value : program.getTableValues())
                ASSERT_TRUE (std::isfinite (value));
        }
    }

    // If every mutation were refused, the checks in the loop would never run and the test would
    // prove nothing.
    EXPECT_GT (parsedPrograms, 0); // the mutations also produced readable banks
}

// What the bank reader refuses outright: inputs JUCE's parser would recurse or overflow on.
TEST (BankReaderLimits, RefusesNestingAndNumbersJucesParserCannotRead)
{
    // Nesting far deeper than any bank.
    EXPECT_TRUE (PresetBankFormat::programsFromText (juce::String::repeatedString ("[", 200000), false).empty());
    // The same with objects under the real key. A parser that calls itself for each level would
    // use up the stack here.
    EXPECT_TRUE (PresetBankFormat::programsFromText ("{\"QuorlSynthPresets\":" + juce::String::repeatedString ("{\"a\":", 100000), false).empty());

    // An exponent too long for JUCE's number parser is refused; an ordinary one, or one inside a
    // name, is not.
    const auto bankWithNumber = [] (const char* number, const char* name) {
        // The number goes in bare and the name in quotes, so the same digits can be tried as a
        // value and as text.
        return PresetBankFormat::programsFromText (juce::String ("{\"QuorlSynthPresets\":[{\"PresetName\":\"") + name
                                                       + "\",\"volumegen\":" + number + "}]}",
                                                   false);
    };
    EXPECT_TRUE (bankWithNumber ("1e5015468590", "x").empty());
    EXPECT_EQ (bankWithNumber ("1.5e-3", "x").size(), 1u);
    EXPECT_EQ (bankWithNumber ("0.5", "1e5015468590").size(), 1u);

    // So is an integer part of nineteen digits, which JUCE's reader overflows; eighteen, long
    // fractions and long digit runs inside names are fine.
    EXPECT_TRUE (bankWithNumber ("8888888888888888888", "x").empty());
    // The refusal goes by the count of digits before the point, not by size: this value is below
    // 2^63. Any number of eighteen digits fits in 64 bits.
    EXPECT_TRUE (bankWithNumber ("1234567890123456789.5", "x").empty());
    EXPECT_EQ (bankWithNumber ("888888888888888888", "x").size(), 1u);
    EXPECT_EQ (bankWithNumber ("0.12345678901234567890123", "x").size(), 1u);
    EXPECT_EQ (bankWithNumber ("0.5", "12345678901234567890123").size(), 1u);
}

// A string may hold a lone quote, escaped: what follows it is still the string, so its digits are
// no number and its colons and brackets no structure.
TEST (BankReaderLimits, AnEscapedQuoteDoesNotEndItsString)
{
    // The members are a" and d. The two inside the nested object do not count, and the escaped
    // quote in the first key must not shift where strings begin and end.
    EXPECT_EQ (PresetBankFormat::countTopLevelMembers ("{\"a\\\"\": {\"b\": 1, \"c\": 2}, \"d\": 3}"), 2);

    const auto programs = PresetBankFormat::programsFromText (
        "{\"QuorlSynthPresets\":[{\"PresetName\":\"12\\\" 12345678901234567890123: {\"}]}", false);
    // If the escaped quote ended the name, the 23 digits after it would count as a number too long
    // to read and the bank would come back empty.
    ASSERT_EQ (programs.size(), 1u);
    EXPECT_EQ (programs[0].name, juce::String ("12\" 12345678901234567890123: {"));
}

TEST_F (FuzzTest, StateRestoreSurvivesRandomAndMutatedBlobs)
{
    // One processor takes all the blobs in turn, so each restore starts from whatever the previous
    // one left behind.
    QuorlSynthAudioProcessor processor;
    juce::MemoryBlock valid;
    // The state of a fresh processor is the starting point of the mutations, so many blobs stay
    // close to the real format and get past the first checks.
    processor.getStateInformation (valid);

    for (int i = 0; i < 2000; ++i)
    {
        const auto blob = mutate (valid);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    for (auto* parameter : processor.getParameters())
    {
        // Checked once after all the restores: host-facing parameter values are normalised, so
        // each must be finite and between 0 and 1.
        const auto value = parameter->getValue();
        ASSERT_TRUE (std::isfinite (value)) << parameter->getName (64);
        ASSERT_GE (value, 0.0f);
        ASSERT_LE (value, 1.0f);
    }
}
