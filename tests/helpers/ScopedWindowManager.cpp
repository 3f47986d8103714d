/*
 * Forks openbox, waits until it announces itself on the root window, and ends it again in the
 * destructor. The member pid steers everything after the start: it is positive while there is a
 * child still to be collected, and -1 when none was started or waitpid has already collected it.
 * The other methods signal or wait only for a positive pid, while running and whyNotRunning keep
 * the outcome for the test's message.
 */
#include "helpers/ScopedWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstring>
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

// Xlib's default handler ends the process on an error such as BadWindow, so this one stands in
// while a window that may be gone is queried.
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
    // Xlib hands out items of format 32 as longs, even where a long has 64 bits, so the data can
    // be read directly as a ::Window.
    const auto checkWindow = named ? *reinterpret_cast<const ::Window*> (data) : (::Window) 0;
    if (data != nullptr)
        XFree (data);
    if (! named)
        return false;

    // Errors from earlier requests are delivered to the old handler before the swap; the second
    // XSync does the same for this query before the old handler returns.
    XSync (display, False);
    const auto previous = XSetErrorHandler (ignoreErrors);
    XWindowAttributes attributes {};
    const auto exists = XGetWindowAttributes (display, checkWindow, &attributes) != 0;
    XSync (display, False);
    XSetErrorHandler (previous);
    return exists;
}

juce::String describeExit (int status)
{
    if (WIFEXITED (status))
        return WEXITSTATUS (status) == 127 ? juce::String ("could not be run (exit code 127: not installed?)")
                                           : "exited with code " + juce::String (WEXITSTATUS (status));
    if (WIFSIGNALED (status))
        return "was killed by signal " + juce::String (WTERMSIG (status)) + " (" + juce::String (strsignal (WTERMSIG (status))) + ")";
    return "ended with status " + juce::String (status);
}
} // namespace

ScopedWindowManager::ScopedWindowManager()
{
    auto* display = managerDisplay();
    if (display == nullptr)
    {
        whyNotRunning = "the test could not open the display";
        return;
    }
    // X lets only one client manage the root window, so a second openbox would be refused.
    if (windowManagerIsRunning (display))
    {
        whyNotRunning = "another window manager already runs on this X server";
        return;
    }

    log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quorlsynth-openbox", ".log");
    // O_CLOEXEC closes this descriptor when openbox is executed. The copies dup2 makes on stdout
    // and stderr do not inherit the flag and stay open.
    const auto output = open (log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    const auto parent = getpid();
    pid = fork();
    if (pid == 0)
    {
        // The window manager must not outlive the test, however the test ends.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        // If the test died between fork and prctl, no death signal would ever come; a changed
        // parent id reveals that case.
        if (getppid() != parent)
            _exit (1);
        const auto sink = output >= 0 ? output : open ("/dev/null", O_WRONLY);
        dup2 (sink, STDOUT_FILENO);
        dup2 (sink, STDERR_FILENO);
        execlp ("openbox", "openbox", "--sm-disable", (char*) nullptr);
        // Reached only when execlp fails. _exit avoids running the exit handlers and flushing the
        // stdio buffers copied from the test process, and describeExit recognises the 127.
        _exit (127);
    }
    if (output >= 0)
        close (output);
    if (pid < 0)
    {
        whyNotRunning = "fork failed: " + juce::String (strerror (errno));
        return;
    }

    // Up to 100 tries with 50 ms between them make the 5 s of the message below. Each try looks
    // for an early exit first, so a failed start is reported at once. After a timeout pid stays
    // positive, and the destructor still ends the child.
    for (int attempt = 0; attempt < 100 && ! running; ++attempt)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            whyNotRunning = "openbox " + describeExit (status) + " before it took the screen";
            return;
        }
        running = windowManagerIsRunning (display);
        if (! running)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    if (! running)
        whyNotRunning = "openbox runs but did not announce itself on the root window within 5 s";
}

juce::String ScopedWindowManager::describe()
{
    // A child that ended since the start is noticed here, not in isRunning, which keeps its old
    // answer until this has been called.
    if (pid > 0)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            running = false;
            whyNotRunning = "openbox " + describeExit (status) + " while the test ran";
        }
    }
    const auto state = running ? "openbox (pid " + juce::String (pid) + ") manages the screen" : "no window manager: " + whyNotRunning;
    const auto printed = log.existsAsFile() ? log.loadFileAsString().trim() : juce::String();
    return state + (printed.isEmpty() ? juce::String ("; it printed nothing") : "; it printed:\n" + printed);
}

void ScopedWindowManager::hold()
{
    // The guard matters because kill with -1 would signal every process the user may signal.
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
    {
        log.deleteFile();
        return;
    }

    // A process stopped by hold acts on SIGTERM only once it continues; without SIGCONT the
    // blocking waitpid below would never return.
    kill (pid, SIGCONT);
    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);
    log.deleteFile();

    // Openbox leaves its announcement behind; the next test on this server must not take it for
    // a window manager that is still there.
    if (auto* display = managerDisplay())
    {
        XDeleteProperty (display, DefaultRootWindow (display), XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False));
        XSync (display, False);
    }
}
