#include "helpers/GuiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace juce
{
// The Linux message loop's single step; JUCE's own loop functions are compiled out of a plug-in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace GuiDriver
{
void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool dispatchOneMessage() { return juce::dispatchNextMessageOnSystemQueue (true); }

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pump (5);
    }
    return true;
}

namespace
{
// The time stamp of the next event: later than the last one, and past JUCE's double-click interval
// (400 ms) when a button goes down again.
bool nextPressIsQuick = false; // the second press of a double click

juce::int64 eventTime (juce::ModifierKeys keys)
{
    static juce::int64 last = juce::Time::currentTimeMillis();
    static bool buttonsWereDown = false;

    const auto pressing = keys.isAnyMouseButtonDown() && ! buttonsWereDown;
    buttonsWereDown = keys.isAnyMouseButtonDown();
    const auto gap = pressing ? (std::exchange (nextPressIsQuick, false) ? 100 : 1000) : 20;
    last = std::max (last + gap, juce::Time::currentTimeMillis());
    return last;
}
} // namespace

void mouse (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr); // the target must be inside a window on the desktop
    if (peer == nullptr)
    {
        ADD_FAILURE() << "no window shows the component the mouse was sent to";
        return;
    }

    juce::ModifierKeys::currentModifiers = keys;
    // A peer takes positions in its own pixels; a window drawn at a zoom of its own (its desktop
    // scale factor) divides them by that zoom on the way in.
    const auto inPeer = peer->getComponent().getLocalPoint (&target, at).toFloat() * peer->getComponent().getDesktopScaleFactor();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, keys,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            eventTime (keys));
}

void release (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys)
{
    // The press may have closed the window.
    if (target.getPeer() != nullptr)
        mouse (target, at, keys.withoutMouseButtons());
    juce::ModifierKeys::currentModifiers = {};
}

void click (const juce::Component& target, juce::ModifierKeys modifiers, std::optional<juce::Point<int>> position)
{
    const auto at = position.value_or (target.getLocalBounds().getCentre());
    juce::Component::SafePointer<juce::Component> pressed (const_cast<juce::Component*> (&target));
    mouse (target, at, modifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
    if (pressed != nullptr)
        release (target, at, modifiers);
    juce::ModifierKeys::currentModifiers = {};
}

void hover (const juce::Component& target, juce::Point<int> at)
{
    // JUCE also polls the X pointer and sends its own moves when that differs, so it goes first,
    // and its motion events are taken before the move below: one arriving after it (on a loaded
    // machine) would take the pointer back to where it was.
    const auto global = target.localPointToGlobal (at);
    juce::Desktop::setMousePosition (global);
    pump (20);
    pumpUntil ([global] {
        const auto position = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        return position.getDistanceFrom (global.toFloat()) < 1.0f;
    },
               1000);
    mouse (target, at, {});
}

bool focusWindowOf (const juce::Component& target)
{
    auto* window = target.getTopLevelComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return false;

    const auto settled = [peer] {
        return peer->isFocused() && juce::Process::isForegroundProcess();
    };
    window->toFront (true);
    // Focus events of an earlier change may still arrive and flip the state back: it must hold.
    if (! pumpUntil (settled))
        return false;
    pump (50);
    return pumpUntil (settled);
}

void movePointerAway()
{
    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    juce::Desktop::setMousePosition (area.getBottomRight() - juce::Point<int> { 1, 1 });
    pump (20);
}

void doubleClick (const juce::Component& target, std::optional<juce::Point<int>> position)
{
    juce::Component::SafePointer<juce::Component> clicked (const_cast<juce::Component*> (&target));
    click (target, {}, position);
    if (clicked == nullptr)
        return;
    // A player's two clicks have the message loop running between them (a choice box opens its
    // list then); the second press still comes within the double-click time.
    pump (40);
    if (clicked == nullptr)
        return;
    nextPressIsQuick = true;
    click (target, {}, position);
}

void wheel (const juce::Component& target, float deltaY)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
    {
        ADD_FAILURE() << "no window shows the component the wheel was sent to";
        return;
    }

    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    const auto inPeer = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    mouse (target, target.getLocalBounds().getCentre(), {}); // the pointer comes over the target first
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, inPeer, eventTime ({}), details);
}

void dragUp (const juce::Component& target, int pixels, juce::ModifierKeys modifiers)
{
    const auto centre = target.getLocalBounds().getCentre();
    const auto held = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    mouse (target, centre, held);
    for (int step = 1; step <= 4; ++step)
        mouse (target, centre.translated (0, -pixels * step / 4), held);
    release (target, centre.translated (0, -pixels), modifiers);
}

std::vector<juce::Component*> findAll (juce::Component& parent, const std::function<bool (juce::Component&)>& match)
{
    std::vector<juce::Component*> found;
    for (auto* child : parent.getChildren())
    {
        if (match (*child))
            found.push_back (child);
        for (auto* below : findAll (*child, match))
            found.push_back (below);
    }
    return found;
}

juce::TextButton* findTextButton (juce::Component& parent, const juce::String& text)
{
    for (auto* c : findAll (parent, [&] (juce::Component& candidate) {
             auto* button = dynamic_cast<juce::TextButton*> (&candidate);
             return button != nullptr && button->getButtonText() == text;
         }))
        return dynamic_cast<juce::TextButton*> (c);
    return nullptr;
}

juce::AlertWindow* waitForAlert()
{
    juce::AlertWindow* alert = nullptr;
    pumpUntil ([&] {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    },
               1000);
    return alert;
}

bool answerAlert (const juce::String& buttonText, const juce::String& editorName, const juce::String& text)
{
    auto* alert = waitForAlert();
    if (alert == nullptr)
        return false;

    if (editorName.isNotEmpty())
    {
        auto* editor = alert->getTextEditor (editorName);
        if (editor == nullptr)
            return false;
        editor->setText (text);
    }

    auto* button = findTextButton (*alert, buttonText);
    if (button == nullptr)
        return false;

    // The modal callback runs asynchronously, just before the window is deleted.
    juce::Component::SafePointer<juce::AlertWindow> answered (alert);
    click (*button);
    const auto closed = pumpUntil ([&] { return answered == nullptr; });
    pump (10);
    return closed;
}

bool pressKey (const juce::KeyPress& key, const juce::Component* inWindow)
{
    // The X event handler hands a key to the peer of the window that has the keyboard; the peer
    // finds the focused component (or the modal one in front) and offers it the key.
    auto* window = const_cast<juce::Component*> (inWindow);
    if (window == nullptr)
        window = juce::Component::getCurrentlyModalComponent();
    if (window == nullptr)
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            window = focused->getTopLevelComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return false;

    // Modifiers are held while the key is down, as the X event handler reports them.
    juce::ModifierKeys::currentModifiers = key.getModifiers();
    const auto used = peer->handleKeyPress (key);
    juce::ModifierKeys::currentModifiers = {};
    pump (10);
    return used;
}

void type (const juce::String& text)
{
    for (auto character : text)
        pressKey (juce::KeyPress ((int) character, {}, character));
}
} // namespace GuiDriver
