// Labels: gui threaded
#include "core/PluginProcessor.h"
#include "helpers/PresetUiFixture.h"
#include "presets/BankFolderLock.h"
#include "presets/PresetBankFormat.h"
#include "presets/ProgramBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
// The synthesizer side of a bank, without a processor: a captured program carries the name it was
// saved under; applied programs are recorded by name.
struct RecordingSynth : ProgramBank::Synth
{
    // makePrograms gets a single name, so index 0 exists and is the program to return. The bank
    // therefore stores a program under the name it was asked to save, which lets the tests compare
    // banks by name alone.
    QuorlSynthProgram capture (const juce::String& name) override { return makePrograms ({ name })[0]; }
    void apply (const QuorlSynthProgram& program) override { applied.add (program.name); }

    juce::StringArray applied;
};

// Runs a step as an ordinary user would, even when the tests run as root, for whom the system
// ignores permissions: unreadable files and read-only folders only show as such to someone else.
void asOrdinaryUser (bool ordinary, const std::function<void()>& step)
{
    // The switch happens only when the caller asks for it and the process runs as root. Otherwise
    // the step runs under the current user unchanged.
    const auto wasRoot = ordinary && geteuid() == 0;
    if (wasRoot)
    {
        // Only the effective user id changes, so the process keeps the right to go back to 0
        // below. If the switch fails, ASSERT leaves this function and the step does not run at
        // all.
        ASSERT_EQ (seteuid (65534), 0); // nobody
    }

    // A failed ASSERT inside the step returns from the caller's lambda only. Control still comes
    // back here, so the root id is restored before the test goes on.
    step();

    if (wasRoot)
    {
        ASSERT_EQ (seteuid (0), 0);
    }
}

mode_t modeOf (const juce::File& file)
{
    // The struct starts zeroed, so a file that cannot be examined reads as mode 0. lstat describes
    // a link itself, not its target, so callers pass the real file when they want that file's
    // mode.
    struct stat info
    {};
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    // The mask drops the file type bits and keeps the permission bits. For a regular file, 0100640
    // becomes 0640, which compares directly with the value given to chmod.
    return info.st_mode & 07777;
}

// Two blocks give the same text only when their bytes are the same, so file contents can be
// compared as strings.
juce::String textOf (const juce::MemoryBlock& bytes) { return bytes.toBase64Encoding(); }

// Members are built in this order and destroyed in reverse, so JUCE is initialised before the
// store folder and the synth exist and shuts down after them. gtest makes a fresh fixture for each
// test, but the cases looped over inside one test share the store folder.
struct ProgramBankTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    ScopedStoreFolder store;
    RecordingSynth synth;

    // Writes the file directly, without going through a ProgramBank, so a bank that is already
    // loaded is not told. A failed ASSERT here ends this helper only, not the test that called it.
    void writeBank (const juce::String& name, const juce::StringArray& names)
    {
        ASSERT_TRUE (PresetBankFile::write (store.bank (name), makePrograms (names)));
    }

    // Asks the instance for its own view of the bank, where namesOnDisk reads the file. Program
    // numbers start at 1, so a bank of three is read as 1, 2 and 3, with size() included.
    static juce::StringArray listed (const ProgramBank& bank)
    {
        juce::StringArray names;
        for (int number = 1; number <= bank.size(); ++number)
            names.add (bank.getProgramName (number));
        return names;
    }
};
} // namespace

//==================================================================================================
// Two instances on one store folder, as two plug-ins in a project or two host processes: whatever
// either did, and whatever was done to the file in between, is in the file afterwards.
TEST_F (ProgramBankTest, TwoInstancesOnOneBankKeepEveryChange)
{
    struct Case
    {
        const char* description;
        std::function<void (QuorlSynthAudioProcessor& a, QuorlSynthAudioProcessor& b, const ScopedStoreFolder&)> steps;
        juce::StringArray onDisk;
        // Chooses whose list is compared with the file at the end. The other instance may still
        // show the bank as it was before the last write.
        bool bWroteLast;
    };

    // Both instances load P1, P2, P3 before the steps run, so the second writer acts on an
    // outdated list. In "delete / save", a leaves P1, P3 in the file while b still lists three
    // programs. b's save must give P1, P3, B; writing b's own list would bring P2 back.
    const Case cases[] {
        { "save / save",
          [] (auto& a, auto& b, auto&) { a.getProgramBank().saveCurrentAs ("A"); b.getProgramBank().saveCurrentAs ("B"); },
          { "P1", "P2", "P3", "A", "B" },
          true },
        { "delete / save",
          [] (auto& a, auto& b, auto&) { a.getProgramBank().deleteProgram (2); b.getProgramBank().saveCurrentAs ("B"); },
          { "P1", "P3", "B" },
          true },
        { "save / delete",
          [] (auto& a, auto& b, auto&) { a.getProgramBank().saveCurrentAs ("A"); b.getProgramBank().deleteProgram (2); },
          { "P1", "P3", "A" },
          true },
        { "outside edit, then save",
          [] (auto& a, auto&, auto& folder) {
              // Replaces the whole file behind both instances. The save that follows must add to
              // the two backups, not to the P1, P2, P3 that a still lists.
              ASSERT_TRUE (PresetBankFile::write (folder.bank ("Shared"), makePrograms ({ "Backup 1", "Backup 2" })));
              a.getProgramBank().saveCurrentAs ("A");
          },
          { "Backup 1", "Backup 2", "A" },
          false },
        { "bank deleted by one, created again by the other",
          [] (auto& a, auto& b, auto&) {
              ASSERT_TRUE (a.getProgramBank().deleteBank ("Shared"));
              juce::String name;
              // createBank hands back the name of the new bank in its second argument, and that
              // name is what gets loaded. Instance a does not load again: its later save must land
              // in the recreated bank, after B.
              ASSERT_TRUE (b.getProgramBank().createBank ("Shared", name));
              b.getProgramBank().load (name);
              b.getProgramBank().saveCurrentAs ("B");
              a.getProgramBank().saveCurrentAs ("A");
          },
          { "B", "A" },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // Rewritten before the processors are built, so no case sees what the previous one left in
        // the file.
        writeBank ("Shared", { "P1", "P2", "P3" });
        QuorlSynthAudioProcessor a, b;
        a.setAndGetPresetJson ("Shared");
        b.setAndGetPresetJson ("Shared");

        c.steps (a, b, store);

        EXPECT_EQ (namesOnDisk (store.bank ("Shared")), c.onDisk);
        // The instance that wrote last lists what the file holds.
        EXPECT_EQ (listed ((c.bWroteLast ? b : a).getProgramBank()), c.onDisk);
    }
}

TEST_F (ProgramBankTest, AFactoryResetKeepsWhatAnotherInstanceSavedAndTheOtherWayRound)
{
    const auto factoryNames = namesOf (FactoryPresets::createFactoryPrograms());

    for (const auto resetFirst : { true, false })
    {
        SCOPED_TRACE (resetFirst ? "reset, then save" : "save, then reset");
        writeBank ("Factory", { "P1", "P2" });
        QuorlSynthAudioProcessor a, b;

        if (resetFirst)
        {
            ASSERT_TRUE (a.getProgramBank().resetToFactory());
            ASSERT_TRUE (b.getProgramBank().saveCurrentAs ("B"));
        }
        else
        {
            ASSERT_TRUE (b.getProgramBank().saveCurrentAs ("B"));
            ASSERT_TRUE (a.getProgramBank().resetToFactory());
        }

        // Both orders must end the same way. With the save first, the file goes from P1, P2 to P1,
        // P2, B, and the reset then replaces P1 and P2 but keeps B. With the reset first, B is
        // simply added after the factory programs.
        auto expected = factoryNames;
        expected.add ("B");
        EXPECT_EQ (namesOnDisk (store.bank ("Factory")), expected);
    }
}

TEST_F (ProgramBankTest, ADeleteRefusesWhenThePresetChangedElsewhere)
{
    struct Case
    {
        const char* description;
        std::vector<QuorlSynthProgram> meanwhile; // what another instance left in the file
    };

    // Index 1 in the vector is program 2 in the bank, the one the test tries to delete.
    auto renamed = makePrograms ({ "P1", "P2", "P3" });
    renamed[1].name = "P2 renamed";
    auto retuned = makePrograms ({ "P1", "P2", "P3" });
    // The names stay identical here, so a comparison by name alone would miss the change. The
    // delete has to compare the values as well.
    retuned[1].effectValues[0] += 1.0f;

    const Case cases[] {
        { "deleted", makePrograms ({ "P1", "P3" }) },
        { "renamed", renamed },
        { "values changed", retuned },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        writeBank ("Shared", { "P1", "P2", "P3" });
        ProgramBank bank (store.folder, synth);
        bank.load ("Shared");
        // The file changes after the bank was loaded, so the bank still lists P1, P2, P3 when the
        // delete is requested.
        ASSERT_TRUE (PresetBankFile::write (store.bank ("Shared"), c.meanwhile));
        // Taken after the outside change, because a refused delete must leave the other instance's
        // version in place, not the one loaded first.
        const auto bytes = bytesOf (store.bank ("Shared"));

        // In the "deleted" case the second program in the file is now P3. Deleting by number alone
        // would remove a preset the user never chose.
        const auto outcome = bank.deleteProgram (2);

        EXPECT_FALSE (outcome);
        // The message must quote the name the user saw in the list. The closing quote matters: "P2
        // renamed" would not match.
        EXPECT_TRUE (outcome.message.contains ("\"P2\"")) << outcome.message;
        EXPECT_EQ (textOf (bytesOf (store.bank ("Shared"))), textOf (bytes));
        EXPECT_EQ (listed (bank), namesOf (c.meanwhile)) << "the list shows the bank as it is now";
    }
}

// The read, the comparison and the write happen under a lock every instance takes: a change made
// by someone holding it is seen by a save that started meanwhile, not written over.
TEST_F (ProgramBankTest, ASaveWaitsForTheFolderLockAndSeesWhatItsHolderWrote)
{
    writeBank ("Shared", { "P1", "P2" });
    ProgramBank bank (store.folder, synth);
    bank.load ("Shared");

    // Set only once the other thread has built its lock, so the save below cannot start before the
    // folder is held. It is atomic because two threads use it.
    std::atomic<bool> holding { false };
    std::thread other ([&] {
        const BankFolderLock lock (store.folder);
        holding = true;
        // Keeps the lock long enough for the main thread to reach its save and wait. The write
        // comes after the pause and before the lock is released at the end of the lambda.
        juce::Thread::sleep (300);
        PresetBankFile::write (store.bank ("Shared"), makePrograms ({ "Other 1", "Other 2" }));
    });

    while (! holding)
        juce::Thread::yield();

    // The save must wait for the lock and then succeed. If it went ahead at once it would start
    // from P1, P2, and one of the two writes would be lost.
    EXPECT_TRUE (bank.saveCurrentAs ("Mine"));
    other.join();

    EXPECT_EQ (namesOnDisk (store.bank ("Shared")), juce::StringArray ({ "Other 1", "Other 2", "Mine" }));
}

TEST_F (ProgramBankTest, TheFolderLockExcludesASecondHolderInTheSameProcess)
{
    // Held through a pointer so that the test can release the lock midway with reset().
    auto first = std::make_unique<BankFolderLock> (store.folder);
    ASSERT_TRUE (first->isLocked());
    // The temporary lock is gone at the end of this statement, so it cannot affect the check after
    // the release.
    EXPECT_FALSE (BankFolderLock (store.folder, 50).isLocked());
    first.reset();
    EXPECT_TRUE (BankFolderLock (store.folder, 50).isLocked());
}

//==================================================================================================
// A bank that could not be read lists as empty, but nothing is ever written over it.
TEST_F (ProgramBankTest, ABankThatCouldNotBeReadIsNeverWritten)
{
    // The broken texts are mostly made from this one by a single replacement, so each differs from
    // a readable bank in one place.
    const auto valid = PresetBankFormat::bankToText (makePrograms ({ "P1", "P2" }));

    struct Case
    {
        const char* description;
        juce::String text;
        bool unreadableByOwner = false;
        bool afterLoading = false; // read fine when loaded, broken since
    };

    const Case cases[] {
        { "a stray comma", valid.replaceFirstOccurrenceOf ("},", "},,") },
        { "no read permission", valid, true },
        { "refused by the parser guard", "{ \"QuorlSynthPresets\": [" + juce::String::repeatedString ("[", 300) + "] }" },
        { "an unknown first key", "{ \"Presets2\": [] }" },
        { "a number", "5" },
        { "broken after loading", valid.replaceFirstOccurrenceOf ("{", "{ ,"), false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const auto file = store.bank ("Odd");
        ASSERT_TRUE (file.replaceWithText (c.afterLoading ? valid : c.text));

        if (c.unreadableByOwner)
        {
            ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);
        }

        ProgramBank bank (store.folder, synth);
        std::vector<ProgramBank::Outcome> outcomes;

        asOrdinaryUser (c.unreadableByOwner, [&] {
            bank.load ("Odd");
            if (c.afterLoading)
            {
                EXPECT_EQ (bank.size(), 2);
                // The file breaks while the bank still lists two programs. This is the dangerous
                // case: there is a complete list in memory that could be written over the damaged
                // file.
                ASSERT_TRUE (file.replaceWithText (c.text));
            }
            else
            {
                EXPECT_EQ (bank.size(), 0) << "listed and played as an empty bank";
            }

            // Only the case broken after loading still lists programs here, so it alone can try a
            // delete and collects three outcomes. The others list nothing and collect two.
            if (bank.size() > 1)
            {
                bank.apply (1);
                outcomes.push_back (bank.deleteProgram (1));
            }
            outcomes.push_back (bank.saveCurrentAs ("New"));
            outcomes.push_back (bank.write());
        });

        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
        // The permissions are restored just before this, since a file with mode 0 could not be
        // read back by an ordinary user.
        EXPECT_EQ (file.loadFileAsString(), c.text) << "byte for byte as it was";

        for (const auto& outcome : outcomes)
        {
            EXPECT_FALSE (outcome);
            EXPECT_TRUE (outcome.message.contains (file.getFullPathName())) << "the message names the file: " << outcome.message;
        }
    }
}

// Banks are written the way the file system has them: through links, with their permissions,
// never over a read-only file; a write that fails is reported and leaves the list as it was.
TEST_F (ProgramBankTest, WritesRespectTheFileSystemAndReportFailures)
{
    enum class Setup
    {
        plain,
        keepsPermissions,
        readOnlyFile,
        symbolicLink,
        readOnlyFolder
    };

    struct Case
    {
        Setup setup;
        const char* description;
        bool saved;
    };

    const Case cases[] {
        { Setup::plain, "a plain bank", true },
        { Setup::keepsPermissions, "a bank only its owner and group may read", true },
        { Setup::readOnlyFile, "a read-only bank", false },
        { Setup::symbolicLink, "a bank that is a link", true },
        { Setup::readOnlyFolder, "a bank in a read-only folder", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const auto folder = store.folder.getChildFile ("Banks");
        const auto elsewhere = store.folder.getChildFile ("Elsewhere");
        // Clears what the previous case left. That works after the read-only case too, because
        // each pass opens the folder up again once its step is done.
        folder.deleteRecursively();
        elsewhere.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (elsewhere.createDirectory());

        const auto bankFile = folder.getChildFile ("Mine.json");
        const auto target = elsewhere.getChildFile ("Real.json");
        // The file that really holds the data: the target for a link, the bank itself otherwise.
        // Mode and contents are checked on it, while the bank is opened by its path in the folder.
        const auto written = c.setup == Setup::symbolicLink ? target : bankFile;
        ASSERT_TRUE (PresetBankFile::write (written, makePrograms ({ "P1" })));
        if (c.setup == Setup::symbolicLink)
        {
            ASSERT_TRUE (target.createSymbolicLink (bankFile, true));
        }

        // In the read-only folder the bank itself may be written; only a new file cannot be made.
        const auto mode = c.setup == Setup::keepsPermissions ? 0640
            : c.setup == Setup::readOnlyFile                 ? 0444
            : c.setup == Setup::readOnlyFolder               ? 0666
                                                             : 0644;
        ::chmod (written.getFullPathName().toRawUTF8(), (mode_t) mode);
        ::chmod (elsewhere.getFullPathName().toRawUTF8(), 0777);
        ::chmod (folder.getFullPathName().toRawUTF8(), c.setup == Setup::readOnlyFolder ? 0555 : 0777);
        const auto before = bytesOf (written);

        ProgramBank bank (folder, synth);
        ProgramBank::Outcome outcome;
        // Only the read-only folder needs an ordinary user. The read-only file is tried as whoever
        // runs the tests, so under root the refusal must come from the file's mode, because the
        // system would let root write.
        asOrdinaryUser (c.setup == Setup::readOnlyFolder, [&] {
            bank.load ("Mine");
            // Makes program 1 current, so the number checked afterwards tells the outcomes apart:
            // 2 when the new program was saved and selected, 1 when nothing changed.
            bank.apply (1);
            outcome = bank.saveCurrentAs ("New");
        });
        ::chmod (folder.getFullPathName().toRawUTF8(), 0777);

        EXPECT_EQ ((bool) outcome, c.saved) << outcome.message;
        // Holds for successful saves as well: a bank with mode 0640 must still have 0640 after it
        // was rewritten.
        EXPECT_EQ (modeOf (written), (mode_t) mode);

        if (c.saved)
        {
            EXPECT_EQ (namesOnDisk (written), juce::StringArray ({ "P1", "New" }));
            EXPECT_EQ (listed (bank), juce::StringArray ({ "P1", "New" }));
            EXPECT_EQ (bank.getCurrentProgram(), 2);
        }
        else
        {
            EXPECT_EQ (textOf (bytesOf (written)), textOf (before));
            EXPECT_TRUE (outcome.message.contains (bankFile.getFullPathName())) << outcome.message;
            EXPECT_EQ (listed (bank), juce::StringArray ({ "P1" })) << "nothing shows as saved";
            EXPECT_EQ (bank.getCurrentProgram(), 1);
        }

        if (c.setup == Setup::symbolicLink)
        {
            // The save must reach the target through the link. Putting a new file in place of the
            // link would leave the target with its old contents.
            EXPECT_TRUE (bankFile.isSymbolicLink()) << "the link stays";
            EXPECT_EQ (bankFile.getLinkedTarget(), target);
        }

        EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*.tmp", juce::File::FollowSymlinks::no).isEmpty())
            << "no write left anything behind";
    }
}

//==================================================================================================
TEST_F (ProgramBankTest, PresetsWithoutANameAreListedAndDeletable)
{
    writeBank ("Names", { "A", "", "C" });
    ProgramBank bank (store.folder, synth);
    bank.load ("Names");

    EXPECT_EQ (bank.getProgramName (2), "");
    // The placeholder is for display only; getProgramName still returns the name as stored.
    EXPECT_EQ (bank.getDisplayName (2), "(no name)");
    EXPECT_EQ (bank.getDisplayName (1), "A");

    bank.apply (2);
    EXPECT_EQ (synth.applied, juce::StringArray ({ "" }));
    EXPECT_TRUE (bank.deleteProgram (2));
    EXPECT_EQ (namesOnDisk (store.bank ("Names")), juce::StringArray ({ "A", "C" }));
}

TEST_F (ProgramBankTest, NewBanksTakeOnlyNamesTheScanListsAgain)
{
    struct Case
    {
        juce::String typed;
        bool created;
    };

    // clang-format off
    const Case cases[] { { ".json", false }, { "..json", false }, { "...json", false }, { "", false }, { "..", false },
                         { "Drums", true }, { "Drums.json", true }, { ".hidden", true } };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed \"" + c.typed + "\"");
        ProgramBank bank (store.folder, synth);
        // Counted anew for each case, because banks created by earlier cases stay in the folder.
        const auto filesBefore = store.folder.findChildFiles (juce::File::findFiles, false, "*.json").size();

        juce::String name;
        const auto outcome = bank.createBank (c.typed, name);

        EXPECT_EQ ((bool) outcome, c.created) << outcome.message;
        if (c.created)
        {
            // The lookup uses the name handed back, not the typed text, since the two can differ.
            // "Drums.json" is typed when "Drums" already exists and must still give a bank that
            // the scan finds.
            EXPECT_TRUE (bank.findBanks().contains (name)) << "listed again as \"" << name << "\"";
        }
        else
        {
            EXPECT_TRUE (outcome.message.isNotEmpty());
            EXPECT_EQ (store.folder.findChildFiles (juce::File::findFiles, false, "*.json").size(), filesBefore);
        }
    }
}

//==================================================================================================
// Each change of the list or of the loaded bank tells the host that its program list changed.
TEST_F (ProgramBankTest, EveryChangeOfTheListTellsTheHost)
{
    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        // Counts only notices that mark the program list as changed, so other changes reported by
        // the processor do not disturb the result.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged)
                ++programListChanges;
        }
        int programListChanges = 0;
    };

    struct Case
    {
        const char* description;
        std::function<void (QuorlSynthAudioProcessor&)> action;
    };

    const Case cases[] {
        { "save", [] (auto& p) { p.getProgramBank().saveCurrentAs ("New"); } },
        { "delete", [] (auto& p) { p.getProgramBank().deleteProgram (2); } },
        { "bank load", [] (auto& p) { p.setAndGetPresetJson ("Other"); } },
        { "factory reset", [] (auto& p) { p.getProgramBank().resetToFactory(); } },
    };

    writeBank ("Other", { "O1" });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        writeBank ("Mine", { "P1", "P2", "P3" });
        QuorlSynthAudioProcessor processor;
        processor.setAndGetPresetJson ("Mine");
        HostListener host;
        // Added after the bank was loaded, so that load is not counted with the action under test.
        processor.addListener (&host);

        c.action (processor);

        // Checked right after the action, so the notice must arrive before the call returns, and
        // exactly once.
        EXPECT_EQ (host.programListChanges, 1);
        // The listener is destroyed before the processor, being declared after it, so it must be
        // removed while both exist.
        processor.removeListener (&host);
    }
}

//==================================================================================================
// The host's state names the current program. A host choosing that program again after restoring
// the state (as Ardour does when it reopens a project) leaves the restored sound alone; choosing
// another program still applies it.
TEST_F (ProgramBankTest, ARestoredStateKeepsItsEditsWhenTheHostChoosesItsProgramAgain)
{
    // Written before any processor is built. The processors load no bank by name in this test, so
    // these three are the programs that the numbers 1 to 3 refer to.
    writeBank ("Factory", { "P1", "P2", "P3" });

    struct Case
    {
        const char* description;
        int chosenAfterRestore;
        bool keepsEdits;
    };

    const Case cases[] {
        { "the same program", 2, true },
        { "another program", 3, false },
        { "Init", 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        QuorlSynthAudioProcessor saved;
        saved.setCurrentProgram (2);
        saved.getValueTreeState().getParameter ("cutoff")->setValueNotifyingHost (0.123f);
        // The parameter is set with a normalised value but read in its own range, so the edited
        // value is read back here and not compared with 0.123.
        const auto edited = saved.getValueTreeState().getRawParameterValue ("cutoff")->load();
        juce::MemoryBlock state;
        saved.getStateInformation (state);

        QuorlSynthAudioProcessor reopened;
        reopened.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (reopened.getCurrentProgram(), 2);

        reopened.setCurrentProgram (c.chosenAfterRestore);

        // Program numbers start at 1 while cutoffOfProgram counts from 0, so choosing program 3 is
        // compared with index 2.
        const auto cutoff = reopened.getValueTreeState().getRawParameterValue ("cutoff")->load();
        if (c.keepsEdits)
            EXPECT_FLOAT_EQ (cutoff, edited);
        else
            EXPECT_FLOAT_EQ (cutoff, cutoffOfProgram (c.chosenAfterRestore - 1));

        // Only the first choice after the restore is taken for the host's reminder.
        reopened.setCurrentProgram (2);
        // After "the same program" the first choice of 2 was ignored and this second one applies
        // it, so the edit is gone. After "another program" it applies 2 as usual. Choosing 0 does
        // not use up the reminder, so there this is the first choice of 2 and the edited cutoff
        // stays.
        EXPECT_FLOAT_EQ (reopened.getValueTreeState().getRawParameterValue ("cutoff")->load(),
                         c.chosenAfterRestore == 0 ? edited : cutoffOfProgram (1));
    }
}
