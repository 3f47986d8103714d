#pragma once

#include <cstdint>
#include <vector>

// What the X server itself holds of a test's windows, rather than what JUCE believes: the size a
// window really has (after a window manager had its say) and the pixels really on the screen.
// Kept free of JUCE, since X11's headers clash with it.
namespace XScreen
{
struct Area
{
    int x = 0, y = 0, width = 0, height = 0;
};

// A window's area on the screen, from the X server; empty when there is no such window.
Area windowArea (unsigned long window);

// The screen's pixels in `area` as 0xRRGGBB, row by row; empty when the area is not on the screen.
std::vector<std::uint32_t> grab (const Area& area);

// Openbox managing the test's X server while this lives, as a player's desktop has a window
// manager: it frames windows, gives them the focus and holds them to the size limits they
// announce. isRunning() is false when it could not be started.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    bool isRunning() const noexcept { return running; }

private:
    int pid = -1;
    bool running = false;
};
} // namespace XScreen
