/*
 * Asks the X server where a window is and reads pixels back from the screen. Both functions use
 * root-window coordinates, so the area found by windowArea can be passed straight to grab. A
 * missing display or an unusable argument gives an empty result instead of an error.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace XScreen
{
namespace
{
Display* display()
{
    static Display* const connection = XOpenDisplay (nullptr); // kept for the whole run
    return connection;
}

int ignoreErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

Area windowArea (unsigned long window)
{
    auto* d = display();
    if (d == nullptr || window == 0)
        return {};

    XSync (d, False);
    const auto previous = XSetErrorHandler (ignoreErrors);
    XWindowAttributes attributes {};
    Area area;
    if (XGetWindowAttributes (d, (Window) window, &attributes) != 0)
    {
        Window child = 0;
        // The x and y in the attributes are relative to the parent, which may be a window
        // manager's frame, so the origin is translated to the root window.
        XTranslateCoordinates (d, (Window) window, DefaultRootWindow (d), 0, 0, &area.x, &area.y, &child);
        area.width = attributes.width;
        area.height = attributes.height;
    }
    XSync (d, False);
    XSetErrorHandler (previous);
    return area;
}

std::vector<std::uint32_t> grab (const Area& area)
{
    auto* d = display();
    // XGetImage fails with an X error for an area reaching past the screen, so such areas are
    // turned away beforehand.
    if (d == nullptr || area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0
        || area.x + area.width > DisplayWidth (d, DefaultScreen (d)) || area.y + area.height > DisplayHeight (d, DefaultScreen (d)))
        return {};

    XSync (d, False);
    auto* image = XGetImage (d, DefaultRootWindow (d), area.x, area.y, (unsigned) area.width, (unsigned) area.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) area.width * (size_t) area.height);
    // Row by row: in an area 100 wide, pixel (5, 2) is element 205. The mask keeps the low 24
    // bits.
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels.push_back ((std::uint32_t) XGetPixel (image, x, y) & 0xFFFFFFu);
    XDestroyImage (image);
    return pixels;
}

} // namespace XScreen
