// Labels: gui
#include "editor/windows/PresetPanelWindow.h"
#include "helpers/PresetUiFixture.h"
#include "helpers/ProcessorHarness.h"
#include "presets/PresetBankScan.h"

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace GuiDriver;

namespace
{
// A store folder with three banks and two JSON files that are not banks.
struct BankBrowser : PresetUiTest
{
    // A fatal failure in the base SetUp returns only from that function, so it is checked for
    // before going on. All five files are on disk before open() is called.
    void SetUp() override
    {
        PresetUiTest::SetUp();
        if (HasFatalFailure())
            return;
        // The banks hold four, three and two programs, so a program count alone tells which one is
        // loaded.
        ASSERT_TRUE (PresetBankFile::write (store.bank ("Factory"), makePrograms (numberedNames ("F", 4))));
        ASSERT_TRUE (PresetBankFile::write (store.bank ("Lead"), makePrograms (numberedNames ("Lead ", 3))));
        ASSERT_TRUE (PresetBankFile::write (store.bank ("Pad"), makePrograms (numberedNames ("Pad ", 2))));
        ASSERT_TRUE (store.bank ("notes").replaceWithText ("{\n  \"title\": \"QuorlSynth notes\"\n}\n"));
        // This file has the key of a bank but nothing before its extension, so it must stay off
        // the list. It still counts as a file on disk.
        ASSERT_TRUE (store.folder.getChildFile (".json").replaceWithText ("{\r\n  \"QuorlSynthPresets\": []\r\n}"));
        open();
    }

    // Tells the new panel from those already open by the window count: with one open, it waits for
    // two and takes the last. The reference is good only until that window closes.
    PresetPanelWindow& openPanel()
    {
        const auto before = desktopWindows<PresetPanelWindow>().size();
        click (button (bankButtonText()));
        pumpUntil ([&] { return desktopWindows<PresetPanelWindow>().size() > before; });
        auto windows = desktopWindows<PresetPanelWindow>();
        jassert (windows.size() > before);
        return *windows.back();
    }

    // The text changes with the loaded bank, such as "Bank (Lead)", or "Banks" once the bank's
    // file is deleted, so the button is found by how its text begins. The result is empty when no
    // button matches.
    juce::String bankButtonText()
    {
        for (auto* c : findAll (*panel, [] (juce::Component& candidate) { return dynamic_cast<juce::TextButton*> (&candidate) != nullptr; }))
            if (static_cast<juce::TextButton*> (c)->getButtonText().startsWith ("Bank"))
                return static_cast<juce::TextButton*> (c)->getButtonText();
        return {};
    }

    // clang-format off
    static juce::ListBox& list (PresetPanelWindow& panelWindow, const juce::String& name)
    {
        for (auto* c : findAll (*panelWindow.getPanel(), [&] (juce::Component& candidate)
                                { return dynamic_cast<juce::ListBox*> (&candidate) != nullptr && candidate.getName() == name; }))
            return *static_cast<juce::ListBox*> (c);
        // ASSERT macros need a function that returns void, so a missing list is thrown instead;
        // GoogleTest reports the exception as a failure of the test.
        throw std::runtime_error ("no list " + name.toStdString());
    }
    // clang-format on

    static juce::StringArray rowsOf (juce::ListBox& list)
    {
        // What the rows show, read back from the list's model as the list paints it.
        juce::StringArray rows;
        auto* model = list.getModel();
        for (int row = 0; row < model->getNumRows(); ++row)
        {
            // The two lists have models of different types. A list with some other model would
            // give no rows at all.
            if (auto* banks = dynamic_cast<BankListBoxModel*> (model))
                rows.add (banks->banks[(size_t) row].displayText);
            else if (auto* presets = dynamic_cast<PresetsListBoxModel*> (model))
                rows.add (presets->names[row]);
        }
        return rows;
    }

    // Rows painted with the orange highlight, found in the list's pixels.
    static std::vector<int> highlightedRows (juce::ListBox& list)
    {
        std::vector<int> rows;
        // Painting the list tests what the user sees, not what the list believes is selected.
        const auto image = list.createComponentSnapshot (list.getLocalBounds());
        for (int row = 0; row < list.getModel()->getNumRows(); ++row)
        {
            const auto area = list.getRowPosition (row, true);
            // Only rows that fit wholly above the lower edge are examined, so a highlight further
            // down is not reported.
            if (area.getBottom() > image.getHeight())
                break;
            // One pixel near the left edge, at half height, decides for the whole row. The
            // comparison is exact, so an orange blended with another colour does not count.
            if (image.getPixelAt (2, area.getCentreY()) == juce::Colours::orange)
                rows.push_back (row);
        }
        return rows;
    }

    // The click lands where the row is drawn now, so the row must be in view. The short pump lets
    // what the click sets off run before the caller looks.
    static void clickRow (juce::ListBox& list, int row)
    {
        click (list, {}, list.getRowPosition (row, true).getCentre());
        pump (50);
    }

    // A missing button is a fatal failure, but it returns from this helper only; the calling test
    // runs on.
    void clickPanelButton (PresetPanelWindow& panelWindow, const juce::String& text)
    {
        auto* found = GuiDriver::findTextButton (*panelWindow.getPanel(), text);
        ASSERT_NE (found, nullptr) << text;
        click (*found);
    }
};

// Gives -1 when no row has the name. Upper and lower case must match.
int rowOf (const juce::StringArray& rows, const juce::String& name) { return rows.indexOf (name); }
} // namespace

TEST_F (BankBrowser, NewPanelListsEveryBankWithNothingHighlightedAndNoPresets)
{
    auto& panelWindow = openPanel();
    EXPECT_EQ (panelWindow.getName(), "Preset Panel");
    EXPECT_EQ (panelWindow.getPanel()->getWidth(), 400);
    EXPECT_EQ (panelWindow.getPanel()->getHeight(), 500);

    // Sorted first, so the test does not depend on the order in which the panel lists the banks.
    auto banks = rowsOf (list (panelWindow, "Banks"));
    banks.sort (false);
    // Five files give three rows: the notes file and the nameless one are left out.
    EXPECT_EQ (banks, juce::StringArray ({ "Factory", "Lead", "Pad" }));
    EXPECT_TRUE (highlightedRows (list (panelWindow, "Banks")).empty());
    EXPECT_EQ (list (panelWindow, "Presets").getModel()->getNumRows(), 0);
}

TEST_F (BankBrowser, ChoosingABankLoadsAndListsItWithoutChangingTheSound)
{
    // Applies program 2 of the bank loaded at the start, so there is a known sound and program
    // number that choosing another bank must leave alone.
    choose (2);
    const auto sound = parameterSnapshot (*processor);

    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");
    const auto lead = rowOf (rowsOf (banks), "Lead");
    clickRow (banks, lead);

    const auto leadNames = numberedNames ("Lead ", 3);
    EXPECT_EQ (rowsOf (list (panelWindow, "Presets")), leadNames);
    EXPECT_EQ (itemsOf (selector()), leadNames);
    // An id of 0 means that nothing is selected: the sound still playing belongs to none of the
    // presets now listed.
    EXPECT_EQ (selector().getSelectedId(), 0);
    EXPECT_NE (GuiDriver::findTextButton (*panel, "Bank (Lead)"), nullptr);
    EXPECT_EQ (highlightedRows (banks), std::vector<int> { lead });
    EXPECT_EQ (parameterSnapshot (*processor), sound);
    // The number stays 2 although the bank behind it is now Lead, because no program of Lead has
    // been applied.
    EXPECT_EQ (processor->getCurrentProgram(), 2);

    // Choosing a preset applies it.
    clickRow (list (panelWindow, "Presets"), 2);
    // Rows count from 0 and programs from 1, so row 2 is program 3. cutoffOfProgram counts from 0
    // like the rows.
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (raw ("cutoff"), cutoffOfProgram (2));
    EXPECT_EQ (highlightedRows (list (panelWindow, "Presets")), std::vector<int> { 2 });
    // The strip's selector may follow a little later than the processor, so it is waited for.
    EXPECT_TRUE (pumpUntil ([&] { return selector().getSelectedId() == 3; }));
}

TEST_F (BankBrowser, NewBankWritesAnEmptyBankAndLoadsIt)
{
    auto& panelWindow = openPanel();
    clickPanelButton (panelWindow, "New Bank");
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Add Preset");
    // The dialog suggests this name; the answer below replaces it.
    EXPECT_EQ (alert->getTextEditorContents ("Bank"), "Bank ?");
    ASSERT_TRUE (answerAlert ("OK", "Bank", "Drums"));

    const auto file = store.bank ("Drums");
    ASSERT_TRUE (file.existsAsFile());
    const auto bytes = bytesOf (file);
    // More than one byte is needed: the index of the last byte must not wrap around, and there
    // must be text before the closing zero.
    ASSERT_GT (bytes.getSize(), 1u);
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);
    // Exactly one zero, and by the check above it is the last byte, so no text hides behind an
    // early end.
    EXPECT_EQ (std::count (static_cast<const char*> (bytes.getData()), static_cast<const char*> (bytes.getData()) + bytes.getSize(), 0), 1);

    // No length is passed: reading stops at the closing zero.
    const auto document = juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData())));
    ASSERT_NE (document.getDynamicObject(), nullptr);
    // The bank's list is the only key in the document, and it is an empty array rather than a
    // missing one.
    EXPECT_EQ (document.getDynamicObject()->getProperties().size(), 1);
    ASSERT_TRUE (document["QuorlSynthPresets"].isArray());
    EXPECT_EQ (document["QuorlSynthPresets"].size(), 0);
    EXPECT_TRUE (findPresetBanks (store.folder).contains ("Drums"));

    auto rows = rowsOf (list (panelWindow, "Banks"));
    EXPECT_EQ (rows.size(), 4);
    // The new bank is highlighted as if its row had been clicked. Its row is looked up because the
    // list's order is not fixed here.
    EXPECT_EQ (highlightedRows (list (panelWindow, "Banks")), std::vector<int> { rowOf (rows, "Drums") });
    // The new bank has replaced the one loaded before, so the processor has no programs and the
    // selector no items.
    EXPECT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 0);
    EXPECT_EQ (processor->resourceJsonFile(), file);
    EXPECT_EQ (selector().getNumItems(), 0);
    EXPECT_NE (GuiDriver::findTextButton (*panel, "Bank (Drums)"), nullptr);
}

TEST_F (BankBrowser, NewBankNeverOverwritesAFileThatExists)
{
    struct Case
    {
        juce::String typed;
        juce::String file;
        bool loadsBank;
    };

    // Spaces around a typed name are dropped, so " Lead " means the existing Lead, which is loaded
    // as it stands. The notes file exists but is no bank, so it can be neither loaded nor
    // replaced.
    const Case cases[] { { "Lead", "Lead", true }, { " Lead ", "Lead", true }, { "notes", "notes", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed \"" + c.typed + "\"");
        // Each round works in a new panel, so a highlight cannot be left over from the round
        // before.
        auto& panelWindow = openPanel();
        const auto rowsBefore = rowsOf (list (panelWindow, "Banks"));
        const auto bytes = bytesOf (store.bank (c.file));
        // By the third round this is Lead, loaded by the first two, and the refused name must
        // leave it loaded.
        const auto loadedBefore = processor->resourceJsonFile();

        clickPanelButton (panelWindow, "New Bank");
        ASSERT_TRUE (answerAlert ("OK", "Bank", c.typed));

        EXPECT_EQ (bytesOf (store.bank (c.file)), bytes);
        EXPECT_EQ (rowsOf (list (panelWindow, "Banks")), rowsBefore) << "one row per file";

        if (c.loadsBank)
        {
            EXPECT_EQ (processor->resourceJsonFile(), store.bank (c.file));
            EXPECT_EQ (rowsOf (list (panelWindow, "Presets")), numberedNames ("Lead ", 3));
            EXPECT_EQ (highlightedRows (list (panelWindow, "Banks")), std::vector<int> { rowOf (rowsBefore, c.file) });
        }
        else
        {
            // A refused name brings up a second alert after the name dialog, and it must be
            // answered before the panel can be used again.
            ASSERT_TRUE (answerAlert ("OK")) << "the refusal is explained";
            EXPECT_EQ (processor->resourceJsonFile(), loadedBefore);
        }

        panelWindow.closeButtonPressed();
        pump (50);
    }
}

TEST_F (BankBrowser, DeleteBankWithoutAChosenBankIsIgnored)
{
    auto& panelWindow = openPanel();
    // The full list of files, not just of banks, so the loss of a file that is no bank would show
    // too.
    const auto files = store.folder.findChildFiles (juce::File::findFiles, false);

    clickPanelButton (panelWindow, "Delete Bank");
    // Gives a dialog time to appear; otherwise finding none would mean little.
    pump (100);

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "no confirmation for nothing";
    EXPECT_EQ (store.folder.findChildFiles (juce::File::findFiles, false), files);
    EXPECT_EQ (rowsOf (list (panelWindow, "Banks")).size(), 3);
}

TEST_F (BankBrowser, DeletingTheLoadedBankKeepsItsProgramsButNeverWritesItAgain)
{
    // Cancel has to come first, because the Yes round deletes the file that both rounds start
    // from.
    for (const auto confirmed : { false, true })
    {
        SCOPED_TRACE (confirmed ? "Yes" : "Cancel");
        auto& panelWindow = openPanel();
        auto& banks = list (panelWindow, "Banks");
        clickRow (banks, rowOf (rowsOf (banks), "Lead"));
        const auto leadBytes = bytesOf (store.bank ("Lead"));
        const auto padBytes = bytesOf (store.bank ("Pad"));

        clickPanelButton (panelWindow, "Delete Bank");
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "The bank will be deleted.");
        ASSERT_TRUE (answerAlert (confirmed ? "Yes" : "Cancel"));

        EXPECT_EQ (store.bank ("Lead").existsAsFile(), ! confirmed);
        EXPECT_EQ (bytesOf (store.bank ("Pad")), padBytes);
        EXPECT_EQ (rowsOf (banks).contains ("Lead"), ! confirmed);
        // True in both rounds: deleting the file does not empty the bank in memory, so the three
        // programs of Lead can still be played.
        EXPECT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 3) << "the loaded programs stay in memory";
        EXPECT_EQ (itemsOf (selector()), numberedNames ("Lead ", 3));

        if (confirmed)
        {
            // Without a name in brackets, the button shows that no bank file stands behind the
            // loaded programs.
            EXPECT_NE (GuiDriver::findTextButton (*panel, "Banks"), nullptr);

            // Saving or deleting a preset now would bring the deleted file back; both are refused.
            click (button ("Save Preset"));
            // The preset is given the name of a bank that exists. Pad's bytes are compared below,
            // so a save that went to that file would be noticed.
            ASSERT_TRUE (answerAlert ("OK", "Preset", "Pad"));
            ASSERT_TRUE (answerAlert ("OK")) << "the refusal is explained";
            // Picks a program first, so the refusal that follows is not merely for want of a
            // selection.
            choose (1);
            click (button ("Delete Preset"));
            ASSERT_TRUE (answerAlert ("Yes"));
            // The first alert asks whether to delete; this one explains why it was not done.
            ASSERT_TRUE (answerAlert ("OK"));

            EXPECT_FALSE (store.bank ("Lead").exists());
            // Still three: the refused save added no program in memory and the refused deletion
            // removed none.
            EXPECT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 3);
            EXPECT_EQ (bytesOf (store.bank ("Pad")), padBytes);
            EXPECT_FALSE (findPresetBanks (store.folder).contains ("Lead"));
        }
        else
        {
            EXPECT_EQ (bytesOf (store.bank ("Lead")), leadBytes);
        }

        panelWindow.closeButtonPressed();
        pump (50);
    }
}

TEST_F (BankBrowser, SeveralPanelsStayOpenAndCloseWithTheStrip)
{
    auto& first = openPanel();
    auto& second = openPanel();
    ASSERT_NE (&first, &second);
    EXPECT_EQ (desktopWindows<PresetPanelWindow>().size(), 2u);
    second.setTopLeftPosition (first.getRight() + 10, first.getY()); // as a user drags it aside

    // Each works on its own: the first lists Lead, the second loads Pad.
    clickRow (list (first, "Banks"), rowOf (rowsOf (list (first, "Banks")), "Lead"));
    // The order matters: the second panel clicks last, so Pad is the loaded bank while the first
    // panel still lists Lead.
    clickRow (list (second, "Banks"), rowOf (rowsOf (list (second, "Banks")), "Pad"));
    EXPECT_EQ (processor->resourceJsonFile(), store.bank ("Pad"));

    // A preset chosen in the first panel is Lead's, even though Pad was loaded since.
    clickRow (list (first, "Presets"), 1);
    EXPECT_EQ (processor->resourceJsonFile(), store.bank ("Lead"));
    // Row 1 is program 2, and the names are numbered from 1, hence "Lead 2". Applying it has to
    // load Lead again first.
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), "Lead 2");
    EXPECT_FLOAT_EQ (raw ("cutoff"), cutoffOfProgram (1));

    // Escape closes a panel: the key reaches the window as the peer passes it up from the focus.
    EXPECT_TRUE (static_cast<juce::Component&> (second).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (pumpUntil ([] { return desktopWindows<PresetPanelWindow>().size() == 1u; }));

    // A dialog of a panel still open when the editor closes goes with it.
    clickPanelButton (first, "New Bank");
    // The dialog must really be open before the editor is taken down, or the check for leftover
    // alerts would pass without testing anything.
    ASSERT_NE (waitForAlert(), nullptr);

    // The window lets go of its content before panel is destroyed. After this both panel
    // references point to windows that are gone and must not be used.
    window->clearContentComponent();
    panel.reset();
    pump (100);
    EXPECT_TRUE (desktopWindows<PresetPanelWindow>().empty());
    EXPECT_TRUE (desktopWindows<juce::AlertWindow>().empty());
    // The dialog went away unanswered, so the bank it suggested must not have been written.
    EXPECT_FALSE (store.bank ("Bank ?").exists());

    // The editor's context goes with the editor, before the processor.
    context.reset();
    processor.reset();
    pump (50);
}

TEST_F (BankBrowser, PanelShowsTheChosenBankAndItsPresetsReadably)
{
    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");
    auto& presets = list (panelWindow, "Presets");
    clickRow (banks, rowOf (rowsOf (banks), "Lead"));
    clickRow (presets, 1);

    // Both pictures are taken while one row is highlighted in each list, and before the strip is
    // resized below. They are used again for the picture at the end.
    const auto panelImage = panelWindow.getPanel()->createComponentSnapshot (panelWindow.getPanel()->getLocalBounds());
    const auto stripImage = panel->createComponentSnapshot (panel->getLocalBounds());

    // Highlighted rows are orange with black text; the others white text on black.
    const auto countPixels = [] (const juce::Image& image, juce::Rectangle<int> area, auto&& isText) {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isText (image.getPixelAt (x, y)))
                    ++count;
        return count;
    };
    const auto dark = [] (juce::Colour c) { return c.getBrightness() < 0.3f; };
    // The limit on saturation matters: orange is bright too, and without it a highlighted row's
    // background would pass as white text.
    const auto light = [] (juce::Colour c) { return c.getBrightness() > 0.7f && c.getSaturation() < 0.3f; };

    // clang-format off
    const auto origin = presets.getBoundsInParent().getPosition();
    // Lead has three presets, so this covers each row, with the highlighted one in the middle.
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE ("preset row " + juce::String (row));
        // Row positions are relative to the list, but the picture is of the whole panel, so they
        // are moved by the list's position. This holds while the list is a direct child of the
        // panel.
        const auto area = presets.getRowPosition (row, true).translated (origin.x, origin.y).withTrimmedLeft (2);
        const auto highlighted = row == 1;
        // Two pixels from the right edge, beyond the end of these short names, the row shows its
        // background.
        EXPECT_EQ (panelImage.getPixelAt (area.getRight() - 2, area.getCentreY()),
                   highlighted ? juce::Colours::orange : juce::Colours::black);
        // More than 20 pixels of the text's colour must be found, so a few stray ones do not pass
        // for a name. Both tests are wrapped in one function type so that the choice between them
        // has a single type.
        EXPECT_GT (countPixels (panelImage, area, highlighted ? std::function<bool (juce::Colour)> (dark)
                                                              : std::function<bool (juce::Colour)> (light)), 20)
            << "the name is drawn in a colour that stands out";
    }
    // clang-format on

    // The strip's buttons carry their text on one line, at the editor's largest and smallest size.
    // JUCE squeezes text that is a little too wide; more than a tenth would show.
    for (const auto& size : { juce::Point<int> (235, 152), juce::Point<int> (188, 120) })
    {
        panel->setSize (size.x, size.y);
        for (const auto* text : { "Save Preset", "Delete Preset", "Factory Presets", "Randomize", "Bank (Lead)" })
        {
            SCOPED_TRACE (juce::String (text) + " at " + size.toString());
            auto* found = GuiDriver::findTextButton (*panel, text);
            ASSERT_NE (found, nullptr);
            const auto font = found->getLookAndFeel().getTextButtonFont (*found, found->getHeight());
            // The space kept free on each side of the text grows with the button's shorter side. A
            // button of 100 by 24 has 2 + 24 / 4 = 8 on each side, which leaves 84; text 93 wide
            // still passes, as 0.9 * 93 is 83.7.
            const auto indent = 2 + juce::jmin (found->getWidth(), found->getHeight()) / 4;
            EXPECT_GE ((float) (found->getWidth() - 2 * indent), 0.9f * (float) font.getStringWidth (text));
        }
    }
    // Puts the strip back to its larger size after the loop left it at the smaller one.
    panel->setBounds (915, 361, 235, 152);

    // A picture for the README, when asked for.
    const auto shot = juce::SystemStats::getEnvironmentVariable ("QUORLSYNTH_PRESET_PANEL_SHOT", {});
    // Ordinary runs leave the variable unset and write no picture.
    if (shot.isNotEmpty())
    {
        constexpr int gap = 16;
        // Three gaps across, left, between and right, and two down. The height is the panel's, so
        // the strip must not be taller.
        juce::Image picture (juce::Image::ARGB, panelImage.getWidth() + stripImage.getWidth() + 3 * gap,
                             panelImage.getHeight() + 2 * gap, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xFF202020));
        g.drawImageAt (panelImage, gap, gap);
        // The strip stands to the right of the panel, with its lower edge level with the panel's.
        g.drawImageAt (stripImage, panelImage.getWidth() + 2 * gap, picture.getHeight() - gap - stripImage.getHeight());

        juce::File file (shot);
        // A file stream in JUCE writes on from the end of an existing file, so an old picture has
        // to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
}

// Long random runs of the strip's and the panel's clicks. Whatever happens, a bank file changes
// only when it is the one loaded (and then holds exactly the loaded programs), vanishes only when
// "Delete Bank" is confirmed, appears only through "New Bank", and is never torn.
TEST_F (BankBrowser, NoSequenceOfClicksLosesAPresetOrABank)
{
    // numActions must stay last: it is the number of real actions and the upper bound of the
    // random choice, which excludes it.
    enum Action
    {
        chooseBank,
        choosePreset,
        savePreset,
        deletePreset,
        newBank,
        deleteBank,
        factoryReset,
        numActions
    };

    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");
    auto& presets = list (panelWindow, "Presets");
    const auto notesBytes = bytesOf (store.bank ("notes"));
    // A mix on purpose: names no bank has at first, names of banks that exist, and the notes file,
    // so "New Bank" runs into creating, loading and refusing.
    const juce::StringArray newBankNames { "Drums", "Keys", "Lead", "notes", "Pad" };

    // Maps each bank the scan finds to its bytes. Comparing the maps from before and after a step
    // shows which banks vanished, appeared or were rewritten.
    const auto bankFiles = [&] {
        std::map<juce::String, juce::MemoryBlock> files;
        for (const auto& name : findPresetBanks (store.folder))
            files[name] = bytesOf (store.bank (name));
        return files;
    };

    // How many notices follow an action depends on the state it met, so this answers until no
    // alert is left. A failed answer returns from the lambda, which keeps the loop from running
    // for ever.
    const auto dismissNotices = [&] {
        while (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr)
        {
            ASSERT_TRUE (answerAlert ("OK"));
        }
    };

    int vanishedTotal = 0, appearedTotal = 0, rewrittenTotal = 0;
    // The seed is fixed, so the run repeats the same choices, and a failing step can be found
    // again by its number.
    juce::Random random (20261213);
    for (int step = 0; step < 80; ++step)
    {
        const auto action = (Action) random.nextInt (numActions);
        SCOPED_TRACE ("step " + juce::String (step) + ", action " + juce::String ((int) action));

        const auto before = bankFiles();
        const auto loadedBefore = processor->resourceJsonFile();

        switch (action)
        {
            case chooseBank:
                // A random number below zero rows cannot be drawn, so an empty list is left alone.
                if (banks.getModel()->getNumRows() > 0)
                    clickRow (banks, random.nextInt (banks.getModel()->getNumRows()));
                break;
            case choosePreset:
                if (presets.getModel()->getNumRows() > 0)
                    clickRow (presets, random.nextInt (presets.getModel()->getNumRows()));
                break;
            case savePreset:
                click (button ("Save Preset"));
                // The step number gives each saved preset a name of its own.
                ASSERT_TRUE (answerAlert ("OK", "Preset", "Saved " + juce::String (step)));
                break;
            case deletePreset:
                // Selector ids count from 1, hence the added 1. With an empty bank nothing is
                // chosen, yet the question still comes and is answered below.
                if (selector().getNumItems() > 0)
                    choose (1 + random.nextInt (selector().getNumItems()));
                click (button ("Delete Preset"));
                ASSERT_TRUE (answerAlert ("Yes"));
                break;
            case newBank:
                clickPanelButton (panelWindow, "New Bank");
                ASSERT_TRUE (answerAlert ("OK", "Bank", newBankNames[random.nextInt (newBankNames.size())]));
                break;
            case deleteBank:
                clickPanelButton (panelWindow, "Delete Bank");
                // With no bank highlighted there is nothing to confirm, so here, unlike in the
                // other cases, a missing dialog is no failure.
                if (juce::Component::getCurrentlyModalComponent() != nullptr) // opened at once, when at all
                {
                    ASSERT_TRUE (answerAlert ("Yes"));
                }
                break;
            case factoryReset:
                click (button ("Factory Presets"));
                ASSERT_TRUE (answerAlert ("Yes"));
                break;
            case numActions:
                break;
        }
        // Open notices would block the next step's clicks, so they are cleared before the files
        // are looked at.
        dismissNotices();

        const auto after = bankFiles();
        const auto loadedAfter = processor->resourceJsonFile();

        int vanished = 0;
        for (const auto& [name, bytes] : before)
        {
            const auto file = store.bank (name);
            if (after.count (name) == 0)
            {
                ++vanished;
                // A bank may leave the list only because its file is gone. A file still there that
                // the scan no longer takes for a bank has been damaged.
                EXPECT_FALSE (file.exists()) << name << " is on disk but no longer a bank";
            }
            else if (file != loadedBefore && file != loadedAfter)
            {
                // A step may write to the bank it started with or to the one it ended with. A bank
                // that was neither must be the same byte for byte.
                EXPECT_EQ (after.at (name), bytes) << name << " changed without being loaded";
            }
        }
        EXPECT_LE (vanished, action == deleteBank ? 1 : 0);
        vanishedTotal += vanished;

        for (const auto& [name, bytes] : after)
        {
            if (before.count (name) == 0)
            {
                ++appearedTotal;
                // A factory reset may create a file too, as an earlier step can have deleted the
                // factory bank.
                EXPECT_TRUE (action == newBank || action == factoryReset) << name << " appeared";
            }
            else if (bytes != before.at (name))
            {
                // Only counted: the loop above has already checked that the bank was loaded before
                // or after the step.
                ++rewrittenTotal;
            }

            ASSERT_GT (bytes.getSize(), 0u) << name;
            // The closing zero is the last byte of a bank file, so finding it shows that the file
            // was written to its end.
            EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0) << name << " is torn";
        }

        // After its bank is deleted the processor keeps programs that have no file, and then there
        // is nothing to compare.
        if (loadedAfter.existsAsFile())
        {
            juce::StringArray loaded;
            for (int number = 1; number <= ProcessorHarness::numProgramsInBankOf (*processor); ++number)
                loaded.add (processor->getProgramName (number));
            EXPECT_EQ (namesOnDisk (loadedAfter), loaded) << "the loaded bank's file holds the loaded programs";
        }

        auto rows = rowsOf (banks);
        const auto numRows = rows.size();
        // The names are compared with case, so the count falls only if two rows show exactly the
        // same name.
        rows.removeDuplicates (false);
        EXPECT_EQ (rows.size(), numRows) << "one row per bank";
        EXPECT_EQ (bytesOf (store.bank ("notes")), notesBytes);
    }

    // The run did delete, create and rewrite banks, so the checks above were put to work.
    EXPECT_GT (vanishedTotal, 0);
    EXPECT_GT (appearedTotal, 0);
    EXPECT_GT (rewrittenTotal, 0);
}

TEST_F (BankBrowser, BankFilesAreListedAndLoadedUnderTheirOwnNames)
{
    // The tilde in front, the colon and the space at the end are all easily lost when a name is
    // tidied up or read as a path.
    const juce::String oddName ("~Strings: warm ");
    // The path is joined by hand because getChildFile takes a name that begins with a tilde for an
    // absolute path.
    const auto oddFile = store.folder.getFullPathName() + "/" + oddName + ".json";
    ASSERT_TRUE (PresetBankFile::write (juce::File (oddFile), makePrograms ({ "Warm 1", "Warm 2" })));
    const auto bytes = bytesOf (juce::File (oddFile));

    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");
    const auto row = rowOf (rowsOf (banks), oddName);
    ASSERT_GE (row, 0) << "listed as the file is named";

    clickRow (banks, row);
    EXPECT_EQ (processor->resourceJsonFile(), juce::File (oddFile));
    EXPECT_EQ (rowsOf (list (panelWindow, "Presets")), juce::StringArray ({ "Warm 1", "Warm 2" }));
    // The button shows the name in full, with the space before the closing bracket.
    EXPECT_NE (GuiDriver::findTextButton (*panel, "Bank (" + oddName + ")"), nullptr);

    // Saving goes into that very file.
    click (button ("Save Preset"));
    ASSERT_TRUE (answerAlert ("OK", "Preset", "Warm 3"));
    // The new preset goes after the existing ones, which keep their order.
    EXPECT_EQ (namesOnDisk (juce::File (oddFile)), juce::StringArray ({ "Warm 1", "Warm 2", "Warm 3" }));
    EXPECT_NE (bytesOf (juce::File (oddFile)), bytes);
    // Six are the five files from SetUp and this one. A save under a tidied name would have made a
    // seventh.
    EXPECT_EQ (store.folder.findChildFiles (juce::File::findFiles, false, "*.json").size(), 6) << "no other file made";
}

TEST_F (BankBrowser, NamesTheScanCannotListAgainAreRefusedAndNamelessPresetsAreListed)
{
    // The empty name sits in the middle, so a row that was skipped would shift the preset after
    // it.
    ASSERT_TRUE (PresetBankFile::write (store.bank ("Names"), makePrograms ({ "A", "", "C" })));
    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");

    // SetUp has already made a file with the first name, but none with the second. Both must be
    // refused without adding a file.
    for (const auto* typed : { ".json", "..json" })
    {
        SCOPED_TRACE (typed);
        const auto rows = rowsOf (banks);
        const auto files = store.folder.findChildFiles (juce::File::findFiles, false);

        clickPanelButton (panelWindow, "New Bank");
        ASSERT_TRUE (answerAlert ("OK", "Bank", typed));
        // The first OK sends the name; this one answers the refusal.
        ASSERT_TRUE (answerAlert ("OK")) << "the refusal is explained";

        EXPECT_EQ (rowsOf (banks), rows);
        EXPECT_EQ (store.folder.findChildFiles (juce::File::findFiles, false).size(), files.size());
    }

    clickRow (banks, rowOf (rowsOf (banks), "Names"));
    auto& presets = list (panelWindow, "Presets");
    // The text in brackets is only what the row shows. The preset itself has no name, and clicking
    // the row still picks it by its position.
    EXPECT_EQ (rowsOf (presets), juce::StringArray ({ "A", "(no name)", "C" }));
    clickRow (presets, 1);
    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (raw ("cutoff"), cutoffOfProgram (1));
}

// A row whose file is gone is dropped without the highlight moving to a neighbour, so "Delete
// Bank" still means the bank the user clicked last.
TEST_F (BankBrowser, ClickingABankThatVanishedKeepsTheHighlightWhereItWas)
{
    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");
    clickRow (banks, rowOf (rowsOf (banks), "Lead"));
    // The file goes without the panel's doing, so its row is still there to be clicked.
    ASSERT_TRUE (store.bank ("Pad").deleteFile());

    clickRow (banks, rowOf (rowsOf (banks), "Pad"));
    auto* notice = waitForAlert();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getName(), "The bank is gone.");
    EXPECT_TRUE (notice->getDescription().contains ("Pad"));
    ASSERT_TRUE (answerAlert ("OK"));

    EXPECT_FALSE (rowsOf (banks).contains ("Pad"));
    // Lead's row is looked up again because dropping Pad's row may have moved it.
    EXPECT_EQ (highlightedRows (banks), std::vector<int> { rowOf (rowsOf (banks), "Lead") });
    EXPECT_EQ (processor->resourceJsonFile(), store.bank ("Lead"));

    clickPanelButton (panelWindow, "Delete Bank");
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    // The name in the question shows which bank the deletion would hit, which the highlight alone
    // does not prove.
    EXPECT_TRUE (question->getDescription().contains ("\"Lead\"")) << "the question names the bank";
    ASSERT_TRUE (answerAlert ("Cancel"));
}

TEST_F (BankBrowser, ClickingTheHighlightedBankAgainLoadsItAgain)
{
    auto& first = openPanel();
    auto& second = openPanel();
    second.setTopLeftPosition (first.getRight() + 10, first.getY());

    auto& firstBanks = list (first, "Banks");
    // The row number is kept for the second click below, which is sound because no bank is added
    // or removed in between.
    const auto lead = rowOf (rowsOf (firstBanks), "Lead");
    clickRow (firstBanks, lead);
    clickRow (list (second, "Banks"), rowOf (rowsOf (list (second, "Banks")), "Pad"));
    ASSERT_EQ (processor->resourceJsonFile(), store.bank ("Pad"));

    // This row is already selected in the first panel, so clicking it changes no selection. It
    // must load the bank all the same.
    clickRow (firstBanks, lead);
    EXPECT_EQ (processor->resourceJsonFile(), store.bank ("Lead"));
    EXPECT_EQ (itemsOf (selector()), numberedNames ("Lead ", 3));

    // So a save goes where the user last clicked.
    first.closeButtonPressed();
    second.closeButtonPressed();
    pump (50);
    click (button ("Save Preset"));
    ASSERT_TRUE (answerAlert ("OK", "Preset", "Lead 4"));
    // The fourth preset is in Lead and, by the next check, not in Pad, which was loaded between
    // the two clicks.
    EXPECT_EQ (namesOnDisk (store.bank ("Lead")), numberedNames ("Lead ", 4));
    EXPECT_EQ (namesOnDisk (store.bank ("Pad")), numberedNames ("Pad ", 2));
}

TEST_F (BankBrowser, AfterABankIsDeletedNoRowIsHighlighted)
{
    auto& panelWindow = openPanel();
    auto& banks = list (panelWindow, "Banks");
    clickRow (banks, rowOf (rowsOf (banks), "Lead"));

    clickPanelButton (panelWindow, "Delete Bank");
    ASSERT_TRUE (answerAlert ("Yes"));
    EXPECT_FALSE (store.bank ("Lead").exists());
    // The highlight must not pass to the row that moves into the deleted one's place, or the next
    // "Delete Bank" would aim at a bank nobody chose.
    EXPECT_TRUE (highlightedRows (banks).empty());

    // A second "Delete Bank" (or a second Return) has nothing to delete.
    const auto files = store.folder.findChildFiles (juce::File::findFiles, false);
    clickPanelButton (panelWindow, "Delete Bank");
    pump (100);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (store.folder.findChildFiles (juce::File::findFiles, false), files);
}

// The name dialogs take the keyboard at once: a player types over the suggested name and presses
// Return, or presses Escape and nothing is written.
TEST_F (BankBrowser, NameDialogsTakeTypedKeysAndReturnOrEscape)
{
    struct Case
    {
        const char* dialog;
        juce::KeyPress key;
        bool written;
    };
    // The "Save Preset" rounds must come first: a new bank is loaded once written, and later saves
    // would no longer go to Factory, where the check below looks.
    const Case cases[] {
        { "Save Preset", juce::KeyPress (juce::KeyPress::returnKey), true },
        { "Save Preset", juce::KeyPress (juce::KeyPress::escapeKey), false },
        { "New Bank", juce::KeyPress (juce::KeyPress::returnKey), true },
        { "New Bank", juce::KeyPress (juce::KeyPress::escapeKey), false },
    };

    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dialog) + (c.written ? ", Return" : ", Escape"));
        // The running number gives each round its own name, so what an earlier round wrote cannot
        // satisfy a later check.
        const auto name = "Typed " + juce::String (++round);

        // The strip opens the save dialog itself, while the one for a new bank needs a panel
        // first.
        if (juce::String (c.dialog) == "Save Preset")
        {
            click (button ("Save Preset"));
        }
        else
        {
            auto& panelWindow = openPanel();
            clickPanelButton (panelWindow, "New Bank");
        }

        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        // Becomes null when the dialog is deleted, which is how its closing is noticed below. The
        // plain pointer would be left dangling.
        juce::Component::SafePointer<juce::AlertWindow> dialog (alert);
        pump (100); // a player's reaction time: the window has settled on the screen
        // The keys must replace the suggested name. If they were added to it, the check for the
        // exact name would fail in the Return rounds.
        type (name);
        pressKey (c.key);
        ASSERT_TRUE (pumpUntil ([&] { return dialog == nullptr; })) << "the key closes the dialog";
        pump (50);

        // A saved preset is looked for inside the loaded bank's file, a new bank as a file of its
        // own.
        const auto written = juce::String (c.dialog) == "Save Preset" ? namesOnDisk (store.bank ("Factory")).contains (name)
                                                                      : store.bank (name).existsAsFile();
        EXPECT_EQ (written, c.written);

        // Only the "New Bank" rounds open a panel; after a save this loop finds none.
        for (auto* panelWindow : desktopWindows<PresetPanelWindow>())
            panelWindow->closeButtonPressed();
        pump (50);
    }
}
