// Labels: gui
// Two instances of the plug-in in one process, as a host runs them on two tracks: each editor and
// its "Effect Network" window show that instance's colours at that instance's size, and each
// instance saves its own.

#include "editor/panels/ControlPanel2.h"
#include "core/EditorSettings.h"
#include "editor/windows/MainWindow.h"
#include "editor/windows/UiSize.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/HostFrame.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/ScopedConfigFolder.h"
#include "helpers/XScreen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GuiDriver;

namespace
{
struct Instance
{
    const char* name;
    juce::Colour colour;
    double tintLevel; // as stored: 1.0 and above is the white tint
    juce::Point<int> layoutSize; // the editor's own size
    int uiSize; // percent
    juce::Point<int> screenPlace; // where its host window sits, apart from the other one
};

XScreen::Area screenAreaOf (const juce::Component& window)
{
    const auto* peer = window.getPeer();
    return peer != nullptr ? XScreen::windowArea ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle()) : XScreen::Area {};
}

// `area` of `component` as the X server has it on the screen: through the component's window and
// whatever zoom lies between them.
XScreen::Area screenAreaOf (const juce::Component& component, juce::Rectangle<int> area)
{
    auto* window = component.getTopLevelComponent();
    const auto inWindow = window->getLocalArea (&component, area.toFloat());
    const auto zoom = window->getDesktopScaleFactor();
    const auto onScreen = (inWindow * zoom).getSmallestIntegerContainer();
    const auto origin = screenAreaOf (*window);
    return { origin.x + onScreen.getX(), origin.y + onScreen.getY(), onScreen.getWidth(), onScreen.getHeight() };
}

// How many screen pixels of `area` have `colour`, give or take a little rounding.
int pixelsOnScreen (const XScreen::Area& area, juce::Colour colour)
{
    int count = 0;
    for (const auto pixel : XScreen::grab (area))
    {
        const auto r = (int) ((pixel >> 16) & 0xFF), g = (int) ((pixel >> 8) & 0xFF), b = (int) (pixel & 0xFF);
        if (std::abs (r - colour.getRed()) <= 3 && std::abs (g - colour.getGreen()) <= 3 && std::abs (b - colour.getBlue()) <= 3)
            ++count;
    }
    return count;
}

::testing::AssertionResult hasSize (const XScreen::Area& area, juce::Point<int> layout, int percent)
{
    const auto wanted = layout.toFloat() * ((float) percent / 100.0f);
    if (std::abs ((float) area.width - wanted.x) <= 1.0f && std::abs ((float) area.height - wanted.y) <= 1.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the X window is " << area.width << " x " << area.height << ", wanted "
                                         << wanted.x << " x " << wanted.y;
}

struct Saved
{
    juce::Colour colour;
    double tintLevel;
    juce::Point<int> size;
    int uiSize;
};

Saved savedState (QuorlSynthAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return {};
    const auto* colours = xml->getChildByName (EditorSettings::effectWindowNode);
    const auto* size = xml->getChildByName (EditorSettings::mainWindowNode);
    const auto* ui = xml->getChildByName (UiSize::node);
    if (colours == nullptr || size == nullptr || ui == nullptr)
        return {};
    return { juce::Colour ((juce::uint8) colours->getIntAttribute ("colourMainR"), (juce::uint8) colours->getIntAttribute ("colourMainG"),
                           (juce::uint8) colours->getIntAttribute ("colourMainB")),
             colours->getDoubleAttribute (EditorSettings::tintLevel.toString()),
             { size->getIntAttribute ("width"), size->getIntAttribute ("height") },
             ui->getIntAttribute (UiSize::percentKey.toString()) };
}
} // namespace

TEST (EditorInstances, TwoEditorsOpenAtOnceEachPaintAndSaveTheirOwnColoursAndSize)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ScopedConfigFolder config;

    // Both fit the 1280 x 1024 screen of the GUI tests, one above the other.
    const Instance instances[] {
        { "blue at 920 x 480, UI 75 %", juce::Colour (20, 60, 160), 1.0, { 920, 480 }, 75, { 0, 0 } },
        { "amber at 1150 x 600, UI 100 %", juce::Colour (170, 90, 10), 0.0, { 1150, 600 }, 100, { 0, 400 } },
    };
    ProcessorHarness harnesses[2];
    for (size_t i = 0; i < 2; ++i)
    {
        auto& state = harnesses[i].processor.getValueTreeState().state;
        EditorSettings::writeColours (state, instances[i].colour, juce::Colour::greyLevel ((float) instances[i].tintLevel).withAlpha ((juce::uint8) 0x33));
        EditorSettings::writeMainWindowSize (state, instances[i].layoutSize.x, instances[i].layoutSize.y);
        UiSize::writeInstance (state, instances[i].uiSize);
    }

    HostFrame first (harnesses[0].processor);
    HostFrame second (harnesses[1].processor);
    HostFrame* frames[] { &first, &second };
    ASSERT_TRUE (first.operator->() != nullptr && second.operator->() != nullptr);
    for (size_t i = 0; i < 2; ++i)
        frames[i]->setTopLeftPosition (instances[i].screenPlace);
    pump (200);

    // What each editor shows on the screen: its panels in its own colour, none in the other's.
    const auto expectShowsOwnColours = [&] (size_t i, juce::Colour own, juce::Colour other) {
        SCOPED_TRACE (instances[i].name);
        auto& editor = frames[i]->get();
        EXPECT_TRUE (hasSize (screenAreaOf (*frames[i]), instances[i].layoutSize, instances[i].uiSize));
        auto* panel = editor.findChildWithID ("oscillator1");
        ASSERT_NE (panel, nullptr);
        const auto panelOnScreen = screenAreaOf (*panel, panel->getLocalBounds());
        EXPECT_GT (pixelsOnScreen (panelOnScreen, own), 200);
        EXPECT_EQ (pixelsOnScreen (panelOnScreen, other), 0);
    };
    expectShowsOwnColours (0, instances[0].colour, instances[1].colour);
    expectShowsOwnColours (1, instances[1].colour, instances[0].colour);

    // Each "Effect Network" window in turn (they open at the same place): its effect page in its
    // own editor's colour, at its own UI size. The editors step aside meanwhile: without a window
    // manager nothing keeps a window on top of those mapped after it was made.
    for (auto* frame : frames)
        frame->setVisible (false);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (instances[i].name);
        auto* strip = dynamic_cast<ControlPanel2*> (frames[i]->get().findChildWithID ("effectMixStrip"));
        ASSERT_NE (strip, nullptr);
        auto* window = strip->getEffectWindow();
        ASSERT_NE (window, nullptr);
        window->setVisible (true);
        pump (200);
        EXPECT_TRUE (hasSize (screenAreaOf (*window), { window->getWidth(), window->getHeight() }, instances[i].uiSize));
        auto& page = window->getEffectPanel();
        const auto pageOnScreen = screenAreaOf (page, page.getLocalBounds());
        EXPECT_GT (pixelsOnScreen (pageOnScreen, instances[i].colour), 200);
        EXPECT_EQ (pixelsOnScreen (pageOnScreen, instances[1 - i].colour), 0);
        window->setVisible (false);
        pump (50);
    }
    for (auto* frame : frames)
        frame->setVisible (true);

    // Each instance saves its own colours, tint and size, also when the processor is asked to store
    // "the editor's colours" while both editors are open.
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (instances[i].name);
        harnesses[i].processor.setAllEColorValue();
        const auto saved = savedState (harnesses[i].processor);
        EXPECT_EQ (saved.colour, instances[i].colour);
        EXPECT_EQ (saved.tintLevel, instances[i].tintLevel);
        EXPECT_EQ (saved.size, instances[i].layoutSize);
        EXPECT_EQ (saved.uiSize, instances[i].uiSize);
    }

    // The player recolours the second editor with its selector and sweeps the first one's tint
    // to black: each change stays with its own instance.
    const juce::Colour green (30, 150, 60);
    auto& secondEditor = second.get();
    click (*secondEditor.findChildWithID ("selectColourButton"));
    juce::ColourSelector* selector = nullptr;
    pumpUntil ([&] {
        for (auto* box : desktopWindows<juce::CallOutBox>())
            if ((selector = findFirst<juce::ColourSelector> (*box)) != nullptr)
                return true;
        return false;
    });
    ASSERT_NE (selector, nullptr) << "clicking \"Select Colour\" shows the colour selector";
    selector->setCurrentColour (green);
    ASSERT_TRUE (pumpUntil ([&] { return savedState (harnesses[1].processor).colour == green; }));
    for (auto* box : desktopWindows<juce::CallOutBox>())
        box->dismiss();
    ASSERT_TRUE (pumpUntil ([] { return desktopWindows<juce::CallOutBox>().empty(); })) << "a call-out box blocks other clicks";

    auto* tintStrip = first->findChildWithID ("colourPanel");
    ASSERT_NE (tintStrip, nullptr);
    const auto y = tintStrip->getHeight() / 2;
    GuiDriver::mouse (*tintStrip, { 10, y }, juce::ModifierKeys::leftButtonModifier);
    GuiDriver::mouse (*tintStrip, { -20, y }, juce::ModifierKeys::leftButtonModifier);
    GuiDriver::release (*tintStrip, { -20, y });
    pump (200);

    EXPECT_EQ (savedState (harnesses[0].processor).colour, instances[0].colour);
    EXPECT_EQ (savedState (harnesses[0].processor).tintLevel, 0.0);
    EXPECT_EQ (savedState (harnesses[1].processor).colour, green);
    EXPECT_EQ (savedState (harnesses[1].processor).tintLevel, instances[1].tintLevel);
    expectShowsOwnColours (0, instances[0].colour, green);
    expectShowsOwnColours (1, green, instances[0].colour);
}
