#include "presets/ProgramBank.h"

#include "presets/AtomicFileWriter.h"
#include "presets/BankFileBytes.h"
#include "presets/BankFolderLock.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankScan.h"
#include "presets/ProgramTableExport.h"

#include <cstring>

const juce::String ProgramBank::noName ("(no name)");

namespace
{
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // Not MemoryBlock::operator==: it hands memcmp the null data of two empty blocks.
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

bool sameProgram (const QuorlSynthProgram& a, const QuorlSynthProgram& b)
{
    return a.name == b.name && a.getTableValues() == b.getTableValues() && a.mono == b.mono
        && a.pitchBendRange == b.pitchBendRange
        && a.voices == b.voices
        && a.effectValues == b.effectValues && a.connections == b.connections
        && a.connectionLevels == b.connectionLevels && a.nodeX == b.nodeX && a.nodeY == b.nodeY;
}

// The programs of `now` that `before` does not hold (as many times as they are missing).
std::vector<QuorlSynthProgram> addedSince (const std::vector<QuorlSynthProgram>& before, const std::vector<QuorlSynthProgram>& now)
{
    std::vector<bool> matched (before.size(), false);
    std::vector<QuorlSynthProgram> added;

    for (const auto& program : now)
    {
        auto found = false;
        for (size_t i = 0; i < before.size() && ! found; ++i)
            if (! matched[i] && sameProgram (before[i], program))
                matched[i] = found = true;

        if (! found)
            added.push_back (program);
    }
    return added;
}

const juce::String notSavedTitle ("The bank was not changed.");
const juce::String noBankTitle ("The loaded bank was deleted.");
const juce::String noBankMessage ("Its presets are still loaded, but there is no bank to store changes in.\n"
                                  "Choose or create a bank under \"Banks\" first.");

juce::String quoted (const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

// clang-format off
ProgramBank::Outcome lockRefused (const juce::String& title, const juce::File& folder)
{
    return ProgramBank::Outcome::refused (title, "Another instance of the plug-in has been changing the banks in " + quoted (folder)
                                                     + " for several seconds, so nothing was written.\nTry again in a moment.");
}
} // namespace
// clang-format on

ProgramBank::ProgramBank (const juce::File& storeFolder, Synth& synthToUse)
    : resourceFile (storeFolder.getChildFile (ProgramTableExport::fileName)),
      store (storeFolder),
      synth (synthToUse)
{
}

//==================================================================================================
int ProgramBank::size() const
{
    const juce::ScopedLock lock (programListLock);
    return (int) programs.size();
}

juce::String ProgramBank::getProgramName (int number) const
{
    const juce::ScopedLock lock (programListLock);
    return number >= 1 && number <= (int) programs.size() ? programs[(size_t) number - 1].name : juce::String();
}

juce::String ProgramBank::getDisplayName (int number) const
{
    const auto name = getProgramName (number);
    return name.isEmpty() ? noName : name;
}

std::optional<QuorlSynthProgram> ProgramBank::getProgram (int number) const
{
    const juce::ScopedLock lock (programListLock);
    if (number < 1 || number > (int) programs.size())
        return {};
    return programs[(size_t) number - 1];
}

void ProgramBank::select (int number)
{
    if (number != 0 && programHeldByState.exchange (0) == number)
        return;

    apply (number);
}

std::optional<QuorlSynthProgram> ProgramBank::getProgramSelectWouldApply (int number) const
{
    if (number != 0 && programHeldByState.load() == number)
        return {};
    return getProgram (number);
}

void ProgramBank::apply (int number)
{
    auto program = getProgram (number);
    if (! program.has_value())
        return;

    const auto begun = synth.programChangeBegins();
    programHeldByState.store (0);
    currentProgram.store (number);
    synth.apply (*program);
    synth.programChangeEnds (begun);
}

void ProgramBank::restoreCurrentProgram (int number)
{
    if (! juce::isPositiveAndNotGreaterThan (number, size()))
        number = 0;

    currentProgram.store (number);
    programHeldByState.store (number);
}

//==================================================================================================
juce::StringArray ProgramBank::findBanks() const
{
    return findPresetBanks (store.getFolder());
}

void ProgramBank::load (const juce::String& bankName)
{
    const auto file = store.getBankFile (bankName);
    if (file == juce::File())
        return; // no usable file name: the loaded bank stays

    resourceJsonFile = file;
    reload();
}

void ProgramBank::reload()
{
    auto contents = PresetBankFile::load (resourceJsonFile);

    // A bank that is not there yet comes into being empty, as a new bank does.
    if (contents.kind == PresetBankFile::Contents::Kind::missing && resourceJsonFile.create().wasOk())
        contents.kind = PresetBankFile::Contents::Kind::empty;

    loadedKind = contents.kind;
    stamp = std::move (contents.bytes);
    stampValid = true;
    ++bankLoadCount;
    programHeldByState.store (0);
    replaceList (std::move (contents.programs));
    listChanged();
}

ProgramBank::Outcome ProgramBank::saveCurrentAs (const juce::String& name)
{
    const auto program = synth.capture (name);
    return modifyLoadedBank (Change::save, &program, 0);
}

ProgramBank::Outcome ProgramBank::deleteProgram (int number)
{
    const auto program = getProgram (number);
    if (! program.has_value() || size() <= 1)
        return Outcome::refused ({}, {}); // the last program of a bank stays; nothing to say

    return modifyLoadedBank (Change::remove, &*program, number);
}

ProgramBank::Outcome ProgramBank::resetToFactory()
{
    return modifyLoadedBank (Change::factory, nullptr, 0);
}

ProgramBank::Outcome ProgramBank::write()
{
    return modifyLoadedBank (Change::rewrite, nullptr, 0);
}

ProgramBank::Outcome ProgramBank::exportProgramTable()
{
    std::vector<QuorlSynthProgram> list;
    {
        const juce::ScopedLock lock (programListLock);
        list = programs;
    }

    if (! ProgramTableExport::write (resourceFile, list))
        return Outcome::refused ("The program table was not written.", quoted (resourceFile) + " could not be written.");

    return write();
}

ProgramBank::Outcome ProgramBank::modifyLoadedBank (Change change, const QuorlSynthProgram* subject, int number)
{
    using Kind = PresetBankFile::Contents::Kind;

    const auto file = change == Change::factory ? store.getBankFile (FactoryPresets::bankName) : resourceJsonFile;
    if (file == juce::File())
        return Outcome::refused (noBankTitle, noBankMessage);

    const auto isLoaded = file == resourceJsonFile;
    const auto folder = file.getParentDirectory();
    if (change == Change::factory || change == Change::rewrite)
        (void) folder.createDirectory(); // these may make the bank anew, folder and all

    const BankFolderLock folderLock (folder);
    if (! folderLock.isLocked())
        return lockRefused (notSavedTitle, folder);

    const auto now = loadSettled (file);

    // Saving into a bank deleted since it was loaded would bring the deleted file back. (A plain
    // rewrite of the list, as the program-table export makes, writes it anew.)
    if (now.kind == Kind::missing && (change == Change::save || change == Change::remove))
        return Outcome::refused (noBankTitle, noBankMessage);

    // clang-format off
    if (now.kind == Kind::unreadable)
        return Outcome::refused (notSavedTitle, "The bank file " + quoted (file) + " could not be read (" + now.problem + "), so it is left exactly as it is.\n"
                                                "Its presets are not shown. Repair or move the file, then load the bank again.");
    // clang-format on

    // clang-format off
    if (now.kind == Kind::otherData)
        return Outcome::refused (notSavedTitle, "The bank file " + quoted (file) + " is left exactly as it is: " + now.problem + ".\n"
                                                "Its presets can be played; save new ones into another bank.");
    // clang-format on

    // Loaded with presets and still empty after waiting: most likely a copy that emptied the file and
    // has not filled it again (or never will). Saving would leave one preset where a bank was.
    if (now.kind == Kind::empty && isLoaded && size() > 0 && ! (stampValid && sameBytes (now.bytes, stamp)))
        return Outcome::refused (notSavedTitle, "The bank file " + quoted (file) + " is empty, though it held presets when it was read: "
                                                                                   "something may be copying a bank over it. It is left as it is.\n"
                                                                                   "Load the bank again once the copy is done.");

    std::vector<QuorlSynthProgram> known;
    {
        const juce::ScopedLock lock (programListLock);
        known = programs;
    }

    const auto changedOutside = ! isLoaded || ! stampValid || ! sameBytes (now.bytes, stamp);
    auto fresh = changedOutside && isLoaded ? now.programs : known;
    auto current = currentProgram.load();
    auto applyAfter = 0;

    // When nothing is written the strip still shows what the file holds now.
    const auto showFileAsItIs = [&] {
        if (! isLoaded || ! changedOutside || now.kind == Kind::missing)
            return;
        stamp = now.bytes;
        stampValid = true;
        loadedKind = now.kind;
        replaceList (now.programs);
        if (current > size())
            currentProgram.store (0);
        listChanged();
    };

    switch (change)
    {
        case Change::save:
            fresh.push_back (*subject);
            applyAfter = (int) fresh.size();
            break;

        case Change::remove:
        {
            // Only the very preset the user chose goes: the one at its place, else the first one
            // with its name and values.
            auto index = -1;
            if (number >= 1 && number <= (int) fresh.size() && sameProgram (fresh[(size_t) number - 1], *subject))
                index = number - 1;
            for (size_t i = 0; i < fresh.size() && index < 0; ++i)
                if (sameProgram (fresh[i], *subject))
                    index = (int) i;

            if (index < 0)
            {
                if (changedOutside)
                    showFileAsItIs();
                return Outcome::refused ("The preset was not deleted.",
                                         "The preset \"" + (subject->name.isEmpty() ? noName : subject->name) + "\" is no longer in "
                                             + quoted (file) + " as it was: it was changed or deleted elsewhere. The bank is shown as it is now.");
            }

            if (fresh.size() <= 1)
            {
                if (changedOutside)
                    showFileAsItIs();
                return Outcome::refused ({}, {});
            }

            fresh.erase (fresh.begin() + index);
            const auto removed = index + 1;
            applyAfter = removed == (int) fresh.size() + 1 ? removed - 1 : removed;
            break;
        }

        case Change::factory:
        {
            // Presets others put into the factory bank since this instance read it were never seen
            // by the user who asked for the reset; they stay, after the factory programs.
            auto rebuilt = FactoryPresets::createFactoryPrograms();
            if (isLoaded && changedOutside)
                for (auto& added : addedSince (known, now.programs))
                    rebuilt.push_back (std::move (added));
            fresh = std::move (rebuilt);
            break;
        }

        case Change::rewrite:
            if (changedOutside && isLoaded)
            {
                fresh = known;
                for (auto& added : addedSince (known, now.programs))
                    fresh.push_back (std::move (added));
            }
            break;
    }

    // clang-format off
    // A bank read from a file of empty presets would grow by every value of every one of them.
    const auto tooLarge = [&] (const juce::String& what)
    {
        showFileAsItIs();
        return Outcome::refused (notSavedTitle, "The bank file " + quoted (file) + " was not written: " + what + ".\n"
                                                "Save new presets into another bank.");
    };
    // clang-format on

    if (fresh.size() > PresetBankFile::maximumPresets)
        return tooLarge ("it would hold " + juce::String ((juce::int64) fresh.size()) + " presets, more than the "
                         + juce::String ((int) PresetBankFile::maximumPresets) + " a bank may hold");

    const auto bytes = PresetBankFile::encode (fresh);
    if (bytes.getSize() > BankFileBytes::maximumBankBytes)
        return tooLarge ("it would be larger than " + juce::String ((int) (BankFileBytes::maximumBankBytes >> 20)) + " MB, more than a bank may be");

    const auto written = AtomicFileWriter::replace (file, bytes.getData(), bytes.getSize());

    if (written.failed())
    {
        // Nothing may look saved that is not.
        showFileAsItIs();
        return Outcome::refused (notSavedTitle, "The bank file " + quoted (file) + " could not be written: " + written.getErrorMessage() + ".");
    }

    resourceJsonFile = file;
    loadedKind = Kind::bank;
    stamp = bytes;
    stampValid = true;
    replaceList (std::move (fresh));

    if (change == Change::factory)
        ++bankLoadCount;
    else if (current > size())
        current = 0;

    if (applyAfter > 0)
        apply (applyAfter);
    else
        currentProgram.store (current);

    listChanged();
    return Outcome::ok();
}

// A copy over the bank (cp, a backup restored) first empties the file, then fills it piece by
// piece; read at such a moment it looks empty or cut short. A read like that is taken again until
// the file has stopped changing for a while, so that a save lands on what was copied.
PresetBankFile::Contents ProgramBank::loadSettled (const juce::File& file) const
{
    using Kind = PresetBankFile::Contents::Kind;
    constexpr juce::uint32 quietMs = 250, longestMs = 3000, pauseMs = 20;

    auto contents = PresetBankFile::load (file);
    const auto started = juce::Time::getMillisecondCounter();
    auto lastChange = started;

    for (;;)
    {
        const auto now = juce::Time::getMillisecondCounter();
        const auto mayBeMidCopy = contents.kind == Kind::empty || contents.kind == Kind::unreadable;
        if (! mayBeMidCopy || now - lastChange >= quietMs || now - started >= longestMs)
            return contents;

        juce::Thread::sleep ((int) pauseMs);
        auto again = PresetBankFile::load (file);
        if (again.kind != contents.kind || ! sameBytes (again.bytes, contents.bytes))
            lastChange = juce::Time::getMillisecondCounter();
        contents = std::move (again);
    }
}

//==================================================================================================
ProgramBank::Outcome ProgramBank::createBank (const juce::String& typedName, juce::String& bankName)
{
    const juce::String title ("The bank was not created.");

    // Spaces around a typed name are a slip of the keyboard, not part of the name.
    const auto name = typedName.trim();
    const auto file = store.getBankFile (name);

    if (name.isEmpty() || file == juce::File())
        return Outcome::refused (title, "\"" + typedName + "\" cannot be the name of a file.");

    // A bank the scan would never list again could neither be chosen nor deleted in the browser.
    if (! isListableBankName (name))
        return Outcome::refused (title, "\"" + typedName + "\" cannot be the name of a bank: it would not be listed.");

    const BankFolderLock folderLock (store.getFolder());
    if (! folderLock.isLocked())
        return lockRefused (title, store.getFolder());

    if (file.exists())
    {
        // A name that is taken selects the bank that has it; its file is never written here.
        if (! findBanks().contains (name))
            return Outcome::refused (title, "The file \"" + file.getFileName() + "\" exists and is not a bank.");
    }
    else
    {
        const auto bytes = PresetBankFile::encode ({});
        const auto written = AtomicFileWriter::replace (file, bytes.getData(), bytes.getSize());
        if (written.failed())
            return Outcome::refused (title, "The file \"" + file.getFileName() + "\" could not be written: " + written.getErrorMessage() + ".");
    }

    bankName = name;
    return Outcome::ok();
}

ProgramBank::Outcome ProgramBank::deleteBank (const juce::String& bankName)
{
    const auto file = store.getBankFile (bankName);
    if (file == juce::File())
        return Outcome::refused ({}, {});

    {
        const BankFolderLock folderLock (store.getFolder());
        if (! folderLock.isLocked())
            return lockRefused ("The bank was not deleted.", store.getFolder());
        file.deleteFile();
    }

    if (file.exists())
        return Outcome::refused ("The bank was not deleted.", quoted (file) + " could not be deleted.");

    // The loaded programs stay in memory, but they no longer belong to a bank: nothing is saved
    // into the deleted file rather than bring it back.
    if (file == resourceJsonFile)
        listChanged();

    return Outcome::ok();
}

//==================================================================================================
void ProgramBank::replaceList (std::vector<QuorlSynthProgram> fresh)
{
    const juce::ScopedLock lock (programListLock);
    programs = std::move (fresh);
}

void ProgramBank::listChanged()
{
    // Listeners are told at once when they can be (the message thread), so the strip, the panels
    // and the host's list show the new list before the workflow returns.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}
