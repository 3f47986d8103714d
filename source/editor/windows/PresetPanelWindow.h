#pragma once

#include "editor/EditorContext.h"
#include "editor/windows/PresetPanelManager.h"

#include <functional>
#include <memory>

// The "Preset Panel" window: not modal, so several can be open beside the editor. Closing it
// (title-bar button or Escape) only hides it and tells `onClose`; whoever opened it deletes it,
// and deletes it with the editor at the latest, so no panel outlives the processor it points to.
// It is drawn at the editor's zoom (the player's UI size times the host's scale).
class PresetPanelWindow : public juce::DialogWindow, private juce::ChangeListener
{
public:
    PresetPanelWindow (EditorContext& contextToUse, std::unique_ptr<PresetPanelManager> panel, juce::Component* centreAround,
                       std::function<void (PresetPanelWindow&)> onCloseToUse);
    ~PresetPanelWindow() override;

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;
    float getDesktopScaleFactor() const override;

    PresetPanelManager* getPanel() const noexcept { return dynamic_cast<PresetPanelManager*> (getContentComponent()); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    EditorContext& context;
    std::function<void (PresetPanelWindow&)> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanelWindow)
};
