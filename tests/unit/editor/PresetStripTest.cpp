// Labels: gui threaded
#include "helpers/PresetUiFixture.h"
#include "helpers/ProcessorHarness.h"

#include <thread>

using namespace GuiDriver;

namespace
{
using PresetStrip = PresetUiTest;

// Returns void because ASSERT_TRUE leaves its function with a plain return. A failed write marks
// the test as failed and ends this helper, but the calling test carries on, so later failures
// there may only follow from this one.
void writeBank (const ScopedStoreFolder& store, const juce::String& name, const std::vector<QuorlSynthProgram>& programs)
{
    ASSERT_TRUE (PresetBankFile::write (store.bank (name), programs));
}
} // namespace

TEST_F (PresetStrip, FreshStripListsTheFactoryBankUnselectedAndAppliesTheChosenItem)
{
    ASSERT_TRUE (FactoryPresets::writeFactoryBank (store.folder));
    open();

    const auto before = parameterSnapshot (*processor);
    // Two numberings meet here: item ids start at 1, so a selected id of 0 means that nothing is
    // chosen, while getItemText counts from 0, so index 48 is the 49th item.
    EXPECT_EQ (selector().getNumItems(), 49);
    EXPECT_EQ (selector().getSelectedId(), 0);
    EXPECT_EQ (selector().getItemText (0), "Factory 1");
    EXPECT_EQ (selector().getItemText (48), "Factory 49");
    EXPECT_EQ (parameterSnapshot (*processor), before) << "opening the strip applies no program";

    choose (3);

    // The sound is program 3's, as a direct program change makes it.
    QuorlSynthAudioProcessor reference;
    // The reference processor gets program 3 without any strip. Comparing whole snapshots rather
    // than one parameter also catches a choice that applies the program only in part.
    reference.setCurrentProgram (3);
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_EQ (parameterSnapshot (*processor), parameterSnapshot (reference));
}

TEST_F (PresetStrip, SavingAddsTheCurrentSoundAsTheLastProgramAndWritesTheBank)
{
    writeBank (store, "Five", makePrograms (numberedNames ("P", 5)));
    open ("Five");

    // Moves the sound away from the stored programs, so the saved preset can be told from a copy
    // of one of them. The value is read back because 0.3 is the normalised position, while the
    // checks below compare the parameter's own value.
    processor->getValueTreeState().getParameter ("cutoff")->setValueNotifyingHost (0.3f);
    const auto cutoff = raw ("cutoff");

    click (button ("Save Preset"));
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Add Preset");
    EXPECT_EQ (alert->getTextEditorContents ("Preset"), "Preset ?");
    ASSERT_TRUE (answerAlert ("OK", "Preset", "Pad"));
    pump (50);

    // The new program goes behind the five already there, and ids and program numbers both count
    // from 1, so it is number 6 in the selector and in the processor. The cutoff check shows that
    // selecting it leaves the edited sound in place.
    EXPECT_EQ (itemsOf (selector()), juce::StringArray ({ "P1", "P2", "P3", "P4", "P5", "Pad" }));
    EXPECT_EQ (selector().getSelectedId(), 6);
    EXPECT_EQ (processor->getCurrentProgram(), 6);
    EXPECT_FLOAT_EQ (raw ("cutoff"), cutoff);

    const auto onDisk = PresetBankFile::read (store.bank ("Five"));
    ASSERT_EQ (onDisk.size(), 6u);
    EXPECT_EQ (namesOf (onDisk), itemsOf (selector()));
    // The vector counts from 0, so index 5 is the sixth program. The size assertion above has to
    // stop the test first if the file holds fewer.
    EXPECT_FLOAT_EQ (onDisk[5].getTableValues()[(size_t) cutoffColumn()], cutoff) << "the file keeps the sound saved";

    // The bank file ends with a zero byte. The size is asserted before the last byte is read,
    // because size - 1 would wrap round on an empty block.
    const auto bytes = bytesOf (store.bank ("Five"));
    ASSERT_GT (bytes.getSize(), 1u);
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);
}

TEST_F (PresetStrip, SaveCancelledChangesNothing)
{
    writeBank (store, "Five", makePrograms (numberedNames ("P", 5)));
    open ("Five");
    // Taken after open(), so that only what the cancelled save does can make a difference.
    const auto bytes = bytesOf (store.bank ("Five"));

    click (button ("Save Preset"));
    // A name is typed before cancelling, so a save that looked at the text alone and not at the
    // button would show up as a sixth item.
    ASSERT_TRUE (answerAlert ("Cancel", "Preset", "Pad"));

    EXPECT_EQ (selector().getNumItems(), 5);
    EXPECT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 5);
    EXPECT_EQ (bytesOf (store.bank ("Five")), bytes);
}

// Deletes one preset per round and checks that selector, processor and file agree on what remains.
// The preset that moves into the freed place becomes current, and its sound is applied; when the
// last one goes, the new last one takes over.
TEST_F (PresetStrip, DeletingThePresetShownSelectsAndAppliesItsSuccessor)
{
    struct Case
    {
        int bankSize;
        int chosen;
        juce::StringArray namesAfter;
        int selectedAfter;
        int soundOfFormerProgram; // 1-based number before the delete
    };

    // Last, middle and first position. Deleting 2 of 6 moves P3 into place 2, so id 2 is selected
    // with the sound of former program 3. Deleting 6 of 6 leaves no successor, so selection and
    // sound fall back to 5.
    const Case cases[] {
        { 6, 6, { "P1", "P2", "P3", "P4", "P5" }, 5, 5 },
        { 6, 2, { "P1", "P3", "P4", "P5", "P6" }, 2, 3 },
        { 2, 1, { "P2" }, 1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("delete " + juce::String (c.chosen) + " of " + juce::String (c.bankSize));
        writeBank (store, "Bank", makePrograms (numberedNames ("P", c.bankSize)));
        open ("Bank");
        choose (c.chosen);

        click (button ("Delete Preset"));
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "The preset will be deleted.");
        ASSERT_TRUE (answerAlert ("Yes"));
        pump (50);

        EXPECT_EQ (itemsOf (selector()), c.namesAfter);
        EXPECT_EQ (selector().getSelectedId(), c.selectedAfter);
        EXPECT_EQ (processor->getCurrentProgram(), c.selectedAfter);
        // cutoffOfProgram counts from 0, the case table from 1. The cutoff tells whether the
        // successor was really applied, which the selected id alone can't show.
        EXPECT_FLOAT_EQ (raw ("cutoff"), cutoffOfProgram (c.soundOfFormerProgram - 1));
        EXPECT_EQ (namesOnDisk (store.bank ("Bank")), c.namesAfter);

        // Ends the round by hand so that the next open() starts afresh. GoogleTest calls
        // TearDown() once more after the body, so the fixture's version must bear being run twice,
        // and the store must stay usable after it, since the next round writes to it again.
        TearDown();
    }
}

// Each setup ends in an unchanged bank, by a different route: the first three confirm the delete
// and rely on the strip to refuse it, the last one cancels a delete that would otherwise be
// possible.
TEST_F (PresetStrip, DeleteLeavesTheBankAloneWhenThereIsNothingItMayDelete)
{
    enum class Setup
    {
        singleProgram,
        currentPastTheEnd,
        bankLoadedNothingChosen,
        answeredCancel
    };

    const std::pair<Setup, const char*> cases[] {
        { Setup::singleProgram, "the only program" },
        { Setup::currentPastTheEnd, "current program past the end of the loaded bank" },
        { Setup::bankLoadedNothingChosen, "a bank loaded, no preset chosen in it" },
        { Setup::answeredCancel, "Cancel" },
    };

    for (const auto& [setup, description] : cases)
    {
        SCOPED_TRACE (description);
        // The three banks are written anew each round, so no round depends on what the one before
        // it did to the files.
        writeBank (store, "One", makePrograms ({ "Only" }));
        writeBank (store, "Three", makePrograms (numberedNames ("T", 3)));
        writeBank (store, "Six", makePrograms (numberedNames ("S", 6)));

        juce::String bank;
        switch (setup)
        {
            case Setup::singleProgram:
                open ("One");
                choose (1);
                bank = "One";
                break;
            case Setup::currentPastTheEnd:
            case Setup::bankLoadedNothingChosen:
                open ("Six");
                // The number chosen in "Six" decides what it means once "Three" is loaded: 6 lies
                // beyond its three programs, while 2 exists there but was never chosen in that
                // bank. Deleting by number alone would remove T2 in the second case.
                choose (setup == Setup::currentPastTheEnd ? 6 : 2);
                processor->setAndGetPresetJson ("Three"); // as the bank browser loads a bank
                // The bank was changed behind the strip's back, so the selector has to be refilled
                // before its item count can match the new bank.
                panel->refillPresetSelector();
                bank = "Three";
                break;
            case Setup::answeredCancel:
                open ("Six");
                choose (4);
                bank = "Six";
                break;
        }

        // Recorded after the setup, since loading and choosing may change the state themselves.
        // The count serves twice below, for the processor's bank and for the selector's items.
        const auto bytes = bytesOf (store.bank (bank));
        const auto programs = ProcessorHarness::numProgramsInBankOf (*processor);
        const auto sound = parameterSnapshot (*processor);

        click (button ("Delete Preset"));
        // The question appears even when nothing can be deleted, so it must be answered in each
        // round; otherwise the open alert would be left behind for the checks.
        ASSERT_TRUE (answerAlert (setup == Setup::answeredCancel ? "Cancel" : "Yes"));
        pump (50);

        EXPECT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), programs);
        EXPECT_EQ (selector().getNumItems(), programs);
        EXPECT_EQ (bytesOf (store.bank (bank)), bytes);
        EXPECT_EQ (parameterSnapshot (*processor), sound);

        TearDown();
    }
}

TEST_F (PresetStrip, FactoryResetRebuildsTheFactoryBankOnlyWhenConfirmed)
{
    for (const auto confirmed : { false, true })
    {
        SCOPED_TRACE (confirmed ? "Yes" : "Cancel");
        writeBank (store, "Five", makePrograms (numberedNames ("P", 5)));
        open ("Five");
        // Gives the round a selection and a sound of its own: Cancel must keep id 2, Yes must drop
        // the selection to 0 but keep the sound.
        choose (2);

        const auto factoryBytes = bytesOf (store.bank ("Factory")); // empty: made by the processor's start-up
        const auto fiveBytes = bytesOf (store.bank ("Five"));
        const auto sound = parameterSnapshot (*processor);

        click (button ("Factory Presets"));
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        // Matched exactly, including the space at the end.
        EXPECT_EQ (alert->getName(), "All user defined presets will be deleted!! ");
        ASSERT_TRUE (answerAlert (confirmed ? "Yes" : "Cancel"));
        pump (50);

        EXPECT_EQ (parameterSnapshot (*processor), sound) << "a factory reset applies no program";
        // Holds for both answers: a confirmed reset rewrites the "Factory" file and leaves other
        // banks' files as they are.
        EXPECT_EQ (bytesOf (store.bank ("Five")), fiveBytes);

        if (confirmed)
        {
            // After Yes the strip has moved from "Five" to the rebuilt bank: the list, the empty
            // selection and the bank button's text must all say so.
            EXPECT_EQ (namesOnDisk (store.bank ("Factory")), namesOf (FactoryPresets::createFactoryPrograms()));
            EXPECT_EQ (selector().getNumItems(), 49);
            EXPECT_EQ (selector().getSelectedId(), 0);
            EXPECT_TRUE (GuiDriver::findTextButton (*panel, "Bank (Factory)") != nullptr);
        }
        else
        {
            // As text: comparing two empty JUCE memory blocks hands memcmp a null pointer.
            EXPECT_EQ (bytesOf (store.bank ("Factory")).toBase64Encoding(), factoryBytes.toBase64Encoding());
            EXPECT_EQ (itemsOf (selector()), numberedNames ("P", 5));
            EXPECT_EQ (selector().getSelectedId(), 2);
            EXPECT_EQ (processor->resourceJsonFile(), store.bank ("Five"));
        }

        TearDown();
    }
}

TEST_F (PresetStrip, ShiftRandomizeClearsTheMarksInsteadOfRandomizing)
{
    // The order matters: the callback's list is compared as a vector, so the ids must arrive in
    // the order in which they were marked.
    const juce::StringArray marked { "cutoff", "attackEnvAmp", "volumegen" };

    for (const auto shift : { true, false })
    {
        SCOPED_TRACE (shift ? "Shift held" : "plain click");
        open();
        for (const auto& id : marked)
            processor->addRandomizeFilter (id, true);

        std::vector<juce::String> handedToGroups;
        // The lambda writes to a local of this round by reference. That local must outlive the
        // panel's use of the callback, which it does as TearDown() runs before the round's scope
        // ends.
        panel->onResetRandomizeMarks = [&] (const std::vector<juce::String>& ids) { handedToGroups = ids; };
        const auto before = parameterSnapshot (*processor);

        click (button ("Randomize"), juce::ModifierKeys (shift ? juce::ModifierKeys::shiftModifier : 0));
        pump (20);

        const auto after = parameterSnapshot (*processor);
        if (shift)
        {
            EXPECT_EQ (after, before);
            EXPECT_EQ (handedToGroups, std::vector<juce::String> (marked.begin(), marked.end()));
            EXPECT_TRUE (processor->getRandomizeFilter().empty());
        }
        else
        {
            // The plain click is the counterpart: the sound changes, the callback stays silent and
            // the three marks survive, so randomizing doesn't use them up.
            EXPECT_NE (after, before);
            EXPECT_TRUE (handedToGroups.empty());
            EXPECT_EQ (processor->getRandomizeFilter().size(), 3u);
        }

        TearDown();
    }
}

TEST_F (PresetStrip, MonophonicSwitchesTheVoicesAndFollowsPrograms)
{
    writeBank (store, "Mixed", makePrograms ({ "Mono", "Poly" }, { true, false }));
    open ("Mixed");
    auto* mono = GuiDriver::findFirst<juce::ToggleButton> (*panel);
    ASSERT_NE (mono, nullptr);
    EXPECT_EQ (mono->getButtonText(), "Monophonic");
    ASSERT_EQ (ProcessorHarness::numVoicesOf (*processor), 6);

    struct Step
    {
        std::function<void()> action;
        const char* description;
        float monoParameter;
        int voices;
    };

    // The steps run in this order on one processor, each starting from the state the last one
    // left. The expected value alternates 1, 0, 1, 0, 1, 0, so a step without effect fails at
    // once. Adding or moving a step must keep that alternation.
    const Step steps[] {
        { [&] { click (*mono); }, "switched on", 1.0f, 1 },
        { [&] { click (*mono); }, "switched off", 0.0f, 6 },
        { [&] { choose (1); }, "a mono program", 1.0f, 1 },
        { [&] { choose (2); }, "a poly program", 0.0f, 6 },
        { [&] { processor->setCurrentProgram (1); }, "a host program change", 1.0f, 1 },
        { [&] { processor->randomizeParam(); }, "the randomizer", 0.0f, 6 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.description);
        step.action();
        pump (50);
        EXPECT_EQ (raw (monoSynth_str), step.monoParameter);
        // Parameter, button and voice count are checked together, because a program change or the
        // randomizer reaches them without a click on the button.
        EXPECT_EQ (mono->getToggleState(), step.monoParameter == 1.0f);
        EXPECT_EQ (ProcessorHarness::numVoicesOf (*processor), step.voices);
    }
}

TEST_F (PresetStrip, SelectorFollowsProgramChangesFromTheHost)
{
    writeBank (store, "Five", makePrograms (numberedNames ("P", 5)));
    open ("Five");

    processor->setCurrentProgram (4);
    EXPECT_TRUE (pumpUntil ([&] { return selector().getSelectedId() == 4; }));

    // Some hosts switch programs from a thread of their own.
    std::thread host ([&] { processor->setCurrentProgram (2); });
    // Joined before the pumping starts, so the program change is complete and the thread no longer
    // uses the captured processor while the selector is awaited.
    host.join();
    EXPECT_TRUE (pumpUntil ([&] { return selector().getSelectedId() == 2; }));
    EXPECT_FLOAT_EQ (raw ("cutoff"), cutoffOfProgram (1));
    EXPECT_EQ (selector().getNumItems(), 5);
}

// A save the bank refuses or cannot write is reported, naming the file, and the strip shows the
// bank as it is: no new item, the file untouched.
TEST_F (PresetStrip, ARefusedOrFailedSaveIsReportedAndNothingShowsAsSaved)
{
    struct Case
    {
        const char* description;
        // Run on the finished file before the strip opens it, so open() already meets the spoilt
        // bank.
        std::function<void (const juce::File&)> spoil;
        int items;
    };

    // A read-only file can still be read, so its 5 items are listed and only the write fails. The
    // second text is not valid JSON, so the list is empty; saving over it would destroy what the
    // file holds.
    const Case cases[] {
        { "a read-only bank", [] (const juce::File& file) { file.setReadOnly (true); }, 5 },
        { "a bank that could not be read", [] (const juce::File& file) { file.replaceWithText ("{ \"QuorlSynthPresets\": [ , ] }"); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        writeBank (store, "Five", makePrograms (numberedNames ("P", 5)));
        c.spoil (store.bank ("Five"));
        const auto bytes = bytesOf (store.bank ("Five"));
        open ("Five");
        const auto items = itemsOf (selector());
        ASSERT_EQ (items.size(), c.items);

        click (button ("Save Preset"));
        // Closes the name prompt; the alert awaited next is a second one, the notice about the
        // failure.
        ASSERT_TRUE (answerAlert ("OK", "Preset", "Pad"));
        auto* notice = waitForAlert();
        ASSERT_NE (notice, nullptr) << "the user is told";
        EXPECT_TRUE (notice->getDescription().contains (store.bank ("Five").getFullPathName())) << notice->getDescription();
        ASSERT_TRUE (answerAlert ("OK"));

        EXPECT_EQ (itemsOf (selector()), items);
        EXPECT_EQ (bytesOf (store.bank ("Five")).toBase64Encoding(), bytes.toBase64Encoding());

        // Makes the file writable again, since the next round writes the same bank name.
        store.bank ("Five").setReadOnly (false);
        TearDown();
    }
}

// JUCE's selector leaves out items without text; a preset without a name gets a placeholder, so
// that it can be chosen and deleted like any other.
TEST_F (PresetStrip, APresetWithoutANameCanBeChosenAndDeleted)
{
    writeBank (store, "Names", makePrograms ({ "A", "", "C" }));
    open ("Names");

    EXPECT_EQ (itemsOf (selector()), juce::StringArray ({ "A", "(no name)", "C" }));

    // Id 2 is the placeholder's place. Had the unnamed preset been left out of the list, the ids
    // after it would no longer match the program numbers, and the sound or the deletion would hit
    // "C".
    choose (2);
    EXPECT_FLOAT_EQ (raw ("cutoff"), cutoffOfProgram (1));

    click (button ("Delete Preset"));
    ASSERT_TRUE (answerAlert ("Yes"));
    pump (50);
    EXPECT_EQ (namesOnDisk (store.bank ("Names")), juce::StringArray ({ "A", "C" }));
    EXPECT_EQ (itemsOf (selector()), juce::StringArray ({ "A", "C" }));
}
