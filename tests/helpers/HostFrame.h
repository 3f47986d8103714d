/*
 * Opens the processor's editor in a desktop window for a test and pumps messages briefly, so the
 * editor is on screen before the constructor returns. The processor is held by reference and must
 * outlive the frame.
 */
#pragma once

#include "core/PluginProcessor.h"
#include "editor/windows/PluginEditor.h"
#include "helpers/GuiDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The editor in a host's window, which follows the editor's bounds as drawn (its scale included)
// the way JUCE's VST3, LV2 and standalone wrappers follow them.
class HostFrame : public juce::Component
{
public:
    explicit HostFrame (QuorlSynthAudioProcessor& processorToUse) : processor (processorToUse)
    {
        editor.reset (dynamic_cast<QuorlSynthAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        if (editor == nullptr)
            return;
        addAndMakeVisible (*editor);
        fitEditor();
        addToDesktop (0);
        setVisible (true);
        GuiDriver::pump (30);
    }

    ~HostFrame() override
    {
        if (editor == nullptr)
            return;
        // The processor has to hear of the deletion while the editor still exists: JUCE's editor
        // destructor asserts that it is no longer the processor's active editor.
        removeChildComponent (editor.get());
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void childBoundsChanged (juce::Component*) override { fitEditor(); }

    QuorlSynthAudioProcessorEditor* operator->() const { return editor.get(); }
    QuorlSynthAudioProcessorEditor& get() const { return *editor; }

private:
    void fitEditor()
    {
        // getLocalArea applies the editor's transform, so a 1000 x 600 editor scaled by 1.5 gives
        // a 1500 x 900 frame.
        const auto drawn = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (drawn.getWidth(), drawn.getHeight());
    }

    QuorlSynthAudioProcessor& processor;
    std::unique_ptr<QuorlSynthAudioProcessorEditor> editor;
};
