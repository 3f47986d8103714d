// Labels: gui
#include "editor/windows/VoicesWindow.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"

#include "parameters/VoiceCount.h"

#include <gtest/gtest.h>

// The "Voices" page as a player reaches it: the top bar's button opens it at the editor's UI
// size, its knobs set how many notes sound at once and turn the unison of each path under the
// mouse, and the editor's Undo takes the turn back.
using namespace GuiDriver;

namespace
{
VoicesWindow* shownVoicesWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<VoicesWindow*> (desktop.getComponent (i)); window != nullptr && window->isShowing())
            return window;
    return nullptr;
}

const juce::Label* labelReading (juce::Component& parent, const juce::String& text)
{
    for (auto* found : findAll (parent, [&] (juce::Component& c) { auto* label = dynamic_cast<juce::Label*> (&c);
                                  return label != nullptr && label->isVisible() && label->getText() == text; }))
        return dynamic_cast<juce::Label*> (found);
    return nullptr;
}

// Set QUORLSYNTH_SHOT_DIR to keep a picture of the page as the player sees it at each size.
// The window draws the page at its zoom, so the picture is taken at that zoom too.
void keepPicture (juce::Component& page, int uiSize, float zoom)
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("QUORLSYNTH_SHOT_DIR", {});
    if (dir.isEmpty())
        return;
    const auto file = juce::File (dir).getChildFile ("voices-page-" + juce::String (uiSize) + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (page.createComponentSnapshot (page.getLocalBounds(), true, zoom), out);
}
} // namespace

TEST (VoicesPage, TheTopBarOpensThePageWhoseKnobsTurnTheUnisonAndUndo)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        int uiSize, path, row;
        const char* id;
        const char* hostName;
    };
    const Case cases[] {
        { 100, 0, 1, "unisondetune", "Osc 1 Unison Detune" },
        { 150, 1, 0, "unisonvoices2", "Osc 2 Unison Voices" },
        { 100, 1, 2, "unisonspread2", "Osc 2 Unison Spread" },
        { 150, 0, 2, "unisonspread", "Osc 1 Unison Spread" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.uiSize) + " %");
        ProcessorHarness harness;
        EditorTestWindow window (harness.processor);
        ASSERT_TRUE (window.isOpen());
        window->chooseUiSize (c.uiSize);
        pump (50);

        ASSERT_EQ (shownVoicesWindow(), nullptr);
        click (window.panel ("voicesButton"));
        ASSERT_TRUE (pumpUntil ([] { return shownVoicesWindow() != nullptr; }));
        auto* voicesWindow = shownVoicesWindow();
        EXPECT_FLOAT_EQ (voicesWindow->getDesktopScaleFactor(), window->getContext().getWindowZoom());

        auto* page = voicesWindow->getPage();
        ASSERT_NE (page, nullptr);
        auto& knob = page->getUnisonGroup (c.path).getKnob (c.row);
        auto* parameter = window->getContext().getParameterBoundTo (knob);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), juce::String (c.id));
        EXPECT_EQ (parameter->getName (100), juce::String (c.hostName));

        const auto before = harness.raw (c.id);
        pump (30);
        dragUp (knob, 60);
        pump (30);
        EXPECT_GT (harness.raw (c.id), before) << "a drag up turns the knob up";

        // Closing only hides it (the button brings the same page back below). Hidden, it cannot
        // lie over the top bar, where the editor's Undo takes the turn back.
        voicesWindow->closeButtonPressed();
        EXPECT_EQ (shownVoicesWindow(), nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return window.panel ("undoButton").isEnabled(); }));
        if (c.uiSize == 100)
        {
            // A zoomed editor is scaled by a transform, where the mouse helper's points do not
            // land where they are aimed; the Undo button is clicked at the design size.
            click (window.panel ("undoButton"));
        }
        else
        {
            EXPECT_TRUE (window->getContext().undo());
        }
        EXPECT_TRUE (pumpUntil ([&] { return harness.raw (c.id) == before; })) << harness.raw (c.id);

        click (window.panel ("voicesButton"));
        EXPECT_TRUE (pumpUntil ([&] { return shownVoicesWindow() == voicesWindow; }));
    }
}

TEST (VoicesPage, ItsVoicesKnobSetsHowManyNotesSoundAndUndoBringsTheCountBack)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;

    for (const int uiSize : { 100, 150 })
    {
        SCOPED_TRACE (juce::String (uiSize) + " %");
        ProcessorHarness harness;
        EditorTestWindow window (harness.processor);
        ASSERT_TRUE (window.isOpen());
        window->chooseUiSize (uiSize);
        pump (50);

        click (window.panel ("voicesButton"));
        ASSERT_TRUE (pumpUntil ([] { return shownVoicesWindow() != nullptr; }));
        auto* voicesWindow = shownVoicesWindow();
        auto* page = voicesWindow->getPage();
        ASSERT_NE (page, nullptr);
        pump (30);
        keepPicture (*page, uiSize, voicesWindow->getDesktopScaleFactor());

        auto& group = page->getVoiceCountGroup();
        ASSERT_EQ (group.getKnobCount(), 1);
        auto& knob = group.getKnob (0);
        ASSERT_TRUE (knob.isShowing());

        // The player reads the control by its caption and the count above it, laid out clear of
        // the unison rows.
        EXPECT_NE (labelReading (group, "Voices"), nullptr) << "the knob's caption";
        EXPECT_EQ (group.getValueLabel (0).getText(), juce::String (VoiceCount::defaultVoices));
        const auto knobOnPage = page->getLocalArea (&knob, knob.getLocalBounds());
        for (int path = 0; path < 2; ++path)
            EXPECT_FALSE (page->getLocalArea (&page->getUnisonGroup (path), page->getUnisonGroup (path).getLocalBounds())
                              .intersects (knobOnPage));
        EXPECT_TRUE (page->getLocalBounds().contains (knobOnPage));

        const auto* parameter = window->getContext().getParameterBoundTo (knob);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (100), juce::String ("Voices"));

        const auto before = (int) harness.raw (VoiceCount::parameterId);
        ASSERT_EQ (before, VoiceCount::defaultVoices);
        ASSERT_EQ (ProcessorHarness::numVoicesOf (harness.processor), before);

        dragUp (knob, 60);
        pump (30);
        const auto after = (int) harness.raw (VoiceCount::parameterId);
        EXPECT_GT (after, before) << "a drag up raises the count";
        EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), after) << "the synthesiser plays that many notes";
        EXPECT_EQ (group.getValueLabel (0).getText(), juce::String (after));

        voicesWindow->closeButtonPressed();
        ASSERT_TRUE (pumpUntil ([&] { return window.panel ("undoButton").isEnabled(); }));
        if (uiSize == 100)
            click (window.panel ("undoButton")); // the mouse helper lands true only at the design size
        else
            EXPECT_TRUE (window->getContext().undo());
        EXPECT_TRUE (pumpUntil ([&] { return (int) harness.raw (VoiceCount::parameterId) == before; }))
            << harness.raw (VoiceCount::parameterId);
        EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), before);
        EXPECT_EQ (group.getValueLabel (0).getText(), juce::String (before));
    }
}
