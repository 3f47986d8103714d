#pragma once

#include <cstdint>
#include <vector>

// What the X server itself holds of a test's windows, rather than what JUCE believes: the size a
// window really has (after a window manager had its say; helpers/ScopedWindowManager.h runs one) and the pixels really on the screen.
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
} // namespace XScreen
