#include "helpers/ScopedWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace
{
// A connection of its own, deliberately never closed, like the one in BareXServer.cpp.
Display* managerDisplay()
{
    static Display* const display = XOpenDisplay (nullptr);
    return display;
}

int ignoreErrors (Display*, XErrorEvent*) { return 0; }

// The window manager announces itself with a check window named on the root window. One that died
// with an earlier test leaves the name behind, naming a window that is gone.
bool windowManagerIsRunning (Display* display)
{
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto status = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &remaining, &data);
    const auto named = status == Success && type == XA_WINDOW && count == 1 && data != nullptr;
    const auto checkWindow = named ? *reinterpret_cast<const ::Window*> (data) : (::Window) 0;
    if (data != nullptr)
        XFree (data);
    if (! named)
        return false;

    XSync (display, False);
    const auto previous = XSetErrorHandler (ignoreErrors);
    XWindowAttributes attributes {};
    const auto exists = XGetWindowAttributes (display, checkWindow, &attributes) != 0;
    XSync (display, False);
    XSetErrorHandler (previous);
    return exists;
}
} // namespace

ScopedWindowManager::ScopedWindowManager()
{
    auto* display = managerDisplay();
    if (display == nullptr || windowManagerIsRunning (display))
        return;

    const auto parent = getpid();
    pid = fork();
    if (pid == 0)
    {
        // The window manager must not outlive the test, however the test ends.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit (1);
        const auto quiet = open ("/dev/null", O_WRONLY);
        dup2 (quiet, STDOUT_FILENO);
        dup2 (quiet, STDERR_FILENO);
        execlp ("openbox", "openbox", "--sm-disable", (char*) nullptr);
        _exit (127);
    }
    if (pid < 0)
        return;

    for (int attempt = 0; attempt < 100 && ! running; ++attempt)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            return;
        }
        running = windowManagerIsRunning (display);
        if (! running)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
}

void ScopedWindowManager::hold()
{
    if (pid > 0)
        kill (pid, SIGSTOP);
}

void ScopedWindowManager::resume()
{
    if (pid > 0)
        kill (pid, SIGCONT);
}

ScopedWindowManager::~ScopedWindowManager()
{
    if (pid <= 0)
        return;

    kill (pid, SIGCONT);
    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);

    // Openbox leaves its announcement behind; the next test on this server must not take it for
    // a window manager that is still there.
    if (auto* display = managerDisplay())
    {
        XDeleteProperty (display, DefaultRootWindow (display), XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False));
        XSync (display, False);
    }
}
