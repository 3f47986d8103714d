#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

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

// True once a window manager has announced itself on the root window.
bool windowManagerIsUp (Display* d)
{
    const auto check = XInternAtom (d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const auto found = XGetWindowProperty (d, DefaultRootWindow (d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                           &count, &after, &data) == Success
                       && type == XA_WINDOW && count == 1;
    if (data != nullptr)
        XFree (data);
    return found;
}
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
    if (d == nullptr || area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0
        || area.x + area.width > DisplayWidth (d, DefaultScreen (d)) || area.y + area.height > DisplayHeight (d, DefaultScreen (d)))
        return {};

    XSync (d, False);
    auto* image = XGetImage (d, DefaultRootWindow (d), area.x, area.y, (unsigned) area.width, (unsigned) area.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) area.width * (size_t) area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels.push_back ((std::uint32_t) XGetPixel (image, x, y) & 0xFFFFFFu);
    XDestroyImage (image);
    return pixels;
}

WindowManager::WindowManager()
{
    auto* d = display();
    if (d == nullptr)
        return;

    // A window manager that went before may have left its announcement behind.
    XDeleteProperty (d, DefaultRootWindow (d), XInternAtom (d, "_NET_SUPPORTING_WM_CHECK", False));
    XSync (d, False);

    char program[] = "openbox";
    char* arguments[] = { program, nullptr };
    if (posix_spawnp (&pid, program, nullptr, nullptr, arguments, environ) != 0)
    {
        pid = -1;
        return;
    }

    for (int attempt = 0; attempt < 100 && ! running; ++attempt)
    {
        running = windowManagerIsUp (d);
        if (! running)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
}

WindowManager::~WindowManager()
{
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);

    // The next test on this server expects a bare one, without a stale announcement.
    if (auto* d = display())
    {
        XDeleteProperty (d, DefaultRootWindow (d), XInternAtom (d, "_NET_SUPPORTING_WM_CHECK", False));
        XSync (d, False);
    }
}
} // namespace XScreen
