#pragma once

#include "editor/EditorContext.h"
#include "editor/windows/MainWindow.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

// An "Effect Network" window for a processor, shown in a real desktop window, with mouse gestures
// delivered through the window's peer as the platform layer delivers them.
class NetworkWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        harness = std::make_unique<ProcessorHarness> (48000.0, 256);
        context = std::make_unique<EditorContext> (harness->processor);
        openWindow();
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        window.reset();
        GuiDriver::pump (20);
        context.reset();
        harness.reset();
        gui.reset();
    }

    void openWindow()
    {
        window = std::make_unique<MainWindow> (*context);
        window->setVisible (true);
        // Focused like a window the user just clicked: an open popup menu closes itself as soon
        // as no window of the process has the keyboard focus.
        window->toFront (true);
        window->grabKeyboardFocus();
        for (int wait = 0; wait < 50 && juce::Component::getCurrentlyFocusedComponent() == nullptr; ++wait)
            GuiDriver::pump (10);
        GuiDriver::pump (30);
    }

    QuorlSynthAudioProcessor& processor() { return harness->processor; }
    float raw (const juce::String& id) { return harness->raw (id); }
    float normalised (const juce::String& id) { return processor().getValueTreeState().getParameter (id)->getValue(); }
    bool connected (int from, int to) { return raw (RoutingParameters::switchId (from, to)) == 1.0f; }

    // Mouse events at a point of `target` (its own coordinates).
    static void send (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys)
    {
        GuiDriver::mouse (target, at, keys);
    }

    void move (juce::Point<int> at) { send (*window, at, {}); }
    void press (juce::Point<int> at, bool right = false) { press (*window, at, right); }
    void press (const juce::Component& target, juce::Point<int> at, bool right = false)
    {
        send (target, at, juce::ModifierKeys (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier));
    }
    void drag (juce::Point<int> to, bool right = false)
    {
        send (*window, to, juce::ModifierKeys (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier));
    }
    void release (juce::Point<int> at) { release (*window, at); }
    void release (const juce::Component& target, juce::Point<int> at) { GuiDriver::release (target, at); }

    // A whole left-button drag in a few steps, as a hand makes it.
    void dragFromTo (juce::Point<int> from, juce::Point<int> to)
    {
        press (from);
        for (int step = 1; step <= 4; ++step)
            drag (from + (to - from) * step / 4);
        release (to);
        GuiDriver::pump (10);
    }

    // No message is delivered after it: a menu it opened is still open, whatever the bare X
    // server's focus (a menu closes itself once no window of the process has the focus).
    void rightClick (juce::Point<int> at)
    {
        press (at, true);
        release (at);
    }

    // The popup menu now open, if any.
    static juce::Component* openMenu() { return juce::Component::getCurrentlyModalComponent(); }

    // Picks the menu's item by its position from the top (1 = first), as the keyboard does.
    void chooseMenuItem (int position)
    {
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr) << "no menu open";
        for (int i = 0; i < position; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        GuiDriver::pump (50);
    }

    void dismissMenu()
    {
        if (auto* menu = openMenu())
            menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        GuiDriver::pump (50);
    }

    juce::Image snapshot() { return window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    std::unique_ptr<ProcessorHarness> harness;
    std::unique_ptr<EditorContext> context; // what an editor hands its window
    std::unique_ptr<MainWindow> window;
};
