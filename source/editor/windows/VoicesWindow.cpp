#include "editor/windows/VoicesWindow.h"

VoicesWindow::VoicesWindow (EditorContext& contextToUse, juce::Component* centreAround)
    : juce::DialogWindow ("Voices", juce::Colours::darkgrey, true, true),
      context (contextToUse)
{
    // The title bar first: the window then sizes itself around the page's own size.
    setUsingNativeTitleBar (true);
    setContentOwned (new VoicesPage (context), true);
    setResizable (false, false);
    centreAroundComponent (centreAround, getWidth(), getHeight());

    // Like the "Effect Network" window: a click into the editor must not bury the page behind it.
    setAlwaysOnTop (true);
    setVisible (true);
    context.getWindowZoomBroadcaster().addChangeListener (this);
}

VoicesWindow::~VoicesWindow() { context.getWindowZoomBroadcaster().removeChangeListener (this); }

float VoicesWindow::getDesktopScaleFactor() const
{
    return juce::DialogWindow::getDesktopScaleFactor() * context.getWindowZoom();
}

void VoicesWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The same size in the window's own units, so the native window grows or shrinks.
    if (auto* peer = getPeer())
        peer->updateBounds();
}

void VoicesWindow::closeButtonPressed() { setVisible (false); }

bool VoicesWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
