/*
 * Shows the feed's latest scope cycle as a waveform, with a red frame that lights up on clipping
 * and then fades. The timer compares the feed with the cycle painted last and asks for a repaint
 * when they differ or while a clip peak remains. Painting builds the trace, records the cycle for
 * that comparison and lowers the feed's clip peak, so the fade advances only when the view is
 * painted. VisualiserRect lays a caption over it.
 */
#include "editor/views/Visualiser.h"

#include "editor/lookandfeel/EditorTheme.h"
#include "editor/views/ViewBackground.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int scopeFramePeriodMs = 30;
constexpr float clipFrameFallPerFrame = 0.01f;
} // namespace

Visualiser::Visualiser (DisplayFeeds& feedsToShow) : feeds (feedsToShow)
{
    setInterceptsMouseClicks (false, false);
    trace.preallocateSpace (3 * 1024 + 8);
    startTimer (scopeFramePeriodMs);
}

Visualiser::~Visualiser()
{
    stopTimer();
}

void Visualiser::timerCallback()
{
    // In silence the audio thread keeps handing over the same silent cycle, and a faded clip frame
    // stands still: only a picture that differs from the one shown is drawn.
    const auto& snapshot = feeds.getScopeSnapshot();
    // Giving both ends of both ranges makes a different length count as a change, as on the first
    // tick, when no cycle has been painted yet.
    const auto sameCycle = std::equal (shownCycle.begin(), shownCycle.end(), snapshot.getReadPointer (0),
                                       snapshot.getReadPointer (0) + snapshot.getNumSamples());
    if (! sameCycle || feeds.getClipPeak() > 0.0f)
        repaint();
}

void Visualiser::buildTrace (juce::Path& path, const float* samples, int numSamples, int width, int height)
{
    path.clear();
    // One sample would make the division by `last` below a division by zero. The path is already
    // cleared, so the caller gets an empty one.
    if (width <= 0 || numSamples < 2)
        return;

    const auto m = (float) (height / 2);
    const auto last = numSamples - 1;

    // 0 at both edges and 1 over the middle, so the trace always starts and ends on the zero line.
    const auto taper = [width] (int x) {
        // The factor 1.5 flattens the sine's top: the taper reaches 1 at about 23 % of the width
        // and leaves it at about 77 %.
        return juce::jlimit (-1.0f, 1.0f, 1.5f * std::sin (juce::MathConstants<float>::pi * (float) x / (float) width));
    };
    const auto yAt = [&] (int x, float sample) {
        // Where the taper is 1, a sample of 0.5 already reaches the top edge: at height 100, 0.25
        // gives y = 25. A sample that is not finite falls on the zero line, which keeps bad
        // coordinates out of the path.
        const auto y = m - m * taper (x) * 2.0f * sample;
        return std::isfinite (y) ? y : m;
    };

    path.startNewSubPath (0.0f, yAt (0, samples[0]));
    for (int i = 0; i < last; ++i)
    {
        // Multiplying first spreads the rounding and ends exactly at the right edge: five samples
        // over 100 pixels fall on 0, 25, 50, 75 and 100.
        const auto x1 = width * (i + 1) / last;
        path.lineTo ((float) x1, yAt (x1, samples[i + 1]));
    }
}

void Visualiser::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    if (width <= 0 || height <= 0)
        return;

    const auto m = height / 2;
    const auto& theme = EditorTheme::of (*this);
    tint.paint (g, width, height, theme.myFromDrawBackgroundColour);

    constexpr int markerSize = 4;
    g.setColour (juce::Colours::springgreen);
    g.fillRect (0, m - markerSize / 2, markerSize, markerSize);
    g.fillRect (width - markerSize, m - markerSize / 2, markerSize, markerSize);

    const auto& snapshot = feeds.getScopeSnapshot();
    buildTrace (trace, snapshot.getReadPointer (0), snapshot.getNumSamples(), width, height);
    shownCycle.assign (snapshot.getReadPointer (0), snapshot.getReadPointer (0) + snapshot.getNumSamples());
    g.strokePath (trace, juce::PathStrokeType (1.0f));

    // The frame fades by one step per repaint from where the newest overshoot put it.
    const auto peak = feeds.lowerClipPeak (clipFrameFallPerFrame);
    // The added 0.3 keeps a small overshoot visible: a peak of 0.2 gives an alpha of 0.5, and from
    // 0.7 up the frame is opaque. At 0 it disappears at once.
    const auto alpha = peak != 0.0f ? juce::jmin (1.0f, peak + 0.3f) : 0.0f;
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colours::red.withAlpha (juce::jlimit (0.0f, 1.0f, alpha)));
    g.drawRoundedRectangle (bounds, 10.0f, 2.0f);

    g.setColour (theme.mycolour);
    g.drawRoundedRectangle (bounds, 2.0f, 1.0f);
}

//==================================================================================================
VisualiserRect::VisualiserRect (DisplayFeeds& feeds) : visualiser (feeds)
{
    addAndMakeVisible (visualiser);

    label.setText ("Waves", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colours::springgreen);
    label.setInterceptsMouseClicks (false, false);
    // Added after the visualiser, which fills the same bounds, so the caption is drawn on top.
    addAndMakeVisible (label);
}

void VisualiserRect::resized()
{
    visualiser.setBounds (getLocalBounds());
    label.setBounds (ViewBackground::captionBounds (getWidth()));
}
