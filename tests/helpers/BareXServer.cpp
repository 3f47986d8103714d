#include "BareXServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
// ctest hands a GUI test one of the X servers of its resource file (scripts/test starts one per
// job) as CTEST_RESOURCE_GROUP_0_XSERVER="id:NN,slots:1"; the test then works on display NN, so GUI
// tests on different servers can run side by side. Done before main, ahead of anything that could
// open the display.
[[maybe_unused]] const bool displayFromCtest = [] {
    const auto* group = std::getenv ("CTEST_RESOURCE_GROUP_0");
    const auto* server = std::getenv ("CTEST_RESOURCE_GROUP_0_XSERVER");
    if (group == nullptr || server == nullptr || std::strcmp (group, "xserver") != 0)
        return false;

    const std::string allocation (server);
    const auto start = allocation.find ("id:");
    if (start == std::string::npos)
        return false;
    const auto id = allocation.substr (start + 3, allocation.find (',', start) - (start + 3));
    return setenv ("DISPLAY", (":" + id).c_str(), 1) == 0;
}();

// Two GUI tests on one X server would take the focus and the pointer from each other. Whoever
// hands out the servers (ctest with a resource file, or nobody when ctest runs by hand), a test
// holds this lock of its display for as long as the process lives, so tests on the same server
// take turns. The lock goes with the process, even when it crashes.
void takeTurnOnDisplay (const char* displayName)
{
    std::string name (displayName);
    for (auto& c : name)
        if (c == ':' || c == '/' || c == '.')
            c = '_';
    const auto path = "/tmp/quorlsynth-gui-" + std::to_string (getuid()) + "-display" + name + ".lock";
    const int file = open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0)
        flock (file, LOCK_EX); // deliberately never closed or unlocked
}

// An Xvfb started without -noreset resets whenever its last client leaves and refuses
// connections meanwhile; a test starting at that moment retries instead of reporting that there
// is no display. Without DISPLAY there is nothing to wait for.
Display* openDisplayRetrying()
{
    const auto* name = std::getenv ("DISPLAY");
    if (name == nullptr)
        return nullptr;

    takeTurnOnDisplay (name);
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (auto* display = XOpenDisplay (nullptr))
            return display;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return nullptr;
}
} // namespace

bool prepareBareXServer()
{
    // Deliberately never closed: it keeps the server from resetting while the tests run.
    static Display* const display = openDisplayRetrying();
    // The static is initialised once, so a failed first attempt also holds: later calls return
    // false without waiting again.
    if (display == nullptr)
        return false;

    const char* names[] { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                          "_NET_WM_PING", "_NET_WM_PID", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW",
                          "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                          "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                          "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_FRAME_EXTENTS",
                          "_NET_WORKAREA", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE",
                          "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE",
                          "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
                          "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_XEMBED", "_XEMBED_INFO" };
    // False for only_if_exists makes the server create an atom that is missing; an existing one is
    // left as it is.
    for (const auto* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
    return true;
}

namespace
{
// Appends a window's names before those of its children, depth first. One window can add up to
// three entries, and duplicates stay in the list.
void collectNames (Display* display, Window window, std::vector<std::string>& names)
{
    char* name = nullptr;
    if (XFetchName (display, window, &name) != 0 && name != nullptr)
    {
        // Xlib allocates these strings, so each is copied into the vector before XFree releases
        // it.
        names.emplace_back (name);
        XFree (name);
    }

    XClassHint hint {};
    if (XGetClassHint (display, window, &hint) != 0)
    {
        if (hint.res_name != nullptr)
        {
            names.emplace_back (hint.res_name);
            XFree (hint.res_name);
        }
        if (hint.res_class != nullptr)
        {
            names.emplace_back (hint.res_class);
            XFree (hint.res_class);
        }
    }

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return;
    for (unsigned int i = 0; i < numChildren; ++i)
        collectNames (display, children[i], names);
    // A window without children gives a null list, which must not reach XFree.
    if (children != nullptr)
        XFree (children);
}
} // namespace

std::vector<std::string> namesOfWindowsOnXServer()
{
    std::vector<std::string> names;
    // One attempt without retries; with no display the result is empty, just as when no window has
    // a name.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return names;
    collectNames (display, DefaultRootWindow (display), names);
    XCloseDisplay (display);
    return names;
}
