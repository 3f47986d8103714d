// Labels: gui
// The "Effect Network" window and the editor on a desktop with a window manager, which frames
// windows and holds each one to the size limits it announces: whatever UI sizes the player picks,
// in whatever order, every window shows at the size picked, with its content filling it.

#include "editor/EditorContext.h"
#include "editor/panels/ControlPanel2.h"
#include "editor/panels/UiSizeBox.h"
#include "core/EditorSettings.h"
#include "editor/windows/MainWindow.h"
#include "editor/windows/UiSize.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/HostFrame.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/RealXInput.h"
#include "helpers/ScopedConfigFolder.h"
#include "helpers/ScopedWindowManager.h"
#include "helpers/XScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Layouts small enough that every UI size up to 150 % fits the 1280 x 1024 test screen: a window
// manager moves and shrinks a window that would not fit, which would hide the fault looked for.
constexpr int effectLayoutWidth = MainWindow::minimumWidth, effectLayoutHeight = MainWindow::minimumHeight;
constexpr int editorLayoutWidth = EditorSettings::minimumWidth, editorLayoutHeight = EditorSettings::minimumHeight;

XScreen::Area screenAreaOf (const juce::Component& window)
{
    const auto* peer = window.getPeer();
    return peer != nullptr ? XScreen::windowArea ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle()) : XScreen::Area {};
}

juce::Point<int> sizeOf (const XScreen::Area& area) { return { area.width, area.height }; }

juce::Point<int> drawnAt (juce::Point<int> layout, int percent)
{
    return (layout.toDouble() * (percent / 100.0)).toInt();
}

bool isNear (juce::Point<int> a, juce::Point<int> b) { return std::abs (a.x - b.x) <= 1 && std::abs (a.y - b.y) <= 1; }

juce::String describe (juce::Point<int> size) { return juce::String (size.x) + " x " + juce::String (size.y); }

// The player opens the box with the mouse and clicks the size in its list.
bool chooseWithMouse (UiSizeBox& box, int percent)
{
    RealXInput::click (box.getBox());
    juce::Component* menu = nullptr;
    GuiDriver::pumpUntil ([&] {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c->isShowing() && c->getNumChildComponents() > (int) UiSize::choices.size()
                && dynamic_cast<juce::ResizableWindow*> (c) == nullptr
                && c->getTopLevelComponent() != box.getTopLevelComponent())
                menu = c;
        return menu != nullptr;
    });
    if (menu == nullptr)
        return false;

    // The list's rows top to bottom: its heading, then one row per size.
    std::vector<juce::Component*> rows;
    for (auto* row : menu->getChildren())
        if (row->isVisible() && row->getHeight() > 0)
            rows.push_back (row);
    std::sort (rows.begin(), rows.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
    const auto index = (size_t) (std::find (UiSize::choices.begin(), UiSize::choices.end(), percent) - UiSize::choices.begin());
    if (rows.size() != UiSize::choices.size() + 1)
        return false;
    // A menu takes no click in its first moments, so that the click that opened it selects nothing.
    GuiDriver::pump (300);
    RealXInput::click (*rows[index + 1]);
    GuiDriver::pump (100);
    return true;
}

::testing::AssertionResult showsAt (const juce::Component& window, const juce::Component& content, juce::Point<int> layout, int percent)
{
    const auto wanted = drawnAt (layout, percent);
    // The window manager answers in its own time; a squeeze comes a moment after the window grew.
    GuiDriver::pumpUntil ([&] { return isNear (sizeOf (screenAreaOf (window)), wanted); }, 3000);
    GuiDriver::pump (300);
    const auto area = sizeOf (screenAreaOf (window));
    if (! isNear (area, wanted))
        return ::testing::AssertionFailure() << "the X window is " << describe (area) << ", not " << describe (wanted);

    // The content, drawn at the UI size, fills the X window exactly: nothing cut off, no empty band.
    const auto zoom = window.getDesktopScaleFactor();
    const auto contentEnd = (window.getLocalArea (&content, content.getLocalBounds().toFloat()).getBottomRight() * zoom).roundToInt();
    if (! isNear (contentEnd, area))
        return ::testing::AssertionFailure() << "the content ends at " << describe (contentEnd) << " in an X window of " << describe (area);
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (UiSizeUnderWindowManager, EveryWindowShowsAtEveryUiSizeChosenInAnyOrder)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    ScopedWindowManager windowManager;
    ASSERT_TRUE (windowManager.isRunning()) << "openbox is needed (scripts/setup installs it)";
    ASSERT_TRUE (RealXInput::isAvailable());
    juce::ScopedJuceInitialiser_GUI gui;
    ScopedConfigFolder config;

    struct Case
    {
        std::vector<int> sizes; // the first is the saved default the editor opens at
        bool openedAfterLastChoice; // else it is open while the size changes
    };
    const Case cases[] {
        { { 100, 150 }, false },
        { { 100, 150 }, true },
        { { 150, 100 }, false },
        { { 100, 75, 125 }, true },
        { { 125, 150, 75, 100 }, false },
        { { 75, 150, 100, 125 }, true },
    };

    for (const auto& c : cases)
    {
        juce::String order;
        for (const auto percent : c.sizes)
            order << percent << " ";
        SCOPED_TRACE (order + (c.openedAfterLastChoice ? "(opened after the last choice)" : "(open throughout)"));

        ASSERT_TRUE (UiSize::writeDefault (c.sizes.front()));
        ProcessorHarness harness;
        auto& state = harness.processor.getValueTreeState().state;
        EditorSettings::writeMainWindowSize (state, editorLayoutWidth, editorLayoutHeight);
        auto effectNode = EditorSettings::getOrCreateNode (state, EditorSettings::effectWindowNode);
        effectNode.setProperty (EditorSettings::width, effectLayoutWidth, nullptr);
        effectNode.setProperty (EditorSettings::height, effectLayoutHeight, nullptr);

        HostFrame host (harness.processor);
        ASSERT_NE (host.operator->(), nullptr);
        auto& editor = host.get();
        ASSERT_EQ (editor.getUiSize(), c.sizes.front());
        auto* sizeBox = dynamic_cast<UiSizeBox*> (editor.findChildWithID ("uiSizeBox"));
        auto* strip = dynamic_cast<ControlPanel2*> (editor.findChildWithID ("effectMixStrip"));
        ASSERT_TRUE (sizeBox != nullptr && strip != nullptr);
        auto* routing = GuiDriver::findTextButton (*strip, "EffectsRouting");
        ASSERT_NE (routing, nullptr);
        auto* window = strip->getEffectWindow();
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (GuiDriver::pumpUntil ([&] { return RealXInput::isOnScreen (host); }));

        // Each order twice: the second time the window manager knows the window's frame from the start.
        for (int round = 0; round < 2; ++round)
        {
            for (size_t step = 0; step < c.sizes.size(); ++step)
            {
                const auto percent = c.sizes[round == 0 ? step : c.sizes.size() - 1 - step];
                SCOPED_TRACE ("round " + juce::String (round + 1) + ", UI " + juce::String (percent) + " %");
                if (round > 0 || step > 0)
                {
                    // The window, always on top, may cover the box: out of the way for the choice.
                    if (window->isVisible() && c.openedAfterLastChoice)
                        window->setVisible (false);
                    ASSERT_TRUE (chooseWithMouse (*sizeBox, percent));
                    ASSERT_EQ (editor.getUiSize(), percent);
                }
                const auto isLast = step + 1 == c.sizes.size();
                if (c.openedAfterLastChoice && ! isLast)
                    continue;
                if (! window->isVisible())
                {
                    RealXInput::click (*routing);
                    ASSERT_TRUE (GuiDriver::pumpUntil ([&] { return RealXInput::isOnScreen (*window); }));
                }

                // JUCE rounds the native size to whole pixels and back, which may move the layout
                // by a pixel (as a stored size may be); the window manager must not move it more.
                const juce::Point<int> layout { window->getWidth(), window->getHeight() };
                EXPECT_TRUE (isNear (layout, { effectLayoutWidth, effectLayoutHeight }))
                    << "the Effect Network window's layout is " << describe (layout) << ", not its stored size";
                EXPECT_TRUE (showsAt (host, editor, { editor.getWidth(), editor.getHeight() }, percent)) << "the editor";
                EXPECT_TRUE (showsAt (*window, window->getEffectPanel(), layout, percent)) << "the Effect Network window";
            }
        }
    }
}
