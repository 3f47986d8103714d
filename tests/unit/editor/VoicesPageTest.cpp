// Labels: gui
#include "editor/windows/VoicesWindow.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

// The "Voices" page as a player reaches it: the top bar's button opens it at the editor's UI
// size, its knobs turn the unison of each path under the mouse, and the editor's Undo takes the
// turn back.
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
