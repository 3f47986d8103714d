#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A player's keyboard and mouse as the X server delivers them, for the behaviour that only shows
// with a window manager: which window has the keyboard focus, when a new window gets it, and where
// the keys go meanwhile. Keys and clicks are injected with the XTest extension, so they go to
// whichever window the X server and the window manager say, not to a component chosen by the test.
// The X headers stay in the .cpp: their macros (KeyPress, None) break JUCE code included after them.
// The window manager these tests need is helpers/ScopedWindowManager.h.

namespace RealXInput
{
// True when the X server has the XTest extension.
bool isAvailable();

// After the last event of a gesture the message loop runs for a moment, as it does while a player
// goes on; or it does not, as when the application is busy and the events wait in its queue.
enum class Then
{
    applicationRuns,
    applicationIsBusy
};

// Presses and releases one key per character of `text` (printable ASCII, Shift held where the
// keyboard map needs it), with the message loop running briefly after each, as fast typing does.
void type (const juce::String& text);

// Presses and releases the key with the X keysym name `keysymName` ("Return", "Escape", "Down").
void tap (const char* keysymName, Then then = Then::applicationRuns);

// Moves the pointer to `screenPosition` and clicks `button` (1 left, 3 right) there.
void click (juce::Point<int> screenPosition, int button = 1, Then then = Then::applicationRuns);

// A click at the centre of `target` on the screen.
void click (const juce::Component& target, int button = 1, Then then = Then::applicationRuns);

// True when the X window of `window`'s peer is mapped and viewable: a player can see it.
bool isOnScreen (const juce::Component& window);

// Clicks the centre of `target` where the X server has its window now, which a window manager
// may have moved before JUCE hears of it: a player clicks what is on the screen.
void clickOnScreen (const juce::Component& target, int button = 1, Then then = Then::applicationRuns);

// How the X server sees the window of `window`'s peer (mapped or not, and under which parent),
// for a failure message when it does not come on screen.
juce::String describeWindow (const juce::Component& window);

// True when the X keyboard focus is in the X window of `window`'s peer.
bool hasXFocus (const juce::Component& window);
} // namespace RealXInput
