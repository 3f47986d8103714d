#include "helpers/RealXInput.h"

#include "helpers/GuiDriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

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
// A connection of the test's own, apart from JUCE's, as a second program (xdotool, the player's
// keyboard) would have. Deliberately never closed, like the one in BareXServer.cpp.
Display* inputDisplay()
{
    static Display* const display = XOpenDisplay (nullptr);
    return display;
}

// The window manager announces itself with a check window named on the root window.
bool windowManagerIsRunning (Display* display)
{
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto status = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &remaining, &data);
    const auto found = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr)
        XFree (data);
    return found;
}

::Window windowOf (const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

// The player's hand: a key goes down and comes up again.
void sendKey (Display* display, KeyCode code, bool withShift, RealXInput::Then then)
{
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);
    if (withShift)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);
    XSync (display, False);
    if (then == RealXInput::Then::applicationRuns)
        GuiDriver::pump (15);
}
} // namespace

namespace
{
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
    auto* display = inputDisplay();
    if (display == nullptr)
    {
        whyNotRunning = "the test could not open the display";
        return;
    }
    if (windowManagerIsRunning (display))
    {
        whyNotRunning = "another window manager already runs on this X server";
        return;
    }

    log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quorlsynth-openbox", ".log");
    const auto output = open (log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    const auto parent = getpid();
    pid = fork();
    if (pid == 0)
    {
        // The window manager must not outlive the test, however the test ends.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit (1);
        const auto sink = output >= 0 ? output : open ("/dev/null", O_WRONLY);
        dup2 (sink, STDOUT_FILENO);
        dup2 (sink, STDERR_FILENO);
        execlp ("openbox", "openbox", "--sm-disable", (char*) nullptr);
        _exit (127);
    }
    if (output >= 0)
        close (output);
    if (pid < 0)
    {
        whyNotRunning = "fork failed: " + juce::String (strerror (errno));
        return;
    }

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
    juce::String state;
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
    state = running ? "openbox (pid " + juce::String (pid) + ") manages the screen" : "no window manager: " + whyNotRunning;
    const auto printed = log.existsAsFile() ? log.loadFileAsString().trim() : juce::String();
    return state + (printed.isEmpty() ? juce::String ("; it printed nothing") : "; it printed:\n" + printed);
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
    {
        log.deleteFile();
        return;
    }

    kill (pid, SIGCONT);
    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);
    log.deleteFile();

    // Openbox leaves its announcement behind; the next test on this server must not take it for
    // a window manager that is still there.
    if (auto* display = inputDisplay())
    {
        XDeleteProperty (display, DefaultRootWindow (display), XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False));
        XSync (display, False);
    }
}

namespace RealXInput
{
bool isAvailable()
{
    auto* display = inputDisplay();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) == True;
}

void type (const juce::String& text)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return;

    for (auto character : text)
    {
        // Printable ASCII characters are their own keysyms.
        const auto symbol = (KeySym) character;
        const auto code = XKeysymToKeycode (display, symbol);
        if (code == 0)
            continue;
        const auto unshifted = XkbKeycodeToKeysym (display, code, 0, 0) == symbol;
        sendKey (display, code, ! unshifted, Then::applicationRuns);
    }
}

void tap (const char* keysymName, Then then)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return;

    const auto code = XKeysymToKeycode (display, XStringToKeysym (keysymName));
    if (code != 0)
        sendKey (display, code, false, then);
}

void click (juce::Point<int> screenPosition, int button, Then then)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return;

    XTestFakeMotionEvent (display, DefaultScreen (display), screenPosition.x, screenPosition.y, CurrentTime);
    XSync (display, False);
    GuiDriver::pump (30);
    XTestFakeButtonEvent (display, (unsigned int) button, True, CurrentTime);
    XSync (display, False);
    GuiDriver::pump (20);
    XTestFakeButtonEvent (display, (unsigned int) button, False, CurrentTime);
    XSync (display, False);
    if (then == Then::applicationRuns)
        GuiDriver::pump (30);
}

void click (const juce::Component& target, int button, Then then)
{
    click (target.getScreenBounds().getCentre(), button, then);
}

bool isOnScreen (const juce::Component& window)
{
    auto* display = inputDisplay();
    const auto handle = windowOf (window);
    XWindowAttributes attributes {};
    return display != nullptr && handle != 0 && XGetWindowAttributes (display, handle, &attributes) != 0
           && attributes.map_state == IsViewable;
}

juce::String describeWindow (const juce::Component& window)
{
    auto* display = inputDisplay();
    const auto handle = windowOf (window);
    if (display == nullptr || handle == 0)
        return display == nullptr ? "no display" : "the component has no window";

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, handle, &attributes) == 0)
        return "the X server does not know its window";
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, handle, &root, &parent, &children, &count) != 0 && children != nullptr)
        XFree (children);
    const char* const states[] = { "unmapped", "mapped under an unmapped parent", "viewable" };
    const auto state = attributes.map_state >= 0 && attributes.map_state <= 2 ? states[attributes.map_state] : "in an unknown map state";
    return "its X window is " + juce::String (state) + ", "
           + (parent == root ? juce::String ("directly on the root window (not reparented by a window manager)")
                             : "inside a window manager's frame");
}

bool hasXFocus (const juce::Component& window)
{
    auto* display = inputDisplay();
    const auto handle = windowOf (window);
    if (display == nullptr || handle == 0)
        return false;

    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus (display, &focused, &revert);
    return focused == handle;
}
} // namespace RealXInput
