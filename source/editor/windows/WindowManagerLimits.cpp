#include "editor/windows/WindowManagerLimits.h"

#include <cmath>

namespace
{
// More than the frame of any window manager's theme, in the desktop's pixels.
constexpr int largestFrame = 200;
// How soon a frame the window manager has just put on is taken into the limits.
constexpr int followIntervalMs = 40;
} // namespace

WindowManagerLimits::WindowManagerLimits (juce::ResizableWindow& windowToLimit) : window (windowToLimit)
{
    startTimer (followIntervalMs);
}

WindowManagerLimits::~WindowManagerLimits()
{
    stopTimer();
    if (auto* peer = window.getPeer(); peer != nullptr && peer->getConstrainer() == &announced)
        peer->setConstrainer (nullptr);
}

void WindowManagerLimits::update()
{
    auto* peer = window.getPeer();
    const auto* own = window.getConstrainer();
    if (peer == nullptr || own == nullptr)
        return;

    // The peer's bounds are the window's drawn at its zoom; JUCE multiplies the limits by the
    // platform's scale and then takes off the frame as it knows it.
    const auto zoom = (double) window.getDesktopScaleFactor();
    const auto platformScale = juce::jmax (0.01, peer->getPlatformScaleFactor());
    const auto knownFrame = peer->getFrameSizeIfPresent();
    const auto frame = knownFrame ? *knownFrame : juce::BorderSize<int>();
    const auto frameUnknown = ! knownFrame || (frame.getLeftAndRight() == 0 && frame.getTopAndBottom() == 0);

    const auto least = [&] (int size, int frameSize) { return (int) std::floor (size * zoom + frameSize / platformScale); };
    const auto most = [&] (int size, int frameSize) {
        return (int) std::ceil (size * zoom + (frameUnknown ? largestFrame : frameSize) / platformScale);
    };
    const auto minW = least (own->getMinimumWidth(), frame.getLeftAndRight());
    const auto minH = least (own->getMinimumHeight(), frame.getTopAndBottom());
    const auto maxW = most (own->getMaximumWidth(), frame.getLeftAndRight());
    const auto maxH = most (own->getMaximumHeight(), frame.getTopAndBottom());

    if (announced.getMinimumWidth() != minW || announced.getMinimumHeight() != minH
        || announced.getMaximumWidth() != maxW || announced.getMaximumHeight() != maxH)
        announced.setSizeLimits (minW, minH, maxW, maxH);
    if (peer->getConstrainer() != &announced)
        peer->setConstrainer (&announced);
}

void WindowManagerLimits::timerCallback()
{
    // The window manager's frame becomes known in an event no component hears of.
    if (window.isShowing())
        update();
}
