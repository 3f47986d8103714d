#include "editor/views/SimpleVueMeter.h"

#include "editor/lookandfeel/EditorTheme.h"

#include <cmath>

namespace
{
constexpr int meterFramePeriodMs = 20;
constexpr float meterFloorDb = -100.0f;
constexpr float rangeDb = 106.0f; // -100 dB .. +6 dB
constexpr int barsLeft = 9;
} // namespace

SimpleVueMeter::SimpleVueMeter (DisplayFeeds& feedsToShow) : feeds (feedsToShow)
{
    setInterceptsMouseClicks (false, false);
    startTimer (meterFramePeriodMs);
}

SimpleVueMeter::~SimpleVueMeter()
{
    stopTimer();
}

void SimpleVueMeter::timerCallback()
{
    // Only a level that moves a bar is drawn again: in silence the meter costs nothing.
    const auto height = getHeight();
    for (int channel = 0; channel < 2; ++channel)
    {
        if (barHeight (feeds.getRmsLevel (channel), height) != shownBars[channel])
        {
            repaint();
            return;
        }
    }
}

int SimpleVueMeter::barHeight (float levelDb, int height) noexcept
{
    if (! std::isfinite (levelDb))
        return -1;
    return (int) ((levelDb - meterFloorDb) * (float) (height - 5) / rangeDb);
}

void SimpleVueMeter::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    g.setColour (juce::Colours::black);
    g.fillRect (g.getClipBounds());

    const juce::Rectangle<int> outline (2, 4, juce::jmax (width - 4, 0), juce::jmax (height - 8, 0));
    g.setColour (EditorTheme::of (*this).mybordercolour);
    g.drawRoundedRectangle (outline.toFloat(), 3.0f, 1.0f);

    const auto a = juce::jmax (outline.getWidth() - 12, 0);
    const auto half = (float) a / 2.0f;
    const auto bottom = (float) juce::jmax (outline.getHeight() - 4, 0);

    // A level beyond the top of the range leaves the meter as it is for this repaint (for the
    // left channel, both bars) rather than pinning the bar at the top.
    const float barLefts[] { (float) barsLeft, half + (float) barsLeft };
    const float barWidths[] { juce::jmax (half - 2.0f, 0.0f), juce::jmax (juce::jmin ((float) a - half, half) - 2.0f, 0.0f) };

    g.setColour (juce::Colours::limegreen);
    for (int channel = 0; channel < 2; ++channel)
        shownBars[channel] = barHeight (feeds.getRmsLevel (channel), height);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto h = shownBars[channel];
        if (h < 0 || h > height - 5)
            return;

        const auto hh = (float) juce::jmax (h, 1);
        g.fillRect (barLefts[channel], bottom - hh, barWidths[channel], hh);
    }
}
