#include "helpers/GuiDriver.h"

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

void click (juce::Component& target, juce::ModifierKeys modifiers, std::optional<juce::Point<int>> position)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr); // the target must be inside a window on the desktop
    if (peer == nullptr)
        return;

    const auto local = position.value_or (target.getLocalBounds().getCentre());
    const auto inPeer = peer->getComponent().getLocalPoint (&target, local).toFloat();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;

    // Far apart in time, so that two clicks in a row never count as a double click.
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000;

    const auto press = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    juce::ModifierKeys::currentModifiers = press;
    peer->handleMouseEvent (source, inPeer, press, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time);

    juce::ModifierKeys::currentModifiers = modifiers;
    if (auto* peerAfterPress = target.getPeer()) // the press may have closed the window
        peerAfterPress->handleMouseEvent (source, inPeer, modifiers, juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, time + 50);

    juce::ModifierKeys::currentModifiers = {};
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
