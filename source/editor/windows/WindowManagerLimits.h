#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The size limits a resizable window with the native title bar announces to the window manager,
// which holds the window to them. JUCE announces its peer's constrainer in the native window's
// pixels, less the frame the window manager adds, and it learns that frame in an X event that no
// component hears of. Handing the peer the window's own limits would squeeze a window drawn at a
// larger UI size back to its layout size, and once the frame is known even a window at 100 %.
// So the peer gets the window's limits drawn at its zoom with the frame added back; until the frame
// is known the largest size leaves room for any frame, so that a limit announced before the next
// update can only let the window grow, never squeeze it.
class WindowManagerLimits : private juce::Timer
{
public:
    explicit WindowManagerLimits (juce::ResizableWindow& windowToLimit);
    ~WindowManagerLimits();

    // Fits the limits to the window's constrainer, zoom and frame as they are now, and gives them
    // to its peer. JUCE hands the peer the window's own constrainer again whenever the window
    // moves, resizes or is shown, so the window calls this after each of those and after a change
    // of zoom; a timer of its own looks again while the window is shown, for the frame.
    void update();

private:
    void timerCallback() override;

    juce::ResizableWindow& window;
    juce::ComponentBoundsConstrainer announced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowManagerLimits)
};
