// Labels: none
#include "core/ControllerMap.h"
#include "support/RegularFileReader.h"
#include "editor/windows/UiSize.h"
#include "helpers/NamedPipe.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/ScopedConfigFolder.h"
#include "helpers/TemporaryFolder.h"
#include "parameters/ParametersData.h"
#include "presets/PresetBankScan.h"
#include "tuning/TuningFileText.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Checks that reading a file by name gives a definite outcome and never blocks, even where the
// name belongs to a named pipe, whose open or read can wait for a writer. The first test drives
// RegularFileReader directly over ordinary files, links, a folder and a pipe; the second puts a
// pipe in place of files that other code reads and goes through that code. Reads run inside
// NamedPipe::returnsUnaided, which reports whether they came back on their own. The scratch folder
// is made on construction and deleted on destruction, so it also goes when an ASSERT leaves the
// test early.
struct ScratchFolder
{
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthFiles");
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
};
} // namespace

TEST (RegularFileReader, ReadsOnlyRegularFilesWithinTheBoundAndNeverWaits)
{
    using Outcome = RegularFileReader::Result::Outcome;
    ScratchFolder scratch;
    const auto dir = scratch.folder;
    ASSERT_TRUE (dir.getChildFile ("ten.txt").replaceWithText ("0123456789"));
    ASSERT_EQ (::symlink (dir.getChildFile ("ten.txt").getFullPathName().toRawUTF8(),
                          dir.getChildFile ("link.txt").getFullPathName().toRawUTF8()),
               0);
    // The link itself exists but its target doesn't, and the reader must report that as missing,
    // just like an absent name.
    ASSERT_EQ (::symlink ("nowhere", dir.getChildFile ("dangling.txt").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (dir.getChildFile ("folder.txt").createDirectory());
    ASSERT_TRUE (dir.getChildFile ("empty.txt").create());
    // Declared after scratch, so it is destroyed first, while the folder is still there.
    NamedPipe pipe (dir.getChildFile ("pipe.txt"));
    ASSERT_TRUE (pipe.wasCreated());

    struct Case
    {
        const char* name;
        size_t bound;
        bool start;
        Outcome outcome;
        const char* bytes;
    };
    // The bound is inclusive: ten bytes pass with a bound of 10, while 9 gives tooLarge and no
    // bytes at all. With start set, the bound cuts instead of refusing, so 4 yields \"0123\" and
    // 100 yields the whole file. The pipe is refused in both modes.
    const Case cases[] {
        { "ten.txt", 10, false, Outcome::read, "0123456789" },
        { "ten.txt", 9, false, Outcome::tooLarge, "" },
        { "ten.txt", 4, true, Outcome::read, "0123" },
        { "ten.txt", 100, true, Outcome::read, "0123456789" },
        { "link.txt", 10, false, Outcome::read, "0123456789" }, // links were always followed
        { "empty.txt", 10, false, Outcome::read, "" },
        { "dangling.txt", 10, false, Outcome::missing, "" },
        { "absent.txt", 10, false, Outcome::missing, "" },
        { "folder.txt", 10, false, Outcome::notRegular, "" },
        { "pipe.txt", 10, false, Outcome::notRegular, "" },
        { "pipe.txt", 10, true, Outcome::notRegular, "" },
    };

    for (const auto& c : cases)
    {
        // Lives outside the lambda, which fills it by reference, so the outcome can be checked
        // after the guarded call.
        RegularFileReader::Result result;
        EXPECT_TRUE (pipe.returnsUnaided ([&] {
            const auto file = dir.getChildFile (c.name);
            result = c.start ? RegularFileReader::readStart (file, c.bound) : RegularFileReader::read (file, c.bound);
        })) << c.name
            << " waited";
        EXPECT_EQ (result.outcome, c.outcome) << c.name << " " << c.bound;
        EXPECT_EQ (result.bytes.toString(), juce::String (c.bytes)) << c.name << " " << c.bound;
    }
}

// A pipe (or anything else that is not a file) by the name of a settings, bank or tuning file used
// to stop whatever read it: a new instance, the editor, the bank list, the tuning box.
TEST (RegularFileReader, APipeByASettingsBankOrTuningFileNameIsPassedOver)
{
    ScopedConfigFolder config;
    ScratchFolder scratch;

    struct Case
    {
        const char* what;
        juce::File where;
        std::function<void()> readIt;
        std::function<void()> checkIt;
    };
    std::vector<Case> cases;
    // Building an instance is the whole check here: the constructor has to return with the pipe in
    // place.
    cases.push_back ({ "midi-mappings.xml", ControllerMap::defaultsFile(),
                       [] { ProcessorHarness instance; },
                       [] {} });
    cases.push_back ({ "editor-defaults.xml", UiSize::defaultsFile(),
                       [] { EXPECT_EQ (UiSize::readDefault(), UiSize::standardPercent); },
                       [] { EXPECT_FALSE (UiSize::writeDefault (150)) << "what could not be read is not written over"; } });
    // Only the real bank may be listed, by its name without the extension; the pipe is left out
    // although it ends in .json too.
    cases.push_back ({ "a bank", scratch.folder.getChildFile ("Pipe.json"),
                       [&] { EXPECT_EQ (findPresetBanks (scratch.folder), juce::StringArray ("Real")); },
                       [] {} });
    cases.push_back ({ "a scale", scratch.folder.getChildFile ("pipe.scl"),
                       [&] { EXPECT_EQ (TuningFileText::readFile (scratch.folder.getChildFile ("pipe.scl")), juce::String()); },
                       [] {} });

    // A real bank beside the pipe is still listed.
    ASSERT_TRUE (scratch.folder.getChildFile ("Real.json").replaceWithText ("{\n  \"" + pluginPresetFileCheckName + "\": []\n}"));

    for (const auto& c : cases)
    {
        // Made anew for each case, and present during both the read and the check that follows it.
        NamedPipe pipe (c.where);
        ASSERT_TRUE (pipe.wasCreated()) << c.what;
        EXPECT_TRUE (pipe.returnsUnaided (c.readIt)) << c.what << ": the read waited on the pipe";
        EXPECT_TRUE (pipe.returnsUnaided (c.checkIt)) << c.what;
        // Neither the read nor the refused write may have replaced the pipe with a regular file.
        EXPECT_TRUE (pipe.isStillAPipe()) << c.what;
    }
}
