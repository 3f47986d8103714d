#include "editor/windows/PresetPanelWindow.h"

PresetPanelWindow::PresetPanelWindow (std::unique_ptr<PresetPanelManager> panel, juce::Component* centreAround,
                                      std::function<void (PresetPanelWindow&)> onCloseToUse)
    : juce::DialogWindow ("Preset Panel", juce::Colours::darkgrey, true, true),
      onClose (std::move (onCloseToUse))
{
    setContentOwned (panel.release(), true);
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    centreAroundComponent (centreAround, getWidth(), getHeight());
    setVisible (true);
}

void PresetPanelWindow::closeButtonPressed()
{
    setVisible (false);

    if (onClose != nullptr)
        onClose (*this);
}

bool PresetPanelWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
