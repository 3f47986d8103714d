// Labels: gui
// The player's "UI size": the editor, the "Effect Network" window and the "Preset Panel" windows
// are drawn larger or smaller on screen while their layout keeps the design size; the choice stays
// with the project and becomes the size new instances open at.

#include "editor/panels/UiSizeBox.h"
#include "editor/windows/MainWindow.h"
#include "editor/windows/PresetPanelWindow.h"
#include "editor/windows/UiSize.h"
#include "core/PluginProcessor.h"
#include "editor/windows/PluginEditor.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/HostFrame.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace GuiDriver;

namespace
{
juce::ValueTree stateWithStored (const juce::var& stored)
{
    juce::ValueTree state ("PARAMETERS");
    if (! stored.isVoid())
        state.getOrCreateChildWithName (UiSize::node, nullptr).setProperty (UiSize::percentKey, stored, nullptr);
    return state;
}

// The size a window takes on the screen (the X server's), whatever its own layout size.
juce::Point<int> screenSize (const juce::Component& window)
{
    const auto* peer = window.getPeer();
    return peer != nullptr ? peer->getBounds().getBottomRight() - peer->getBounds().getPosition() : juce::Point<int>();
}

// `size` drawn at `zoom`, give or take the pixel JUCE's rounding may add or drop.
::testing::AssertionResult isZoomed (juce::Point<int> onScreen, juce::Point<int> size, float zoom)
{
    const auto wanted = (size.toFloat() * zoom);
    if (std::abs ((float) onScreen.x - wanted.x) <= 1.0f && std::abs ((float) onScreen.y - wanted.y) <= 1.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "on screen " << onScreen.x << " x " << onScreen.y << ", wanted "
                                         << wanted.x << " x " << wanted.y << " (" << size.x << " x " << size.y
                                         << " at " << zoom << ")";
}

juce::Point<int> sizeOf (const juce::Component& c) { return { c.getWidth(), c.getHeight() }; }

} // namespace

TEST (UiSize, OnlyAStoredChoiceCountsAndTheDefaultsFileKeepsWhatElseItHolds)
{
    struct StoredCase
    {
        const char* what;
        juce::var stored;
        std::optional<int> read;
    };
    const StoredCase storedCases[] {
        { "nothing stored", juce::var(), std::nullopt },
        { "a choice", 150, 150 },
        { "a choice as text (the host's XML)", "125", 125 },
        { "the smallest", "75", 75 },
        { "the largest", 200.0, 200 },
        { "a size that is no choice", 130, std::nullopt },
        { "a fraction of a choice", 75.5, std::nullopt },
        { "zero", 0, std::nullopt },
        { "negative", -100, std::nullopt },
        { "huge", 1.0e300, std::nullopt },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { "junk text", "150%", std::nullopt },
    };
    for (const auto& c : storedCases)
        EXPECT_EQ (UiSize::readInstance (stateWithStored (c.stored)), c.read) << c.what;

    ScopedConfigFolder config;
    const auto file = UiSize::defaultsFile();
    EXPECT_TRUE (file.isAChildOf (config.folder));

    struct FileCase
    {
        const char* what;
        const char* text; // null: no file
        int read;
    };
    const FileCase fileCases[] {
        { "no file", nullptr, 100 },
        { "a choice", "<EditorDefaults uiSize=\"150\"/>", 150 },
        { "no choice", "<EditorDefaults uiSize=\"7\"/>", 100 },
        { "another document", "<MidiControl uiSize=\"150\"/>", 100 },
        { "damaged", "<EditorDefaults uiSize=\"150", 100 },
    };
    for (const auto& c : fileCases)
    {
        file.deleteFile();
        if (c.text != nullptr)
        {
            ASSERT_TRUE (file.replaceWithText (c.text));
        }
        EXPECT_EQ (UiSize::readDefault(), c.read) << c.what;
        // An instance of its own is not overruled by the default.
        EXPECT_EQ (UiSize::sizeToOpenAt (stateWithStored (200)), 200) << c.what;
        EXPECT_EQ (UiSize::sizeToOpenAt (stateWithStored (13)), c.read) << c.what;
    }

    // Written beside what another instance or version left in the file; a damaged file is replaced.
    ASSERT_TRUE (file.replaceWithText ("<EditorDefaults uiSize=\"75\" theme=\"dark\"><Keep/></EditorDefaults>"));
    EXPECT_TRUE (UiSize::writeDefault (125));
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getIntAttribute ("uiSize"), 125);
    EXPECT_EQ (written->getStringAttribute ("theme"), "dark");
    EXPECT_NE (written->getChildByName ("Keep"), nullptr);
    EXPECT_FALSE (UiSize::writeDefault (130)) << "no choice";
    EXPECT_EQ (UiSize::readDefault(), 125);
    ASSERT_TRUE (file.replaceWithText ("<EditorDef"));
    EXPECT_TRUE (UiSize::writeDefault (200));
    EXPECT_EQ (UiSize::readDefault(), 200);
}

TEST (UiSize, APlayersChoiceScalesTheEditorAndItsWindowsAndStaysWithTheProjectAndNewInstances)
{
    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ScopedConfigFolder config;
    ProcessorHarness harness;

    {
        HostFrame host (harness.processor);
        ASSERT_NE (host.operator->(), nullptr);
        auto& editor = host.get();
        auto* sizeBox = dynamic_cast<UiSizeBox*> (editor.findChildWithID ("uiSizeBox"));
        ASSERT_NE (sizeBox, nullptr);
        auto& box = sizeBox->getBox();
        EXPECT_EQ (box.getText(), "UI 100 %");
        EXPECT_TRUE (isZoomed (screenSize (host), { 1150, 600 }, 1.0f));

        const auto banks = findAll (editor, [] (juce::Component& c) {
            auto* button = dynamic_cast<juce::TextButton*> (&c);
            return button != nullptr && (button->getButtonText() == "Banks" || button->getButtonText().startsWith ("Bank ("));
        });
        ASSERT_EQ (banks.size(), 1u);
        click (*banks[0]);
        ASSERT_TRUE (pumpUntil ([] { return desktopWindows<PresetPanelWindow>().size() == 1; }));
        auto* presetWindow = desktopWindows<PresetPanelWindow>()[0];
        const auto networkWindows = desktopWindows<MainWindow>();
        ASSERT_EQ (networkWindows.size(), 1u);
        auto* networkWindow = networkWindows[0];
        const auto presetSize = sizeOf (*presetWindow);
        const auto networkSize = sizeOf (*networkWindow);
        EXPECT_TRUE (isZoomed (screenSize (*presetWindow), presetSize, 1.0f));
        EXPECT_TRUE (isZoomed (screenSize (*networkWindow), networkSize, 1.0f));

        // Each size picked with the arrow keys on the box, as a player steps through its list.
        for (const auto percent : { 125, 200, 75, 150 })
        {
            SCOPED_TRACE (percent);
            box.grabKeyboardFocus();
            const auto steps = (int) (std::find (UiSize::choices.begin(), UiSize::choices.end(), percent)
                                      - std::find (UiSize::choices.begin(), UiSize::choices.end(), editor.getUiSize()));
            for (int i = 0; i < std::abs (steps); ++i)
                pressKey (juce::KeyPress (steps > 0 ? juce::KeyPress::downKey : juce::KeyPress::upKey));
            pump (50);

            const auto zoom = (float) percent / 100.0f;
            EXPECT_EQ (box.getText(), UiSizeBox::textFor (percent));
            EXPECT_EQ (sizeOf (editor), juce::Point<int> (1150, 600)) << "the layout keeps its design size";
            EXPECT_TRUE (isZoomed (screenSize (host), { 1150, 600 }, zoom));
            EXPECT_EQ (sizeOf (*presetWindow), presetSize);
            EXPECT_TRUE (isZoomed (screenSize (*presetWindow), presetSize, zoom));
            EXPECT_EQ (sizeOf (*networkWindow), networkSize);
            EXPECT_TRUE (isZoomed (screenSize (*networkWindow), networkSize, zoom));
            EXPECT_EQ (UiSize::readInstance (harness.processor.getValueTreeState().state), percent);
            EXPECT_EQ (UiSize::readDefault(), percent);
        }

        // Sizes asked for at 150 %: the editor's own (layout pixels) stay within 920 x 480 to
        // 1150 x 600; JUCE's standalone window asks with its drawn size (the editor's drawn bounds
        // as the previous ones), and gets the same limits drawn at 150 %.
        editor.setBoundsConstrained ({ 0, 0, 1600, 900 });
        EXPECT_EQ (sizeOf (editor), juce::Point<int> (1150, 600));
        EXPECT_TRUE (isZoomed (screenSize (host), { 1150, 600 }, 1.5f));
        const auto drawnBounds = editor.getBoundsInParent();
        for (const auto& [asked, granted] : { std::pair { juce::Point<int> (2400, 1300), juce::Point<int> (1725, 900) },
                                              std::pair { juce::Point<int> (900, 470), juce::Point<int> (1380, 720) } })
        {
            auto bounds = juce::Rectangle<int> (asked.x, asked.y);
            editor.getConstrainer()->checkBounds (bounds, drawnBounds, { 10000, 10000 }, false, false, true, true);
            EXPECT_TRUE (isZoomed (bounds.getBottomRight(), granted, 1.0f)) << "asked " << asked.toString();
        }

        // The host's scale factor on top; a host's nonsense counts as 1.
        editor.setScaleFactor (2.0f);
        EXPECT_TRUE (isZoomed (screenSize (host), { 1150, 600 }, 3.0f));
        EXPECT_TRUE (isZoomed (screenSize (*networkWindow), networkSize, 3.0f));
        editor.setScaleFactor (std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE (isZoomed (screenSize (host), { 1150, 600 }, 1.5f));
        EXPECT_EQ (editor.getUiSize(), 150);
    }

    // Reopened, the instance keeps 150 although the default has moved on since; a new instance
    // opens at the default; a project saved at 150 reopens at 150 in a new instance.
    ASSERT_TRUE (UiSize::writeDefault (200));
    juce::MemoryBlock project;
    harness.processor.getStateInformation (project);

    const auto openedAt = [] (QuorlSynthAudioProcessor& processor) {
        HostFrame host (processor);
        return std::make_pair (host->getUiSize(), screenSize (host));
    };
    EXPECT_EQ (openedAt (harness.processor).first, 150);
    EXPECT_TRUE (isZoomed (openedAt (harness.processor).second, { 1150, 600 }, 1.5f));

    ProcessorHarness fresh;
    EXPECT_EQ (openedAt (fresh.processor).first, 200);
    EXPECT_TRUE (isZoomed (openedAt (fresh.processor).second, { 1150, 600 }, 2.0f));

    ProcessorHarness reloaded;
    reloaded.processor.setStateInformation (project.getData(), (int) project.getSize());
    EXPECT_EQ (openedAt (reloaded.processor).first, 150);
}
