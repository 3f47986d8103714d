#pragma once

#include "core/PluginProcessor.h"
#include "editor/windows/PluginEditor.h"
#include "helpers/BareXServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace juce
{
// JUCE's message loop step on Linux. The plug-in is built without modal loops, so MessageManager's
// runDispatchLoopUntil does not exist here; the tests step the same loop themselves.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The editor of a processor in a real desktop window, opened and closed as a host does, with mouse
// gestures sent through the window's peer the way the platform layer delivers them.
class EditorTestWindow
{
public:
    explicit EditorTestWindow (QuorlSynthAudioProcessor& processorToUse) : processor (processorToUse)
    {
        editor.reset (dynamic_cast<QuorlSynthAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        if (editor == nullptr)
            return;
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~EditorTestWindow() { close(); }

    void close()
    {
        if (editor == nullptr)
            return;
        juce::ModifierKeys::currentModifiers = {};
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    QuorlSynthAudioProcessorEditor* operator->() const { return editor.get(); }
    QuorlSynthAudioProcessorEditor& get() const { return *editor; }
    bool isOpen() const { return editor != nullptr; }

    juce::Component& panel (const juce::String& id) const
    {
        auto* found = findWithID (*editor, id);
        if (found == nullptr)
            throw std::runtime_error ("no panel " + id.toStdString());
        return *found;
    }

    // Mouse gestures at a point of `target` (its own coordinates), with keyboard modifiers held.
    void press (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {})
    {
        eventTime = juce::jmax (eventTime, juce::Time::currentTimeMillis()) + pressSpacingMs; // never a double click
        send (target, at, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void drag (const juce::Component& target, juce::Point<int> to, juce::ModifierKeys keys = {})
    {
        send (target, to, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void release (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {})
    {
        send (target, at, keys.withoutMouseButtons());
        juce::ModifierKeys::currentModifiers = {};
    }

    void click (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {})
    {
        press (target, at, keys);
        release (target, at, keys);
    }

    // A vertical drag from the middle of `target`, as a player turns a knob.
    void dragUp (const juce::Component& target, int pixels, juce::ModifierKeys keys = {})
    {
        const auto centre = target.getLocalBounds().getCentre();
        press (target, centre, keys);
        for (int step = 1; step <= 4; ++step)
            drag (target, centre.translated (0, -pixels * step / 4), keys);
        release (target, centre.translated (0, -pixels), keys);
    }

    // Delivers pending messages, timers and window events for a while, as the host's loop would.
    static void pump (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

private:
    static juce::Component* findWithID (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == id)
                return child;
            if (auto* found = findWithID (*child, id))
                return found;
        }
        return nullptr;
    }

    void send (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        // The platform layer updates the global modifiers before it delivers the event.
        juce::ModifierKeys::currentModifiers = keys;
        const auto inPeer = editor->getLocalPoint (&target, at).toFloat();
        // Events a hand makes: a little time apart, presses far apart.
        eventTime += eventSpacingMs;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, keys,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, eventTime);
    }

    static constexpr juce::int64 eventSpacingMs = 30, pressSpacingMs = 1000;
    static inline juce::int64 eventTime = 0; // one clock for every window: the mouse source is shared
    QuorlSynthAudioProcessor& processor;
    std::unique_ptr<QuorlSynthAudioProcessorEditor> editor;
};
