#include "GuiTestSupport.h"

namespace juce
{
// JUCE's message loop step (juce_events); the library is built without modal loops, so the
// tests drive the loop through it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position,
                                juce::ModifierKeys buttons, juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1,
                             position != downPosition);
}

void dragOn (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
             juce::ModifierKeys buttons, int steps)
{
    component.mouseEnter (mouseEventFor (component, from, {}, from));
    component.mouseDown (mouseEventFor (component, from, buttons, from));
    for (int step = 1; step <= steps; ++step)
    {
        const auto at = from + (to - from) * ((float) step / (float) steps);
        component.mouseDrag (mouseEventFor (component, at, buttons, from));
    }
    component.mouseUp (mouseEventFor (component, to, {}, from));
}

void sendThroughPeer (juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr);
    if (peer == nullptr)
        return;
    juce::ModifierKeys::currentModifiers = keys;
    const auto inPeer = peer->getComponent().getLocalPoint (&target, at).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, keys,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}

void clickThroughPeer (juce::Component& target, juce::Point<int> at, juce::ModifierKeys keys)
{
    sendThroughPeer (target, at, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    sendThroughPeer (target, at, keys.withoutMouseButtons());
    juce::ModifierKeys::currentModifiers = {};
}

void dragUpThroughPeer (juce::Component& target, int pixels, juce::ModifierKeys keys)
{
    const auto centre = target.getLocalBounds().getCentre();
    const auto held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
    sendThroughPeer (target, centre, held);
    for (int step = 1; step <= 4; ++step)
        sendThroughPeer (target, centre.translated (0, -pixels * step / 4), held);
    sendThroughPeer (target, centre.translated (0, -pixels), keys.withoutMouseButtons());
    juce::ModifierKeys::currentModifiers = {};
}

juce::Image renderOnBlack (juce::Component& component)
{
    juce::Image image (juce::Image::RGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    component.paintEntireComponent (g, true);
    return image;
}

TestWindow::TestWindow (juce::Component& content, int width, int height)
    : window (std::make_unique<juce::DocumentWindow> ("QuorlSynth test", juce::Colours::black, 0))
{
    content.setSize (width, height);
    window->setContentNonOwned (&content, true);
    window->setVisible (true);
}

TestWindow::~TestWindow()
{
    window->clearContentComponent();
}
