// Labels: gui threaded
#include "editor/panels/ControlPanel2.h"
#include "core/EditorSettings.h"
#include "editor/windows/MainWindow.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Both tints have alpha 0x33, that is 51 of 255 or one fifth. They are the only two tints these
// tests expect from a newly opened editor; levels in between are seen only while the editor stays
// open.
const juce::Colour whiteTint { 0x33FFFFFF };
const juce::Colour blackTint { 0x33000000 };

// Looks the node up without creating it, so a test can check that it is absent. A missing node
// comes back as an invalid tree, and a found one shares its data with the processor's state.
juce::ValueTree node (QuorlSynthAudioProcessor& processor, const juce::Identifier& type)
{
    return processor.getValueTreeState().state.getChildWithName (type);
}

// Asks the context anew on each call, so a condition polled by `pumpUntil` sees a theme that
// changed in the meantime.
const EditorTheme& themeOf (EditorTestWindow& window) { return window->getContext().getTheme(); }

// Goes through the top-level components on the desktop, because a call-out box is not a child of
// the editor here. The result is null both when no box is open and when a box holds no selector,
// which lets the tests wait for it to appear as well as to vanish.
juce::ColourSelector* findOpenColourSelector()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
            for (auto* child : box->getChildren())
                if (auto* selector = dynamic_cast<juce::ColourSelector*> (child))
                    return selector;
    return nullptr;
}

// The order of the members matters: they are built from top to bottom and destroyed in reverse, so
// the display is prepared before JUCE starts and the processor is gone before JUCE shuts down.
// Each test gets a new fixture and with it a processor of its own.
struct GuiTest : public ::testing::Test
{
    // The result is only stored during construction and asserted here, since a fatal failure in
    // `SetUp` keeps the test body from running.
    void SetUp() override { ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)"; }

    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    QuorlSynthAudioProcessor& processor = harness.processor;
};
} // namespace

using EditorSettingsTest = GuiTest;

TEST_F (EditorSettingsTest, AFreshProjectOpensAtFullSizeWithTheDefaultColours)
{
    // Both nodes must be absent first; otherwise the checks at the end would not show that opening
    // the editor creates them.
    ASSERT_FALSE (node (processor, EditorSettings::mainWindowNode).isValid());
    ASSERT_FALSE (node (processor, EditorSettings::effectWindowNode).isValid());
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());

    EXPECT_EQ (window->getWidth(), 1150);
    EXPECT_EQ (window->getHeight(), 600);
    EXPECT_EQ (themeOf (window).mycolour, juce::Colour (0xFF0A0A0A));
    EXPECT_EQ (themeOf (window).mycolourdark, juce::Colour (0xFF0A0A0A));
    EXPECT_EQ (themeOf (window).myFromDrawBackgroundColour, whiteTint);
    EXPECT_TRUE (node (processor, EditorSettings::mainWindowNode).isValid());
    EXPECT_TRUE (node (processor, EditorSettings::effectWindowNode).isValid());
}

// A damaged project (hand-edited, truncated, written by something else) still opens the editor at
// a legal size with legal colours.
TEST_F (EditorSettingsTest, DamagedSettingsOpenAtTheNearestLegalSizeAndALegalColour)
{
    struct Case
    {
        // Kept as `juce::var` so that each case stores its value in its own type: text, integer,
        // floating point or no value at all.
        juce::var width, height, red, green, tint;
        int expectedWidth, expectedHeight;
        juce::uint8 expectedRed, expectedGreen;
        juce::Colour expectedTint;
    };

    // Sizes outside the limits go to the nearest one, and text that is no finite number gives the
    // default. Where the shape is wrong the width decides: 1150 x 480 becomes 1150 x 600, and -3 x
    // 700 becomes 920 x 480. Colours out of range wrap at 256, so 300 gives 44 and -1 gives 255,
    // while "7.9" is cut to 7 and 1.0e30 falls back to 10. A tint below 1 turns black; from 1 up,
    // or unreadable, it is white.
    const Case cases[] {
        { "abc", "", "x", juce::var(), "abc", 1150, 600, 10, 10, whiteTint },
        { 0, 0, 300, -1, 0.5, 920, 480, 44, 255, blackTint },
        { 5000, 5000, 255, 256, 1.0, 1150, 600, 255, 0, whiteTint },
        { -3, 700, "12", "7.9", "-1e308", 920, 480, 12, 7, blackTint },
        { "1e300", "nan", 1.0e30, "inf", "inf", 1150, 600, 10, 10, whiteTint },
        { "1000", "522", "0x20", " 33 ", "2", 1000, 522, 10, 33, whiteTint },
        { 1150, 480, juce::var(), juce::var(), juce::var(), 1150, 600, 10, 10, whiteTint },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width.toString() + " x " + c.height.toString() + ", red " + c.red.toString()
                      + ", green " + c.green.toString() + ", tint " + c.tint.toString());

        auto& state = processor.getValueTreeState().state;
        // The cases share one processor, so the nodes the previous editor left are removed first.
        // In the first pass there are none, and removing an invalid child does nothing.
        state.removeChild (state.getChildWithName (EditorSettings::mainWindowNode), nullptr);
        state.removeChild (state.getChildWithName (EditorSettings::effectWindowNode), nullptr);
        // `size` is a handle to the node in the state, not a copy. That is how the checks at the
        // end of the loop see what the editor wrote there.
        auto size = EditorSettings::getOrCreateNode (state, EditorSettings::mainWindowNode);
        auto colours = EditorSettings::getOrCreateNode (state, EditorSettings::effectWindowNode);
        size.setProperty (EditorSettings::width, c.width, nullptr);
        size.setProperty (EditorSettings::height, c.height, nullptr);
        colours.setProperty (EditorSettings::colourMainR, c.red, nullptr);
        colours.setProperty (EditorSettings::colourMainG, c.green, nullptr);
        colours.setProperty (EditorSettings::tintLevel, c.tint, nullptr);

        EditorTestWindow window (processor);
        ASSERT_TRUE (window.isOpen());
        EXPECT_EQ (window->getWidth(), c.expectedWidth);
        EXPECT_EQ (window->getHeight(), c.expectedHeight);
        // No case stores a blue value, so blue is always the default, 10.
        EXPECT_EQ (themeOf (window).mycolour, juce::Colour (c.expectedRed, c.expectedGreen, (juce::uint8) 10));
        EXPECT_EQ (themeOf (window).myFromDrawBackgroundColour, c.expectedTint);

        // The repaired size is what the project keeps from now on.
        EXPECT_EQ (size[EditorSettings::width].toString(), juce::String (c.expectedWidth));
        // Compared as text, which shows the stored value itself: a leftover such as "nan" or 700
        // would fail even though the editor opened at the right size.
        EXPECT_EQ (size[EditorSettings::height].toString(), juce::String (c.expectedHeight));
    }
}

TEST_F (EditorSettingsTest, AResizeAndAColourChoiceSurviveClosingAndReopening)
{
    // The alpha of 0x80 is deliberate: it shows which part of the colour is kept only while the
    // editor is open.
    const juce::Colour chosen { (juce::uint8) 0x60, (juce::uint8) 0x30, (juce::uint8) 0x90, (juce::uint8) 0x80 };
    {
        EditorTestWindow window (processor);
        ASSERT_TRUE (window.isOpen());
        window->setBoundsConstrained ({ 0, 0, 920, 480 });
        ASSERT_EQ (window->getWidth(), 920);

        auto& button = window.panel ("selectColourButton");
        window.click (button, button.getLocalBounds().getCentre());
        // The call-out box opens from the message loop; a loaded machine may take a while.
        GuiDriver::pumpUntil ([] { return findOpenColourSelector() != nullptr; });
        // Looked up again because the wait above may also end by timing out; the assertion then
        // reports the missing selector.
        auto* selector = findOpenColourSelector();
        ASSERT_NE (selector, nullptr) << "clicking \"Select Colour\" shows the colour selector";
        EXPECT_EQ (selector->getWidth(), 300);
        EXPECT_EQ (selector->getHeight(), 400);

        selector->setCurrentColour (chosen);
        GuiDriver::pumpUntil ([&] { return themeOf (window).mycolour == chosen; }); // the selector reports asynchronously
        EXPECT_EQ (themeOf (window).mycolour, chosen) << "the chosen alpha stays while the editor is open";
        EXPECT_EQ (themeOf (window).mycolourdark, chosen);
    }
    GuiDriver::pumpUntil ([] { return findOpenColourSelector() == nullptr; }); // lets the call-out box go
    EXPECT_EQ (findOpenColourSelector(), nullptr) << "the selector closes with the editor";

    // A second editor on the same processor. The first one is gone, so what it shows now can only
    // have come through the processor.
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    EXPECT_EQ (window->getWidth(), 920);
    EXPECT_EQ (window->getHeight(), 480);
    EXPECT_EQ (themeOf (window).mycolour, chosen.withAlpha ((juce::uint8) 0xFF)) << "only red, green and blue are kept";
}

TEST_F (EditorSettingsTest, TheTintStripSetsTheTintAndOnlyFullWhiteComesBackWhite)
{
    // Pixels along the 146-pixel strip of the full-size editor; a drag may leave it on either side.
    struct Case
    {
        int pressX, dragX;
        juce::uint8 level;
        juce::Colour reopened;
    };
    // The level is the last position / 146 * 255, limited to 0..255 and rounded: 145 gives 253.2
    // and so 253, 200 gives 255 and -20 gives 0. Where the press began does not matter. On
    // reopening even 253 comes back black.
    const Case cases[] {
        { 73, 73, 128, blackTint }, // 127.5 rounds to even
        { 30, 200, 255, whiteTint },
        { 120, -20, 0, blackTint },
        { 0, 145, 253, blackTint },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pressX) + " -> " + juce::String (c.dragX));
        {
            EditorTestWindow window (processor);
            ASSERT_TRUE (window.isOpen());
            auto& strip = window.panel ("colourPanel");
            // The expected levels are worked out for exactly this width.
            ASSERT_EQ (strip.getWidth(), 146);
            const auto y = strip.getHeight() / 2;
            window.press (strip, { c.pressX, y });
            window.drag (strip, { c.dragX, y });
            window.release (strip, { c.dragX, y });
            EXPECT_EQ (themeOf (window).myFromDrawBackgroundColour, juce::Colour (c.level, c.level, c.level, (juce::uint8) 0x33));
        }
        // The first editor has closed at the end of the block above, so this one shows the tint as
        // the project kept it.
        EditorTestWindow window (processor);
        EXPECT_EQ (themeOf (window).myFromDrawBackgroundColour, c.reopened);
    }
}

TEST_F (EditorSettingsTest, DonateGoesToTheFixedAddressAndBlinksYellowBriefly)
{
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    auto* link = dynamic_cast<juce::HyperlinkButton*> (&window.panel ("donateLink"));
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->getButtonText(), "Donate");
    EXPECT_EQ (link->getURL().toString (true), "https://quorlsynth.example.org/donate");

    const auto normal = window->findColour (juce::HyperlinkButton::textColourId);
    // Each entry is the state after one timer callback: the link's colour and the interval then
    // set. The first callback leaves the colour alone; after that, 50 ms of yellow alternate with
    // 90 s of the normal colour.
    const struct
    {
        juce::Colour colour;
        int nextMs;
    } ticks[] {
        { normal, 90000 },
        { juce::Colours::yellow, 50 },
        { normal, 90000 },
        { juce::Colours::yellow, 50 },
    };
    EXPECT_EQ (window->getTimerInterval(), 5000);
    for (const auto& tick : ticks)
    {
        // Called by hand, so the test steps through the intervals without waiting for them.
        window->timerCallback();
        EXPECT_EQ (link->findColour (juce::HyperlinkButton::textColourId), tick.colour);
        EXPECT_EQ (window->getTimerInterval(), tick.nextMs);
    }
}

// Hosts save and restore the state on threads of their own while the user resizes the windows and
// picks colours. A save must hold each setting whole (never the width of one size with the height
// of another, never a colour mixed from two), and nothing may crash.
TEST_F (EditorSettingsTest, ResizingAndRecolouringWhileTheHostSavesAndRestoresKeepsEachSettingWhole)
{
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    auto* strip = dynamic_cast<ControlPanel2*> (&window.panel ("effectMixStrip"));
    ASSERT_NE (strip, nullptr);
    auto* effectWindow = strip->getEffectWindow();
    ASSERT_NE (effectWindow, nullptr);

    // The two sizes differ in both width and height, as do those of the effect window, so a
    // mixture such as 1150 x 480 matches neither and counts as torn.
    const juce::Point<int> editorSizes[] { { 1150, 600 }, { 920, 480 } };
    const juce::Point<int> effectWindowSizes[] { { 1000, 600 }, { 800, 480 } };

    // The editor writes grey colours only and the sizes above; anything else in a save is torn.
    const auto isWhole = [&] (const juce::XmlElement& root) {
        const auto isOneOf = [] (const juce::XmlElement* node, const juce::Point<int> (&sizes)[2]) {
            if (node == nullptr)
                return true;
            const juce::Point<int> size { node->getIntAttribute ("width", -1), node->getIntAttribute ("height", -1) };
            // A node with neither attribute reads as (-1, -1) and is accepted, since no size has
            // been stored yet. With only one of them present, as in (1150, -1), the save is torn.
            return size == juce::Point<int> (-1, -1) || size == sizes[0] || size == sizes[1];
        };
        // This node holds the colours and also the effect window's size, which is why it is passed
        // to `isOneOf` below as well.
        const auto* colours = root.getChildByName (EditorSettings::effectWindowNode);
        const auto grey = colours == nullptr
            || (colours->getIntAttribute ("colourMainR") == colours->getIntAttribute ("colourMainG")
                && colours->getIntAttribute ("colourMainG") == colours->getIntAttribute ("colourMainB"));
        return grey && isOneOf (root.getChildByName (EditorSettings::mainWindowNode), editorSizes)
            && isOneOf (colours, effectWindowSizes);
    };

    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, torn { 0 };
    // The thread only counts, and the result is checked after the join. Until then this test must
    // not use an ASSERT that returns early: destroying a `std::thread` that is still joinable ends
    // the process.
    std::thread host ([&] {
        juce::MemoryBlock block;
        while (! stop.load())
        {
            processor.getStateInformation (block);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            if (xml == nullptr || ! isWhole (*xml))
                ++torn;
            // Restores the block it has just saved, so the state may be set back to slightly older
            // values while the loop below is writing new ones.
            processor.setStateInformation (block.getData(), (int) block.getSize());
            ++saves;
        }
    });

    // As many rounds of both as it takes, however slow the build: a hang is ctest's to catch.
    for (int writes = 0; saves.load() < 300 || writes < 3000; ++writes)
    {
        // Every 20 writes both windows switch to their other size: write 0 gives 1150 x 600 and
        // 1000 x 600, write 20 gives 920 x 480 and 800 x 480.
        if (writes % 20 == 0)
        {
            const auto size = editorSizes[(writes / 20) % 2];
            window->setSize (size.x, size.y);
            const auto other = effectWindowSizes[(writes / 20) % 2];
            effectWindow->setSize (other.x, other.y);
        }
        // Runs through 0 to 255 and starts again, so write 300 has level 44. Equal channels make a
        // colour mixed from two writes show up as not grey.
        const auto level = (juce::uint8) (writes % 256);
        window->getContext().getTheme().mycolour = juce::Colour (level, level, level);
        processor.setAllEColorValue();
    }

    stop = true;
    // Once the thread has ended, nothing else saves or restores, and the checks below see only
    // this thread's writes.
    host.join();
    EXPECT_EQ (torn.load(), 0) << "of " << saves.load() << " saves";

    // The editor's writes land in the tree the last restore left.
    window->setSize (1150, 600);
    // The step through 1150 x 600 just before makes this a real change of size. Had the loop left
    // the editor at 920 x 480, setting that size again would do nothing.
    window->setSize (920, 480);
    window->getContext().getTheme().mycolour = juce::Colour ((juce::uint8) 77, (juce::uint8) 77, (juce::uint8) 77);
    processor.setAllEColorValue();
    juce::MemoryBlock last;
    processor.getStateInformation (last);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (last.getData(), (int) last.getSize());
    ASSERT_NE (xml, nullptr);
    const auto* size = xml->getChildByName (EditorSettings::mainWindowNode);
    const auto* colours = xml->getChildByName (EditorSettings::effectWindowNode);
    ASSERT_TRUE (size != nullptr && colours != nullptr);
    EXPECT_EQ (size->getIntAttribute ("width"), 920);
    EXPECT_EQ (colours->getIntAttribute ("colourMainR"), 77);
}
