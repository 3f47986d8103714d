/*
 * Injects key and pointer events over a separate X connection and asks the X server how it sees a
 * component's window. Input functions send XTest requests, push them out with XSync and then,
 * unless the caller wants a busy application, pump the message loop so that JUCE can react. The
 * window queries first turn the component into an X handle through its peer. They all share one
 * display, and a missing display makes input a no-op and queries report a negative answer.
 */
#include "helpers/RealXInput.h"

#include "helpers/GuiDriver.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace
{
// A connection of the test's own, apart from JUCE's, as a second program (xdotool, the player's
// keyboard) would have. Deliberately never closed, like the one in BareXServer.cpp.
Display* inputDisplay()
{
    // Opened on the first call only. A failed open is remembered as null for the rest of the run,
    // so callers test for null before they use it.
    static Display* const display = XOpenDisplay (nullptr);
    return display;
}

::Window windowOf (const juce::Component& component)
{
    // For a child component JUCE returns the peer of the window that contains it. Without a peer
    // the result is 0, which is no valid X window, and callers read it as "no window".
    auto* peer = component.getPeer();
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

// The player's hand: a key goes down and comes up again.
void sendKey (Display* display, KeyCode code, bool withShift, RealXInput::Then then)
{
    // Shift has to enclose the key: down before its press and up after its release, or the server
    // would apply the wrong modifier state.
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);
    if (withShift)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);
    // Waits until the server has processed the requests, which could otherwise sit in Xlib's
    // output buffer. With applicationIsBusy the function returns here, before the message loop has
    // run.
    XSync (display, False);
    if (then == RealXInput::Then::applicationRuns)
        GuiDriver::pump (15);
}
} // namespace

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
        // Level 0 is what the key gives without Shift. On a US map 'a' and 'A' share a keycode
        // whose level 0 is 'a', so 'a' is sent plain and 'A' with Shift.
        const auto unshifted = XkbKeycodeToKeysym (display, code, 0, 0) == symbol;
        sendKey (display, code, ! unshifted, Then::applicationRuns);
    }
}

void tap (const char* keysymName, Then then)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return;

    // A keysym that no key on the current map produces gives keycode 0, and nothing is sent. Shift
    // is never added here, so a name that needs it would give the key's unshifted symbol.
    const auto code = XKeysymToKeycode (display, XStringToKeysym (keysymName));
    if (code != 0)
        sendKey (display, code, false, then);
}

void click (juce::Point<int> screenPosition, int button, Then then)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return;

    // The pointer arrives and the loop runs before the button goes down, so the application can
    // handle the move first. This pump and the one between press and release happen even with
    // applicationIsBusy; only the last one depends on `then`.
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
    // IsViewable asks more than being mapped: every ancestor must be mapped too, so a window
    // inside a frame that is still hidden counts as not on screen.
    return display != nullptr && handle != 0 && XGetWindowAttributes (display, handle, &attributes) != 0
        && attributes.map_state == IsViewable;
}

void clickOnScreen (const juce::Component& target, int button, Then then)
{
    auto* display = inputDisplay();
    auto* top = target.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    const auto handle = top != nullptr ? windowOf (*top) : 0;
    int x = 0, y = 0;
    ::Window child = 0;
    // Translating the window's own (0, 0) to the root window gives its current position in
    // physical pixels. If that cannot be had, the click falls back to the position JUCE believes
    // in.
    if (display == nullptr || peer == nullptr || handle == 0
        || XTranslateCoordinates (display, handle, DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
    {
        click (target, button, then);
        return;
    }
    // JUCE's local coordinates are logical, the X position physical. With the window at (100, 50),
    // a target centre at (40, 20) and a scale of 2, the offset becomes (80, 40) and the click
    // lands at (180, 90).
    const auto scale = peer->getPlatformScaleFactor() * (double) top->getDesktopScaleFactor();
    const auto local = top->getLocalPoint (&target, target.getLocalBounds().getCentre()).toDouble() * scale;
    click ({ x + juce::roundToInt (local.x), y + juce::roundToInt (local.y) }, button, then);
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
    // Only the parent is wanted, but Xlib allocates the list of children as well and leaves it to
    // the caller to free.
    if (XQueryTree (display, handle, &root, &parent, &children, &count) != 0 && children != nullptr)
        XFree (children);
    // The order follows the X constants IsUnmapped (0), IsUnviewable (1) and IsViewable (2),
    // because map_state is used as the index.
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
    // Only an exact match counts: focus in a child of this window, or in none, gives false.
    return focused == handle;
}
} // namespace RealXInput
