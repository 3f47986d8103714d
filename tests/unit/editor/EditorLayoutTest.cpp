// Labels: gui
#include "editor/panels/ControlPanel2.h"
#include "editor/panels/FilterGUI.h"
#include "editor/panels/LFOGui.h"
#include "editor/panels/LFOTabbedComponent.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"
#include "core/EditorSettings.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/LabelInk.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// One expected rectangle. The id is the one `window.panel` looks the component up by, and the
// bounds are compared with `getBounds()`, so they are relative to the component's parent.
struct PanelBounds
{
    const char* id;
    juce::Rectangle<int> bounds;
};

// A window size with the panels checked at it. Only the listed panels are compared: the lists for
// 920 and 1000 wide leave some out, `ampEnvelope2` and `filter2` among them, so a new panel has to
// be added to each list that should cover it.
struct LayoutCase
{
    int width, height;
    // Traced for 1150 x 600: a band is (600 - 15) / 5 = 117, so the first band runs from 30 to
    // 147. The display row takes 5/6 of 117, cut to 97, which puts the second band at 244. The
    // views sit one pixel inside that row, hence y 148 and height 95. A knob is 45 wide and
    // `oscillator1` is five of them, 225.
    std::vector<PanelBounds> panels;
};

// Worked out by hand from the layout rules: five bands of (H - 15) / 5, the display row 5/6 of a
// band, knob width (int) (45 W / 1150), panels taking their width from the left.
const std::vector<LayoutCase> layoutCases {
    { 1150, 600, {
                     { "donateLink", { 0, 0, 80, 30 } },
                     { "titleLabel", { 80, 0, 308, 30 } },
                     { "uiSizeBox", { 390, 4, 86, 22 } },
                     { "pitchBendBox", { 480, 4, 86, 22 } },
                     { "tuningBar", { 570, 4, 196, 22 } },
                     { "undoButton", { 770, 4, 52, 22 } },
                     { "redoButton", { 826, 4, 52, 22 } },
                     { "selectColourButton", { 882, 4, 116, 22 } },
                     { "colourPanel", { 1002, 4, 146, 22 } },
                     { "oscillator1", { 0, 30, 225, 117 } },
                     { "ampEnvelope1", { 225, 30, 270, 117 } },
                     { "filter1", { 495, 30, 175, 117 } },
                     { "filterEnvelope1", { 670, 30, 270, 117 } },
                     { "lfoSet1", { 940, 30, 210, 117 } },
                     { "oscillatorWaveView", { 1, 148, 223, 95 } },
                     { "ampEnvelopeView", { 226, 148, 268, 95 } },
                     { "filterResponseView", { 496, 148, 173, 95 } },
                     { "filterEnvelopeView", { 671, 148, 268, 95 } },
                     { "lfoWaveView", { 941, 148, 208, 95 } },
                     { "oscillator2", { 0, 244, 225, 117 } },
                     { "ampEnvelope2", { 225, 244, 270, 117 } },
                     { "filter2", { 495, 244, 175, 117 } },
                     { "filterEnvelope2", { 670, 244, 270, 117 } },
                     { "lfoSet2", { 940, 244, 210, 117 } },
                     { "algorithms", { 0, 361, 225, 117 } },
                     { "spectrumView", { 225, 361, 330, 117 } },
                     { "oscilloscope", { 555, 361, 330, 117 } },
                     { "levelMeter", { 885, 361, 30, 117 } },
                     { "presetControlPanel", { 915, 361, 235, 152 } },
                     { "keyboard", { 0, 478, 915, 117 } },
                     { "effectMixStrip", { 915, 513, 235, 87 } },
                 } },
    { 920, 480, {
                    { "donateLink", { 0, 0, 64, 24 } },
                    { "titleLabel", { 64, 0, 170, 24 } },
                    { "uiSizeBox", { 236, 4, 68, 16 } },
                    { "pitchBendBox", { 308, 4, 68, 16 } },
                    { "tuningBar", { 380, 4, 156, 16 } },
                    { "undoButton", { 540, 4, 52, 16 } },
                    { "redoButton", { 596, 4, 52, 16 } },
                    { "selectColourButton", { 652, 4, 116, 16 } },
                    { "colourPanel", { 772, 4, 146, 16 } },
                    { "oscillator1", { 0, 24, 180, 93 } },
                    { "ampEnvelope1", { 180, 24, 216, 93 } },
                    { "filter1", { 396, 24, 148, 93 } },
                    { "filterEnvelope1", { 544, 24, 216, 93 } },
                    { "lfoSet1", { 760, 24, 160, 93 } },
                    { "oscillatorWaveView", { 1, 118, 178, 75 } },
                    { "ampEnvelopeView", { 181, 118, 214, 75 } },
                    { "filterResponseView", { 397, 118, 146, 75 } },
                    { "filterEnvelopeView", { 545, 118, 214, 75 } },
                    { "lfoWaveView", { 761, 118, 158, 75 } },
                    { "oscillator2", { 0, 194, 180, 93 } },
                    { "lfoSet2", { 760, 194, 160, 93 } },
                    { "algorithms", { 0, 287, 180, 93 } },
                    { "spectrumView", { 180, 287, 264, 93 } },
                    { "oscilloscope", { 444, 287, 264, 93 } },
                    { "levelMeter", { 708, 287, 24, 93 } },
                    { "presetControlPanel", { 732, 287, 188, 120 } },
                    { "keyboard", { 0, 380, 732, 93 } },
                    { "effectMixStrip", { 732, 407, 188, 73 } },
                } },
    { 1000, 522, {
                     { "donateLink", { 0, 0, 69, 26 } },
                     { "titleLabel", { 69, 0, 220, 26 } },
                     { "uiSizeBox", { 291, 4, 74, 18 } },
                     { "pitchBendBox", { 369, 4, 74, 18 } },
                     { "tuningBar", { 447, 4, 169, 18 } },
                     { "undoButton", { 620, 4, 52, 18 } },
                     { "redoButton", { 676, 4, 52, 18 } },
                     { "selectColourButton", { 732, 4, 116, 18 } },
                     { "colourPanel", { 852, 4, 146, 18 } },
                     { "oscillator1", { 0, 26, 195, 101 } },
                     { "ampEnvelope1", { 195, 26, 234, 101 } },
                     { "filter1", { 429, 26, 157, 101 } },
                     { "filterEnvelope1", { 586, 26, 234, 101 } },
                     { "lfoSet1", { 820, 26, 180, 101 } },
                     { "oscillatorWaveView", { 1, 128, 193, 82 } },
                     { "filterResponseView", { 430, 128, 155, 82 } },
                     { "lfoWaveView", { 821, 128, 178, 82 } },
                     { "oscillator2", { 0, 211, 195, 101 } },
                     { "filterEnvelope2", { 586, 211, 234, 101 } },
                     { "algorithms", { 0, 312, 195, 101 } },
                     { "spectrumView", { 195, 312, 286, 101 } },
                     { "oscilloscope", { 481, 312, 286, 101 } },
                     { "levelMeter", { 767, 312, 26, 101 } },
                     { "presetControlPanel", { 793, 312, 207, 131 } },
                     { "keyboard", { 0, 413, 793, 101 } },
                     { "effectMixStrip", { 793, 443, 207, 79 } },
                 } },
};
} // namespace

// Takes one open editor through the listed sizes in turn, so the later layouts are reached by
// resizing an editor that was laid out at another size before, not by opening a new one.
TEST (EditorLayout, BandsRowsAndBottomStripFollowTheWindowSize)
{
    // This has to come before the JUCE initialiser, which leads JUCE to open its own connection to
    // the display.
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    // Declared after the processor and the initialiser, so it is destroyed first: the editor goes
    // while its processor and JUCE's message thread still exist.
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());

    for (const auto& layout : layoutCases)
    {
        // Names the size in each failure below, since the same panel ids come back in every case.
        SCOPED_TRACE (juce::String (layout.width) + " x " + juce::String (layout.height));
        window->setSize (layout.width, layout.height);
        // The scale comes from the width alone: 920 gives 0.8 and 1000 gives about 0.8696. The
        // division is done in double and then narrowed to float.
        EXPECT_FLOAT_EQ (window->getContext().getEditorScale(), (float) (layout.width / 1150.0));

        for (const auto& panel : layout.panels)
            EXPECT_EQ (window.panel (panel.id).getBounds(), panel.bounds) << panel.id;

        // Resizing must also write the size into the processor's state. The lookup does not create
        // the node: were it missing, the tree would be invalid, both properties would read as 0
        // and the checks below would fail.
        const auto stored = harness.processor.getValueTreeState().state.getChildWithName (EditorSettings::mainWindowNode);
        EXPECT_EQ ((int) stored[EditorSettings::width], layout.width);
        EXPECT_EQ ((int) stored[EditorSettings::height], layout.height);
    }
}

// Whatever size a host asks for, the editor stays between 920 x 480 and 1150 x 600 at 23:12.
TEST (EditorLayout, HostResizesStayWithinLimitsAndAspect)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());

    // In order: too large both ways, too small both ways, too tall for its width, too wide for its
    // height, and a size within the limits that is only slightly off the ratio (940 / 490 = 1.918
    // against 1.917).
    const juce::Rectangle<int> requests[] { { 0, 0, 2000, 1200 }, { 0, 0, 300, 100 }, { 0, 0, 1000, 600 }, { 0, 0, 1150, 480 }, { 0, 0, 940, 490 } };
    for (const auto& request : requests)
    {
        SCOPED_TRACE (request.toString());
        // Unlike a plain `setSize`, this goes through the editor's constrainer, which is what
        // applies the limits and the ratio.
        window->setBoundsConstrained (request);
        EXPECT_GE (window->getWidth(), 920);
        EXPECT_LE (window->getWidth(), 1150);
        EXPECT_GE (window->getHeight(), 480);
        EXPECT_LE (window->getHeight(), 600);
        // The tolerance leaves room for whole pixels: 920 x 481 is 0.004 off and passes, 920 x 482
        // is 0.008 off and fails. The cast matters, as an integer division would give 1.
        EXPECT_NEAR (window->getWidth() / (double) window->getHeight(), 23.0 / 12.0, 0.005);
    }
}

// Two instances in one project, their editors at different sizes: each lays out and paints at its
// own scale, whichever was laid out last. The process-wide ratios follow the last one.
TEST (EditorLayout, TwoEditorsAtDifferentSizesKeepTheirOwnScale)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness large, small;
    // The smaller size is in the state before the editor exists, because the "Effect Network"
    // window takes its size from there when it is made; the width of 750 is checked further down.
    auto smallWindowNode = EditorSettings::getOrCreateNode (small.processor.getValueTreeState().state, EditorSettings::effectWindowNode);
    smallWindowNode.setProperty (EditorSettings::width, 750, nullptr);
    smallWindowNode.setProperty (EditorSettings::height, 450, nullptr);

    EditorTestWindow first (large.processor);
    first->setSize (1150, 600);
    // The small editor is laid out after the large one on purpose. The process-wide ratios then
    // belong to the small one when `first` is asked to lay itself out again.
    EditorTestWindow second (small.processor);
    second->setSize (920, 480);
    ASSERT_TRUE (first.isOpen() && second.isOpen());
    EXPECT_FLOAT_EQ (first->getContext().getEditorScale(), 1.0f);
    EXPECT_FLOAT_EQ (second->getContext().getEditorScale(), 0.8f);

    // A panel may lay itself out again at any time (a page coming to the front, a child resized on
    // its own); it does so at its own editor's scale, not at the scale of the editor laid out last.
    struct Case
    {
        EditorTestWindow* window;
        // The width of the filter's cutoff knob in pixels. At scale 0.8 the 32 of the full size
        // becomes 25.6, and the expected value is that with its fraction dropped, 25.
        int knobSize;
        juce::Rectangle<int> syncSwitch;
        float valueFont;
    };
    const Case cases[] { { &first, 32, { 0, 0, 60, 20 }, 10.0f }, { &second, 25, { 0, 0, 48, 16 }, 8.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.window == &first ? "1150 wide" : "920 wide");
        auto& filter = dynamic_cast<FilterGUI&> (c.window->panel ("filter2"));
        // Called directly because setting a component to the size it already has does not make
        // JUCE call `resized()`. In the first pass a knob of 25 instead of 32 would show that the
        // other editor's scale was used.
        filter.resized();
        EXPECT_EQ (filter.getKnob (FilterGUI::cutoffKnob).getWidth(), c.knobSize);

        auto& page = *dynamic_cast<LFOTabbedComponent&> (c.window->panel ("lfoSet2")).getPage (2);
        page.resized();
        // The knob group gets a call of its own: if the page gives it the bounds it already has,
        // the group is not laid out again.
        page.getKnobGroup().resized();
        EXPECT_EQ (page.getSyncButton().getBounds(), c.syncSwitch);
        EXPECT_FLOAT_EQ (page.getKnobGroup().getValueLabel (2).getFont().getHeight(), c.valueFont);
    }

    // Each "Effect Network" window draws its graph at its own size: "Out" sits at (950, 50) of the
    // full-size window and at (712, 37) of the smallest.
    auto& largeGraph = *dynamic_cast<ControlPanel2&> (first.panel ("effectMixStrip")).getEffectWindow();
    auto& smallGraph = *dynamic_cast<ControlPanel2&> (second.panel ("effectMixStrip")).getEffectWindow();
    // The pixel positions below hold only for these two widths, so the test stops here if either
    // differs.
    ASSERT_EQ (largeGraph.getWidth(), 1000);
    ASSERT_EQ (smallGraph.getWidth(), 750);
    EXPECT_FLOAT_EQ (first->getContext().getEffectWindowScale(), 1.0f);
    // This scale follows the effect window's own width, 750 / 1000, and is separate from the same
    // editor's 0.8.
    EXPECT_FLOAT_EQ (second->getContext().getEffectWindowScale(), 0.75f);

    const auto outColour = effectProcessData[EffectNode::out].colour;
    // Accepts a difference of up to 3 in each of red, green and blue and ignores alpha, so slight
    // rounding in the painting does not matter.
    const auto isOut = [&] (juce::Colour c) {
        return std::abs (c.getRed() - outColour.getRed()) < 4 && std::abs (c.getGreen() - outColour.getGreen()) < 4
            && std::abs (c.getBlue() - outColour.getBlue()) < 4;
    };
    // The snapshot paints into an image, so neither window has to be visible. At the default
    // scale, image pixels match the window's own coordinates.
    const auto largeImage = largeGraph.createComponentSnapshot (largeGraph.getLocalBounds());
    const auto smallImage = smallGraph.createComponentSnapshot (smallGraph.getLocalBounds());
    EXPECT_TRUE (isOut (largeImage.getPixelAt (960, 60)));
    // (720, 45) is (960, 60) times 0.75, the same spot of the graph at the smaller scale. A large
    // window painted at the small one's scale would show "Out" here.
    EXPECT_FALSE (isOut (largeImage.getPixelAt (720, 45)));
    EXPECT_TRUE (isOut (smallImage.getPixelAt (720, 45)));
}

// A caption is read, not guessed: at every window size every text label of the editor can be read
// whole (tests/helpers/LabelInk.h). At the smallest size the LFO pages' captions once ran into
// each other and were cut by the panel's lower edge.
TEST (EditorLayout, EveryLabelShowsItsWholeTextAtEveryWindowSize)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());

    for (const auto width : { 920, 1035, 1150 })
    {
        // Multiplying first keeps the integer arithmetic exact: 1035 * 12 / 23 = 540, while 12 /
        // 23 on its own would be 0. The heights for 920 and 1150 are 480 and 600.
        window->setSize (width, width * 12 / 23);
        for (int tab = 0; tab < 4; ++tab)
        {
            // Each LFO page in turn: the pages behind the front tab are seen when chosen.
            for (const auto* id : { "lfoSet1", "lfoSet2" })
                dynamic_cast<juce::TabbedComponent&> (window.panel (id)).setCurrentTabIndex (tab);
            // Guards against an empty pass: if the search found few or no labels, the readability
            // check below would have next to nothing to fail on.
            ASSERT_GT (LabelInk::visibleLabelsIn (window.get()).size(), 50u);
            LabelInk::expectEveryLabelReadable (window.get(), juce::String (width) + " wide, LFO tab " + juce::String (tab));
        }
    }
}
