#pragma once

#include <juce_core/juce_core.h>

// A window manager (openbox) on the test's X server for as long as this lives, as a player's
// desktop has one: it frames windows, gives them the focus and holds them to the size limits they
// announce. Start it before the first window opens, so that it manages every window of the test as
// it would a player's. It goes with the test process, even when that crashes, so no later test on
// the server inherits it.
class ScopedWindowManager
{
public:
    ScopedWindowManager();
    ~ScopedWindowManager();

    // True once the window manager has taken the screen; false when it could not be started
    // (not installed, or another one already runs on this server).
    bool isRunning() const noexcept { return running; }

    // What became of the window manager: whether it runs, why it did not start or when it ended,
    // and what it printed. A failing test shows this, so that a window manager that is missing,
    // refused the server or died is told apart from a window that really never appeared.
    juce::String describe();

    // Holds the window manager back, as a busy desktop does: windows opened meanwhile are neither
    // shown nor given the focus, and keys go on to the window that had it, until `resume`.
    void hold();
    void resume();

private:
    int pid = -1;
    bool running = false;
    juce::String whyNotRunning;
    juce::File log; // its stdout and stderr

    JUCE_DECLARE_NON_COPYABLE (ScopedWindowManager)
};
