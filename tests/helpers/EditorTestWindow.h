#pragma once

#include "core/PluginProcessor.h"
#include "editor/windows/PluginEditor.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

// The editor of a processor in a real desktop window, opened and closed as a host does, with mouse
// gestures sent through the window's peer the way the platform layer delivers them (GuiDriver).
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
        GuiDriver::mouse (target, at, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void drag (const juce::Component& target, juce::Point<int> to, juce::ModifierKeys keys = {})
    {
        GuiDriver::mouse (target, to, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void release (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {})
    {
        GuiDriver::release (target, at, keys);
    }

    void click (const juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys = {})
    {
        GuiDriver::click (target, keys, at);
    }

    // A vertical drag from the middle of `target`, as a player turns a knob.
    void dragUp (const juce::Component& target, int pixels, juce::ModifierKeys keys = {})
    {
        GuiDriver::dragUp (target, pixels, keys);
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

    QuorlSynthAudioProcessor& processor;
    std::unique_ptr<QuorlSynthAudioProcessorEditor> editor;
};
