#pragma once

#include "presets/PresetBankFile.h"
#include "presets/PresetStore.h"
#include "presets/QuorlSynthProgram.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <optional>
#include <vector>

// The programs of the loaded bank and everything done with them: choosing one, saving the sound as
// a new one, deleting one, rebuilding the factory bank, loading, creating and deleting banks.
//
// Its change messages (sent on the message thread, at once) tell the preset strip, the bank
// browser and the host's program list that the list or the loaded bank changed.
//
// The user's files come first. Before anything is written the bank file is read again under a lock
// shared with every other instance: when it changed since this instance last read or wrote it
// (another instance saved into it, a backup was copied over it), the user's action is applied to
// what the file holds now. Nothing is written without that lock. A file that could not be read is
// never written over, nor is a read-only one, one holding more than the presets, or one found
// empty where a bank was (as while a copy is restored over it); a bank deleted since it was
// loaded is not brought back. Whatever is refused or
// fails comes back as an Outcome whose text the editor shows.
class ProgramBank : public juce::ChangeBroadcaster
{
public:
    // What the bank needs from the synthesizer it serves.
    struct Synth
    {
        virtual ~Synth() = default;

        // The current sound as a program named `name`.
        virtual QuorlSynthProgram capture (const juce::String& name) = 0;

        // Moves the sound to `program`; may be called on a host's thread.
        virtual void apply (const QuorlSynthProgram& program) = 0;

        // Bracket a program change, its number and its sound, so that both can be taken as one
        // step; what the first returns is handed to the second.
        virtual bool programChangeBegins() { return false; }
        virtual void programChangeEnds (bool /*begun*/) {}
    };

    // The result of a workflow: done, or a title and a message saying why not.
    struct Outcome
    {
        bool done = true;
        juce::String title, message;

        static Outcome ok() { return {}; }
        static Outcome refused (const juce::String& title, const juce::String& message) { return { false, title, message }; }
        explicit operator bool() const noexcept { return done; }
    };

    static const juce::String noName; // "(no name)": what the editor shows for a preset without a name

    ProgramBank (const juce::File& storeFolder, Synth& synth);

    //==============================================================================================
    // Program numbers are 1-based; 0 is "Init", which changes nothing. Any thread.
    int size() const;
    juce::String getProgramName (int number) const;
    // The name as the editor lists it: never empty, since a list cannot show an empty row.
    juce::String getDisplayName (int number) const;
    std::optional<QuorlSynthProgram> getProgram (int number) const;
    int getCurrentProgram() const noexcept { return currentProgram.load(); }

    // A host's program change. Right after a state that named program `number` was restored this
    // changes nothing: hosts choose the program they remember again after restoring a project,
    // and applying it would throw away every edit the project kept.
    void select (int number);
    // The program select (number) would apply now; none when it would change nothing.
    std::optional<QuorlSynthProgram> getProgramSelectWouldApply (int number) const;
    // The editor's choice: always applies the program.
    void apply (int number);
    // A restored state's current program: remembered, not applied. Out-of-range numbers are none.
    void restoreCurrentProgram (int number);

    //==============================================================================================
    // Message thread only.
    const PresetStore& getStore() const noexcept { return store; }
    const juce::File& getLoadedBankFile() const noexcept { return resourceJsonFile; }
    // Where exportProgramTable writes.
    const juce::File& getProgramTableFile() const noexcept { return resourceFile; }
    // Whether the loaded bank could not be read; it lists as empty and is never written.
    bool isLoadedBankUnreadable() const noexcept { return loadedKind == PresetBankFile::Contents::Kind::unreadable; }
    // Counts the banks loaded or rebuilt so far, so that the strip can tell a bank was chosen.
    int getBankLoadCount() const noexcept { return bankLoadCount; }

    juce::StringArray findBanks() const;

    void load (const juce::String& bankName); // "<bankName>.json" from the store folder
    void reload(); // the loaded file again
    Outcome saveCurrentAs (const juce::String& name);
    // Deletes program `number` as this instance lists it (the last one of a bank stays).
    Outcome deleteProgram (int number);
    Outcome resetToFactory();
    // Writes the list as it stands (after a caller changed `programs` itself).
    Outcome write();
    Outcome exportProgramTable();

    // Makes the empty bank `typedName` (spaces around it dropped) unless a bank of that name is
    // there already; `bankName` receives the name to choose. Does not load it.
    Outcome createBank (const juce::String& typedName, juce::String& bankName);
    Outcome deleteBank (const juce::String& bankName);

private:
    // Tests edit the list directly, as a caller of write() would.
    friend struct ProcessorHarness;

    // The list itself; changed under the lock.
    std::vector<QuorlSynthProgram> programs;
    juce::CriticalSection programListLock;
    juce::File resourceJsonFile;
    juce::File resourceFile;

    enum class Change
    {
        save,
        remove,
        factory,
        rewrite
    };

    Outcome modifyLoadedBank (Change change, const QuorlSynthProgram* subject, int number);
    PresetBankFile::Contents loadSettled (const juce::File& file) const;
    void replaceList (std::vector<QuorlSynthProgram> fresh);
    void listChanged();

    PresetStore store;
    Synth& synth;

    std::atomic<int> currentProgram { 0 };
    // The program a restored state named, until the next program change: see select().
    std::atomic<int> programHeldByState { 0 };

    PresetBankFile::Contents::Kind loadedKind = PresetBankFile::Contents::Kind::missing;
    juce::MemoryBlock stamp; // the bytes of the loaded file as last read or written
    bool stampValid = false;
    int bankLoadCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramBank)
};
