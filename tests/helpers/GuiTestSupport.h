#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Helpers for the editor tests: a real window around a component, real mouse events delivered to
// it, the message loop run for a while, and the component rendered for reading pixels.

// Delivers pending messages (timers, asynchronous slider notifications, repaints) for the given
// time on the calling (message) thread.
void pumpMessages (int milliseconds);

// A mouse event for `component` built on the desktop's main mouse source, as the peer would.
juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position,
                                juce::ModifierKeys buttons, juce::Point<float> downPosition);

// Press at `from`, move to `to` in `steps` equal moves, release; with the given buttons held.
void dragOn (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
             juce::ModifierKeys buttons, int steps = 4);

// Mouse input through the peer of the window showing `target`, as the platform layer delivers it:
// the global modifiers are set first, so Shift and Control read as held. `at` is in target's
// coordinates.
void sendThroughPeer (juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys);
void clickThroughPeer (juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {});
void dragUpThroughPeer (juce::Component& target, int pixels, juce::ModifierKeys keys = {});

// Paints the component and its children over opaque black, as it appears on a dark editor.
juce::Image renderOnBlack (juce::Component& component);

// Shows a component at a size in a window on the desktop for the lifetime of this object.
class TestWindow
{
public:
    TestWindow (juce::Component& content, int width, int height);
    ~TestWindow();

private:
    std::unique_ptr<juce::DocumentWindow> window;
};

// Button sets for dragOn.
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys bothButtons { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier };
