// Labels: threaded
// What a user keeps in a bank file survives whatever else happens to that file while the plug-in
// works on it: other writers, copies made over it, odd contents, readers looking at it meanwhile.

#include "helpers/StoppingThread.h"
#include "helpers/TemporaryFolder.h"
#include "presets/AtomicFileWriter.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFile.h"
#include "presets/PresetBankFormat.h"
#include "presets/ProgramBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
std::vector<QuorlSynthProgram> programsNamed (const juce::StringArray& names)
{
    std::vector<QuorlSynthProgram> programs;
    for (int i = 0; i < names.size(); ++i)
    {
        auto program = FactoryPresets::createFactoryProgram (i % NUM_OF_DEFAULT_PRESET);
        program.name = names[i];
        programs.push_back (program);
    }
    return programs;
}

juce::StringArray namesIn (const std::vector<QuorlSynthProgram>& programs)
{
    juce::StringArray names;
    for (const auto& program : programs)
        names.add (program.name);
    return names;
}

juce::StringArray numbered (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}

struct NamingSynth : ProgramBank::Synth
{
    QuorlSynthProgram capture (const juce::String& name) override { return programsNamed ({ name })[0]; }
    void apply (const QuorlSynthProgram&) override {}
};

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

bool sameContent (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

juce::StringArray listedIn (const ProgramBank& bank)
{
    juce::StringArray names;
    for (int number = 1; number <= bank.size(); ++number)
        names.add (bank.getProgramName (number));
    return names;
}

struct BankKeepingTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthBankKeeping");
    NamingSynth synth;

    BankKeepingTest() { folder.createDirectory(); }
    ~BankKeepingTest() override { folder.deleteRecursively(); }

    juce::File bankFile (const juce::String& name) const { return folder.getChildFile (name + ".json"); }
};

// Another process that takes the banks' folder lock and keeps it until told to let go. It does
// nothing between fork and exit but what a forked child of a threaded process may do.
class LockHolderProcess
{
public:
    explicit LockHolderProcess (const juce::File& lockedFolder)
    {
        if (::pipe (ready) != 0 || ::pipe (release) != 0)
            return;

        const auto path = lockedFolder.getFullPathName().toStdString();
        child = ::fork();
        if (child == 0)
        {
            const auto fd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY);
            const char held = fd >= 0 && ::flock (fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void) ::write (ready[1], &held, 1);
            char ignored;
            (void) ::read (release[0], &ignored, 1);
            ::_exit (0);
        }

        char held = 'n';
        holding = child > 0 && ::read (ready[0], &held, 1) == 1 && held == 'y';
    }

    ~LockHolderProcess()
    {
        if (child > 0)
        {
            (void) ::write (release[1], "x", 1);
            ::waitpid (child, nullptr, 0);
        }
        for (auto fd : { ready[0], ready[1], release[0], release[1] })
            if (fd >= 0)
                ::close (fd);
    }

    bool holding = false;

private:
    int ready[2] { -1, -1 }, release[2] { -1, -1 };
    pid_t child = -1;
};
} // namespace

//==================================================================================================
// A change that cannot have the lock would land between another writer's read and its write, and
// what that one saved would be gone: it is refused, with a message, and nothing is written.
TEST_F (BankKeepingTest, NothingIsWrittenWithoutTheFolderLock)
{
    struct Case
    {
        const char* description;
        std::function<ProgramBank::Outcome (ProgramBank&)> action;
    };

    const Case cases[] {
        { "save a preset", [] (auto& bank) { return bank.saveCurrentAs ("Mine"); } },
        { "delete a preset", [] (auto& bank) { return bank.deleteProgram (1); } },
        { "delete a bank", [] (auto& bank) { return bank.deleteBank ("Other"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        ASSERT_TRUE (PresetBankFile::write (bankFile ("Shared"), programsNamed ({ "P1", "P2" })));
        ASSERT_TRUE (PresetBankFile::write (bankFile ("Other"), programsNamed ({ "O1" })));
        const auto shared = fileBytes (bankFile ("Shared"));
        const auto other = fileBytes (bankFile ("Other"));

        ProgramBank bank (folder, synth);
        bank.load ("Shared");

        ProgramBank::Outcome outcome;
        {
            const LockHolderProcess holder (folder);
            ASSERT_TRUE (holder.holding);
            outcome = c.action (bank);
        }

        EXPECT_FALSE (outcome);
        EXPECT_TRUE (outcome.message.contains (folder.getFullPathName())) << outcome.message;
        EXPECT_TRUE (sameContent (fileBytes (bankFile ("Shared")), shared));
        EXPECT_TRUE (sameContent (fileBytes (bankFile ("Other")), other));
        EXPECT_EQ (listedIn (bank).joinIntoString (","), "P1,P2");
    }
}

// Two writers saving as fast as they can, each through its own lock on the folder as two
// processes would: every save reported done is in the bank afterwards, exactly once.
TEST_F (BankKeepingTest, TwoWritersSavingAtOnceLoseNoPreset)
{
    constexpr int savesEach = 60;
    ASSERT_TRUE (PresetBankFile::write (bankFile ("Shared"), programsNamed ({ "P1" })));

    std::vector<juce::String> done[2];
    std::vector<juce::String> refusals[2];

    const auto saveMany = [&] (int writer) {
        NamingSynth ownSynth;
        ProgramBank bank (folder, ownSynth);
        bank.load ("Shared");
        for (int i = 1; i <= savesEach; ++i)
        {
            const auto name = juce::String (writer == 0 ? "A" : "B") + juce::String (i);
            const auto outcome = bank.saveCurrentAs (name);
            (outcome ? done[writer] : refusals[writer]).push_back (outcome ? name : outcome.message);
        }
    };

    std::thread first (saveMany, 0), second (saveMany, 1);
    first.join();
    second.join();

    const auto onDisk = namesIn (PresetBankFile::load (bankFile ("Shared")).programs);
    std::multiset<juce::String> expected { "P1" };
    for (const auto& names : done)
        expected.insert (names.begin(), names.end());

    EXPECT_EQ (std::multiset<juce::String> (onDisk.begin(), onDisk.end()), expected);
    for (const auto& messages : refusals)
        for (const auto& message : messages)
            EXPECT_TRUE (message.contains (folder.getFullPathName())) << "a refusal says why: " << message;

    // Refusals are allowed (the lock may stay busy), losses are not; a run that saved next to
    // nothing would show neither.
    EXPECT_GT (onDisk.size(), savesEach);
}

//==================================================================================================
// Files a save would damage are read as well as they can be, and never written over.
TEST_F (BankKeepingTest, BanksASaveWouldSpoilAreLeftAsTheyAre)
{
    const auto encoded = [] (const juce::StringArray& names) { return PresetBankFile::encode (programsNamed (names)); };
    const auto text = [] (const juce::StringArray& names) { return PresetBankFormat::bankToText (programsNamed (names)); };

    const auto zeroThenBank = [&] {
        juce::MemoryBlock bytes (1, true);
        bytes.append (encoded (numbered ("F", 49)).getData(), encoded (numbered ("F", 49)).getSize());
        return bytes;
    }();

    // The bank's text with another member added after its array.
    auto withComment = text ({ "P1", "P2", "P3" });
    withComment = withComment.upToLastOccurrenceOf ("]", true, false) + ",\r\n  \"Comment\": \"my pads\"\r\n}";

    const auto twice = juce::String ("{ \"QuorlSynthPresets\": [ {} ], \"QuorlSynthPresets\": [ {}, {} ] }");
    const auto empties = "{ \"QuorlSynthPresets\": [ " + juce::String::repeatedString ("{}, ", 7999) + "{} ] }";

    struct Case
    {
        const char* description;
        juce::MemoryBlock bytes;
        int listedPresets;
        off_t growTo = 0; // zero bytes appended after the bank, as far as this size
    };

    const Case cases[] {
        { "a zero byte before a whole factory bank", zeroThenBank, 0 },
        { "another member beside the presets", juce::MemoryBlock (withComment.toRawUTF8(), withComment.getNumBytesAsUTF8()), 3 },
        { "the presets key twice", juce::MemoryBlock (twice.toRawUTF8(), twice.getNumBytesAsUTF8()), 2 },
        { "8 000 empty presets, every one of them a full preset once written", juce::MemoryBlock (empties.toRawUTF8(), empties.getNumBytesAsUTF8()), 8000 },
        { "a bank in a file larger than a bank may be", encoded ({ "P1", "P2" }), 0, 64 * 1024 * 1024 + 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const auto file = bankFile ("Odd");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        if (c.growTo > 0)
        {
            ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), c.growTo), 0);
        }
        const auto sizeBefore = file.getSize();
        const auto startBefore = juce::MemoryBlock (c.bytes);

        ProgramBank bank (folder, synth);
        bank.load ("Odd");
        EXPECT_EQ (bank.size(), c.listedPresets);

        std::vector<ProgramBank::Outcome> outcomes { bank.saveCurrentAs ("New") };
        if (bank.size() > 1)
            outcomes.push_back (bank.deleteProgram (1));

        for (const auto& outcome : outcomes)
        {
            EXPECT_FALSE (outcome);
            EXPECT_TRUE (outcome.message.contains (file.getFullPathName())) << "the message names the file: " << outcome.message;
        }

        EXPECT_EQ (file.getSize(), sizeBefore);
        juce::MemoryBlock start;
        {
            juce::FileInputStream in (file);
            ASSERT_TRUE (in.openedOk());
            in.readIntoMemoryBlock (start, (ssize_t) startBefore.getSize());
        }
        EXPECT_TRUE (sameContent (start, startBefore)) << "byte for byte as it was";
        EXPECT_EQ (bank.size(), c.listedPresets);
    }
}

//==================================================================================================
// A copy over the bank (cp, a backup restored) empties the file first and fills it afterwards; a
// save meanwhile lands on what was copied, or refuses when the file stays empty.
TEST_F (BankKeepingTest, ASaveDuringACopyOverTheBankKeepsWhatWasCopied)
{
    struct Case
    {
        const char* description;
        int startAfterMs; // how long the copy leaves the file empty
        int pieces; // into how many writes the copy falls, -1: it never writes
        int pauseMs; // between two writes
        bool saved;
    };

    const Case cases[] {
        { "a copy that writes soon after emptying the file", 100, 1, 0, true },
        { "a copy that writes in slow pieces", 0, 8, 40, true },
        { "a copy that stopped with the file empty", 0, -1, 0, false },
    };

    const auto backup = PresetBankFile::encode (programsNamed (numbered ("Backup ", 12)));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const auto file = bankFile ("Pads");
        ASSERT_TRUE (PresetBankFile::write (file, programsNamed ({ "P1", "P2", "P3" })));

        ProgramBank bank (folder, synth);
        bank.load ("Pads");

        // The copy opens the bank as cp does: truncating it, then writing into that same file.
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_TRUNC);
        ASSERT_GE (fd, 0);

        std::thread copy ([&] {
            juce::Thread::sleep (c.startAfterMs);
            const auto* data = static_cast<const char*> (backup.getData());
            for (int piece = 0; piece < c.pieces; ++piece)
            {
                const auto from = backup.getSize() * (size_t) piece / (size_t) c.pieces;
                const auto to = backup.getSize() * (size_t) (piece + 1) / (size_t) c.pieces;
                (void) ::write (fd, data + from, to - from);
                juce::Thread::sleep (c.pauseMs);
            }
        });

        const auto outcome = bank.saveCurrentAs ("Mine");
        copy.join();
        ::close (fd);

        EXPECT_EQ ((bool) outcome, c.saved) << outcome.message;
        const auto onDisk = PresetBankFile::load (file);

        if (c.saved)
        {
            auto expected = numbered ("Backup ", 12);
            expected.add ("Mine");
            EXPECT_EQ (namesIn (onDisk.programs).joinIntoString (","), expected.joinIntoString (","));
            EXPECT_EQ (listedIn (bank).joinIntoString (","), expected.joinIntoString (","));
        }
        else
        {
            EXPECT_EQ (file.getSize(), 0) << "left as it is";
            EXPECT_TRUE (outcome.message.contains (file.getFullPathName())) << outcome.message;
            EXPECT_EQ (listedIn (bank).joinIntoString (","), "P1,P2,P3") << "the presets stay shown";
        }
    }
}

//==================================================================================================
// Someone reading the bank while it is saved into (another instance loading it, a backup tool)
// finds the old bank or the new one, whole, at every moment.
TEST_F (BankKeepingTest, AReaderNeverSeesHalfABank)
{
    const auto file = bankFile ("Busy");
    ASSERT_TRUE (PresetBankFile::write (file, programsNamed (numbered ("P", 20))));

    std::atomic<int> reads { 0 }, partialReads { 0 };
    juce::String firstPartial;
    std::mutex partialLock;

    {
        const StoppingThread reader ([&] (const std::atomic<bool>& stop) {
            while (! stop)
            {
                const auto contents = PresetBankFile::load (file);
                ++reads;
                if (contents.kind != PresetBankFile::Contents::Kind::bank || contents.programs.size() < 20)
                {
                    const std::lock_guard<std::mutex> lock (partialLock);
                    if (partialReads++ == 0)
                        firstPartial = juce::String ((int) contents.programs.size()) + " presets of a file of "
                            + juce::String ((juce::int64) contents.bytes.getSize()) + " bytes";
                }
            }
        });

        ProgramBank bank (folder, synth);
        bank.load ("Busy");
        for (int i = 1; i <= 40; ++i)
            ASSERT_TRUE (bank.saveCurrentAs ("Saved " + juce::String (i)));
    }

    EXPECT_EQ (partialReads.load(), 0) << "first seen: " << firstPartial;
    EXPECT_GT (reads.load(), 40) << "the reader ran while the saves did";
}
