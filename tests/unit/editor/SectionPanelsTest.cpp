// Labels: gui
#include "editor/EditorContext.h"
#include "editor/panels/FilterGUI.h"
#include "editor/panels/LFOGui.h"
#include "editor/panels/LFOTabbedComponent.h"
#include "editor/views/FilterFreqGui.h"
#include "editor/views/WaveFormGUI.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Prepares the display and JUCE for each test and takes them down afterwards. The tests build
// their components as locals of the test body, so these are gone before TearDown() ends JUCE.
class SectionPanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before JUCE starts and opens its own connection to the display. A failed
        // assertion here makes GoogleTest skip the test body but still run TearDown(), where
        // resetting the empty pointer does nothing.
        ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        // The current modifiers are static in JUCE, so a Shift or Ctrl from a simulated click
        // would otherwise reach the next test.
        juce::ModifierKeys::currentModifiers = {};
        gui.reset();
    }

    // Held by pointer because it may only be created once SetUp() has prepared the display, not
    // when the fixture is constructed.
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

// Both filter sections with the response view between them, as the editor places them.
struct FilterSections : juce::Component
{
    // Members are initialised in the order of their declaration, not of this list, so context and
    // view must stay declared ahead of the two sections that receive them.
    explicit FilterSections (QuorlSynthAudioProcessor& processor)
        : context (processor), view (context), filter1 (context, 0, &view), filter2 (context, 1, &view)
    {
        addAndMakeVisible (filter1);
        addAndMakeVisible (view);
        addAndMakeVisible (filter2);
    }

    void resized() override
    {
        // The heights stack to 117 + 1 + 95 + 1 + 117 = 331, with one pixel between neighbours;
        // the tests open their windows at 175 by 331 to fit this.
        filter1.setBounds (0, 0, 175, 117);
        view.setBounds (0, 118, 173, 95);
        filter2.setBounds (0, 214, 175, 117);
    }

    EditorContext context;
    FilterFreqGui view; // outlives the sections that feed it
    FilterGUI filter1, filter2;
};

bool contains (const std::vector<juce::String>& list, const juce::String& id)
{
    return std::find (list.begin(), list.end(), id) != list.end();
}
} // namespace

//==================================================================================================
TEST_F (SectionPanels, FilterSectionsFeedTheirOwnCurveAndShowTheirValues)
{
    struct Case
    {
        float cutoff, q, type;
        double f0, damping;
        const char* cutoffText;
        const char* qText;
        const char* typeText;
    };
    // The curve's f0 is 10^cutoff / 10: cutoff 0.5 gives 0.316 and 0.25 gives 0.178. Damping maps
    // q from 0.01..1 to 0..1 as (q - 0.01) / 0.99, so 0.6 gives about 0.596. The label shows
    // cutoff times 20000, so 0.25 reads 5000Hz.
    const Case cases[] {
        { 1.0f, 0.01f, 0.0f, 1.0, 0.0, "20000Hz", "0.01", "LP" },
        { 0.5f, 1.0f, 1.0f, std::sqrt (10.0) / 10.0, 1.0, "10000Hz", "1.00", "HP" },
        { 0.25f, 0.6f, 2.0f, std::pow (10.0, 0.25) / 10.0, 0.59 / 0.99, "5000Hz", "0.60", "BP" },
    };

    for (int oscillator = 0; oscillator < 2; ++oscillator)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (oscillator) + ": " + c.cutoffText + " " + c.typeText);
            ProcessorHarness harness;
            FilterSections row (harness.processor);
            TestWindow window (row, 175, 331);
            // Kept to prove that the sections don't cross over: changing one filter must leave the
            // other one's curve exactly where it was.
            const auto otherBefore = row.view.getCurve (1 - oscillator).getF0();

            const juce::String suffix = oscillator == 0 ? "" : "2";
            harness.set ("cutoff" + suffix, c.cutoff); // as host automation does
            harness.set ("q" + suffix, c.q);
            harness.set ("ftype" + suffix, c.type);
            GuiDriver::pump (20);

            const auto& curve = row.view.getCurve (oscillator);
            EXPECT_NEAR (curve.getF0(), c.f0, 1.0e-6);
            EXPECT_NEAR (curve.getDamping(), c.damping, 1.0e-6);
            EXPECT_EQ (curve.getType(), (int) c.type);
            EXPECT_EQ (row.view.getCurve (1 - oscillator).getF0(), otherBefore);

            auto& section = oscillator == 0 ? row.filter1 : row.filter2;
            EXPECT_EQ (section.getValueLabel (FilterGUI::cutoffKnob).getText(), juce::String (c.cutoffText));
            EXPECT_EQ (section.getValueLabel (FilterGUI::resonanceKnob).getText(), juce::String (c.qText));
            EXPECT_EQ (section.getValueLabel (FilterGUI::typeKnob).getText(), juce::String (c.typeText));
        }
}

TEST_F (SectionPanels, FilterCurvesShowTheLoadedParametersFromTheStart)
{
    ProcessorHarness harness;
    // Set before the sections exist, and nothing is pumped afterwards, so the curves can only be
    // right if construction itself reads the current parameters.
    harness.set ("cutoff2", 0.5f);
    harness.set ("ftype2", 2.0f);
    FilterSections row (harness.processor);

    EXPECT_NEAR (row.view.getCurve (0).getF0(), std::pow (10.0, 0.99) / 10.0, 1.0e-6); // the default 0.99
    EXPECT_NEAR (row.view.getCurve (1).getF0(), std::sqrt (10.0) / 10.0, 1.0e-6);
    EXPECT_EQ (row.view.getCurve (1).getType(), FilterFreqDrawGui::bandPass);
}

TEST_F (SectionPanels, ShiftDragOfFilterOneMovesFilterTwoByTheSameAmount)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    struct Case
    {
        const char* what;
        int section;
        int knob;
        juce::ModifierKeys keys;
        bool linked;
    };
    // Only the first two are linked: it takes both Shift and filter 1. The last row shows that the
    // link runs one way, as filter 2 doesn't drag filter 1 along.
    const Case cases[] {
        { "Shift, filter 1 cutoff", 0, FilterGUI::cutoffKnob, shift, true },
        { "Shift, filter 1 resonance", 0, FilterGUI::resonanceKnob, shift, true },
        { "no Shift", 0, FilterGUI::cutoffKnob, {}, false },
        { "Shift, filter 2 cutoff", 1, FilterGUI::cutoffKnob, shift, false },
    };
    // Indexed by section and then by knob, so the order of each pair must match the values of
    // cutoffKnob and resonanceKnob.
    const char* ids[2][2] { { "cutoff", "q" }, { "cutoff2", "q2" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness;
        // Both filters start from equal values, so one start value serves for measuring the
        // dragged knob and its partner.
        for (const auto* id : { "cutoff", "cutoff2" })
            harness.set (id, 0.3f);
        for (const auto* id : { "q", "q2" })
            harness.set (id, 0.4f);

        FilterSections row (harness.processor);
        TestWindow window (row, 175, 331);
        auto& section = c.section == 0 ? row.filter1 : row.filter2;
        GuiDriver::dragUp (section.getKnob (c.knob), 40, c.keys);
        GuiDriver::pump (20);

        // The partner moves by the same share of its range; the two filters' rows have the same
        // range, so it moves as far in its own units.
        const auto start = c.knob == FilterGUI::resonanceKnob ? 0.4f : 0.3f;
        const auto moved = harness.raw (ids[c.section][c.knob]) - start;
        // Without this check a drag that moved nothing would pass the linked cases too, as 0
        // equals 0.
        ASSERT_GT (moved, 0.05f); // the drag did turn the knob up
        // 1 - section picks the other filter. Unlinked, it must not have moved at all, within the
        // tolerance.
        const auto partnerMoved = harness.raw (ids[1 - c.section][c.knob]) - start;
        EXPECT_NEAR (partnerMoved, c.linked ? moved : 0.0f, 2.0e-4f);
    }
}

TEST_F (SectionPanels, ControlClickOnAFilterTitleLocksItsThreeKnobs)
{
    ProcessorHarness harness;
    FilterSections row (harness.processor);
    TestWindow window (row, 175, 331);
    // The section hands out its title as const, but a simulated click needs a component it may
    // change.
    auto& title = const_cast<juce::Label&> (row.filter2.getTitleLabel());
    EXPECT_EQ (title.getText(), juce::String ("Filter 2"));

    GuiDriver::click (title, {}, juce::Point<int> (10, 10)); // a plain click does nothing
    EXPECT_FALSE (contains (harness.processor.getRandomizeFilter(), "cutoff2"));

    const auto control = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    // The first Ctrl-click marks all three parameters of filter 2 and none of filter 1; the same
    // click again, further down, takes the marks off.
    GuiDriver::click (title, control, juce::Point<int> (10, 10));
    for (const auto* id : { "cutoff2", "q2", "ftype2" })
        EXPECT_TRUE (contains (harness.processor.getRandomizeFilter(), id)) << id;
    EXPECT_FALSE (contains (harness.processor.getRandomizeFilter(), "cutoff"));
    EXPECT_TRUE (row.filter2.getKnob (0).isMarked());

    GuiDriver::click (title, control, juce::Point<int> (10, 10));
    EXPECT_FALSE (contains (harness.processor.getRandomizeFilter(), "q2"));
}

//==================================================================================================
TEST_F (SectionPanels, LfoSyncShowsOnlyTheNoteValueKnobInTheRateSlot)
{
    struct Case
    {
        const char* what;
        bool byClick;
        // The state expected at the end, not the number of clicks: the third case clicks twice and
        // must come back to where it began.
        bool syncOn;
    };
    const Case cases[] { { "switch clicked on", true, true }, { "automated on", false, true }, { "clicked on, then off", true, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness;
        EditorContext context (harness.processor);
        WaveFormGUI waveView (1);
        // The LFO index counts from 0, so 1 is the second LFO, whose switch is the parameter
        // "lfosync2".
        LFOGui page (context, 0, 1, &waveView); // oscillator 1, "Filter" LFO
        TestWindow window (page, 210, 117);
        auto& group = page.getKnobGroup();
        ASSERT_TRUE (group.getKnob (0).isVisible());
        ASSERT_FALSE (group.getKnob (1).isVisible());

        auto& toggle = page.getSyncButton();
        if (c.byClick)
        {
            // The switch starts off, so one click turns it on and a second one off again. The
            // other branch sets the parameter without touching the button, as automation would.
            GuiDriver::click (toggle);
            if (! c.syncOn)
                GuiDriver::click (toggle);
        }
        else
        {
            harness.set ("lfosync2", c.syncOn ? 1.0f : 0.0f);
        }
        GuiDriver::pump (20);

        EXPECT_EQ (harness.raw ("lfosync2"), c.syncOn ? 1.0f : 0.0f);
        // Knobs 0 and 1 share one slot, so exactly one of them may show, each together with its
        // value label; a label left visible would lie over the other's. Knob 2 is outside the slot
        // and stays visible either way.
        EXPECT_EQ (group.getKnob (0).isVisible(), ! c.syncOn); // free rate
        EXPECT_EQ (group.getValueLabel (0).isVisible(), ! c.syncOn);
        EXPECT_EQ (group.getKnob (1).isVisible(), c.syncOn); // note value
        EXPECT_EQ (group.getValueLabel (1).isVisible(), c.syncOn);
        EXPECT_TRUE (group.getKnob (2).isVisible());
    }
}

TEST_F (SectionPanels, FrontLfoTabDecidesTheWaveShownForItsOscillator)
{
    ProcessorHarness harness;
    // Oscillator 2's LFOs: "Amp" Saw, "Filter" Triangle, "Pitch" Square, "Sync" Sin.
    const char* waveIds[] { "_2lfotypr", "_2lfotypr2", "_2lfotypr3", "_2lfotypr4" };
    const int waves[] { 1, 2, 3, 0 };
    for (int lfo = 0; lfo < 4; ++lfo)
        harness.set (waveIds[lfo], (float) waves[lfo]);
    // Differs from the Saw of oscillator 2's front tab, so a wave written to the wrong oscillator
    // shows.
    harness.set ("lfotypr", 2.0f); // oscillator 1's "Amp": Triangle

    EditorContext context (harness.processor);
    // Declared before the tabs that keep a pointer to it, so that it is destroyed after them.
    WaveFormGUI waveView (1);
    LFOTabbedComponent tabs1 (context, 0, &waveView);
    LFOTabbedComponent tabs2 (context, 1, &waveView);
    juce::Component row;
    row.addAndMakeVisible (tabs1);
    row.addAndMakeVisible (tabs2);
    tabs1.setBounds (0, 0, 250, 117);
    tabs2.setBounds (0, 120, 250, 117);
    TestWindow window (row, 250, 237);

    // Built with the first tab in front: its LFO is the one shown, not the last one built.
    EXPECT_EQ (waveView.getWaveType (1), 1);
    EXPECT_EQ (waveView.getCurve (1).getWaveName(), juce::String ("Saw"));

    struct Case
    {
        int tab;
        int wave;
        const char* name;
    };
    // Starting from tab 0, the order 2, 3, 1, 0 brings a different tab to the front with each
    // click, and each has its own wave. Tab 2 is "Pitch", which was set to 3, so "Square" is
    // expected; the last row returns to the first tab.
    const Case cases[] { { 2, 3, "Square" }, { 3, 0, "Sin" }, { 1, 2, "Triangle" }, { 0, 1, "Saw" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (LFO_type_String[c.tab]);
        auto* tabButton = tabs2.getTabbedButtonBar().getTabButton (c.tab);
        ASSERT_NE (tabButton, nullptr);
        EXPECT_EQ (tabButton->getButtonText(), LFO_type_String[c.tab]);
        GuiDriver::click (*tabButton);
        GuiDriver::pump (10);

        EXPECT_EQ (tabs2.getCurrentTabIndex(), c.tab);
        // Index 1 is oscillator 2, the one whose tabs are clicked. Both the stored wave number and
        // the name the curve reports have to follow.
        EXPECT_EQ (waveView.getWaveType (1), c.wave);
        EXPECT_EQ (waveView.getCurve (1).getWaveName(), juce::String (c.name));
        EXPECT_EQ (waveView.getWaveType (0), 2); // oscillator 1's curve stays
    }
}
