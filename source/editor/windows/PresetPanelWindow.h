#pragma once

#include "editor/windows/PresetPanelManager.h"

#include <functional>
#include <memory>

// The "Preset Panel" window: not modal, so several can be open beside the editor. Closing it
// (title-bar button or Escape) only hides it and tells `onClose`; whoever opened it deletes it,
// and deletes it with the editor at the latest, so no panel outlives the processor it points to.
class PresetPanelWindow : public juce::DialogWindow
{
public:
    PresetPanelWindow (std::unique_ptr<PresetPanelManager> panel, juce::Component* centreAround,
                       std::function<void (PresetPanelWindow&)> onCloseToUse);

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    PresetPanelManager* getPanel() const noexcept { return dynamic_cast<PresetPanelManager*> (getContentComponent()); }

private:
    std::function<void (PresetPanelWindow&)> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanelWindow)
};
