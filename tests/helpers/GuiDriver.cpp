#include "helpers/GuiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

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
juce::int64 eventTime (juce::ModifierKeys keys)
{
    static juce::int64 last = juce::Time::currentTimeMillis();
    static bool buttonsWereDown = false;

    const auto pressing = keys.isAnyMouseButtonDown() && ! buttonsWereDown;
    buttonsWereDown = keys.isAnyMouseButtonDown();
    last = std::max (last + (pressing ? 1000 : 20), juce::Time::currentTimeMillis());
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
    const auto inPeer = peer->getComponent().getLocalPoint (&target, at).toFloat();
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

bool key (const juce::Component& target, const juce::KeyPress& press)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return false;

    juce::ModifierKeys::currentModifiers = press.getModifiers();
    const auto used = peer->handleKeyPress (press);
    juce::ModifierKeys::currentModifiers = {};
    return used;
}

juce::TextButton* findTextButton (juce::Component& parent, const juce::String& text)
{
    for (auto* c : findAll (parent, [&] (juce::Component& candidate)
                            {
                                auto* button = dynamic_cast<juce::TextButton*> (&candidate);
                                return button != nullptr && button->getButtonText() == text;
                            }))
        return dynamic_cast<juce::TextButton*> (c);
    return nullptr;
}

juce::AlertWindow* waitForAlert()
{
    juce::AlertWindow* alert = nullptr;
    pumpUntil ([&]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    }, 1000);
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
} // namespace GuiDriver
