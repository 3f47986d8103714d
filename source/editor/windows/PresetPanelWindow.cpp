#include "editor/windows/PresetPanelWindow.h"

PresetPanelWindow::PresetPanelWindow (EditorContext& contextToUse, std::unique_ptr<PresetPanelManager> panel,
                                      juce::Component* centreAround, std::function<void (PresetPanelWindow&)> onCloseToUse)
    : juce::DialogWindow ("Preset Panel", juce::Colours::darkgrey, true, true),
      context (contextToUse),
      onClose (std::move (onCloseToUse))
{
    // The title bar first: the window then sizes itself around the panel's own size.
    setUsingNativeTitleBar (true);
    setContentOwned (panel.release(), true);
    setResizable (false, false);
    centreAroundComponent (centreAround, getWidth(), getHeight());

    // Like the "Effect Network" window: a click into the editor must not bury the panel behind it.
    setAlwaysOnTop (true);
    setVisible (true);
    context.getWindowZoomBroadcaster().addChangeListener (this);
}

PresetPanelWindow::~PresetPanelWindow() { context.getWindowZoomBroadcaster().removeChangeListener (this); }

float PresetPanelWindow::getDesktopScaleFactor() const
{
    return juce::DialogWindow::getDesktopScaleFactor() * context.getWindowZoom();
}

void PresetPanelWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The same size in the window's own units, so the native window grows or shrinks.
    if (auto* peer = getPeer())
        peer->updateBounds();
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
