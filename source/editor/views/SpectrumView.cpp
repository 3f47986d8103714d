/*
 * Draws the output's spectrum as a curve that holds its peaks. The constructor fixes which FFT bin
 * each display point reads; a timer then polls the feed, and a new block is windowed, transformed
 * in place and turned into held levels. Only a change in those levels asks for a repaint, which
 * builds the path from them. Timer callbacks and painting share the message thread, so the levels
 * need no lock.
 */
#include "editor/views/SpectrumView.h"

#include "editor/lookandfeel/EditorTheme.h"
#include "editor/views/ViewBackground.h"

#include <cmath>

namespace
{
constexpr int spectrumFramePeriodMs = 16;
constexpr float peakFallPerBlock = 0.01f;
constexpr float spectrumFloorDb = -100.0f;
constexpr int spectrumSideMargin = 10;
constexpr int baseLineFromBottom = 20;
} // namespace

SpectrumView::SpectrumView (DisplayFeeds& feedsToShow) : feeds (feedsToShow)
{
    setInterceptsMouseClicks (false, false);

    // Low frequencies get most of the width: the display points sit on a skewed axis.
    for (int i = 0; i < numPoints; ++i)
    {
        // Point 128 reads bin 66 and point 255 bin 343, so half the width covers about an eighth
        // of the 512 bins. As i stays below numPoints, the logarithm never gets 0.
        const auto skewedX = 1.0f - std::exp (std::log (1.0f - (float) i / (float) numPoints) * 0.2f);
        pointBins[(size_t) i] = juce::jmin ((int) (skewedX * (float) fftSize * 0.5f), fftSize / 2);
    }

    spectrumPath.preallocateSpace (3 * numPoints + 8);

    label.setText ("Spectrum", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colours::orange);
    addAndMakeVisible (label);

    startTimer (spectrumFramePeriodMs);
}

SpectrumView::~SpectrumView()
{
    stopTimer();
}

void SpectrumView::timerCallback()
{
    if (! feeds.takeSpectrumBlock (fftData.data()))
        return;

    // Silence keeps handing over blocks that leave every level where it is: those are not drawn.
    const auto shown = scopeData;
    drawNextFrameOfSpectrum();
    if (scopeData != shown)
        repaint();
}

void SpectrumView::drawNextFrameOfSpectrum()
{
    auto* data = fftData.data();
    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
    window.multiplyWithWindowingTable (data, (size_t) fftSize);
    forwardFFT.performFrequencyOnlyForwardTransform (data);

    const auto fftSizeDb = juce::Decibels::gainToDecibels ((float) fftSize);
    for (size_t i = 0; i < (size_t) numPoints; ++i)
    {
        // Subtracting the FFT size in dB, about 60.2, puts a constant signal of 1 at 0 dB. Then
        // -50 dB gives level 0.5, and louder than 0 dB stays at 1.
        const auto db = juce::Decibels::gainToDecibels (data[pointBins[i]], spectrumFloorDb) - fftSizeDb;
        auto level = db < spectrumFloorDb ? 0.0f : (juce::jmin (db, 0.0f) - spectrumFloorDb) / -spectrumFloorDb;
        if (! std::isfinite (level))
            level = 0.0f;

        // A higher level is taken at once; otherwise the peak sinks by 0.01 a block, so a full one
        // needs about 100 blocks to vanish.
        auto& held = heldLevels[i];
        if (level > held)
            held = level;
        else if (held > 0.0f)
            held -= peakFallPerBlock;

        scopeData[i] = held;
    }
}

void SpectrumView::buildSpectrumPath (juce::Path& path, const std::array<float, numPoints>& levels, int width, int height)
{
    path.clear();
    const auto base = (float) (height - baseLineFromBottom);
    const auto span = width - 2 * spectrumSideMargin;

    path.startNewSubPath ((float) spectrumSideMargin, base);
    // At height 120 the base line is y = 100, so level 0.5 lands on y = 50 and level 1 on the top
    // edge.
    for (int i = 1; i < numPoints; ++i)
        path.lineTo ((float) (spectrumSideMargin + span * i / (numPoints - 1)), base - levels[(size_t) i] * base);
    path.lineTo ((float) (width - spectrumSideMargin), base);
}

void SpectrumView::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    if (width <= 0 || height <= 0)
        return;

    const auto& theme = EditorTheme::of (*this);
    tint.paint (g, width, height, theme.myFromDrawBackgroundColour);

    buildSpectrumPath (spectrumPath, scopeData, width, height);
    g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0xCC));
    g.strokePath (spectrumPath, juce::PathStrokeType (1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::butt));
    // The shadow is made from the filled path, so it also tints the area between curve and base
    // line.
    juce::DropShadow (juce::Colours::yellow.withAlpha ((juce::uint8) 0x80), 1, {}).drawForPath (g, spectrumPath);

    g.setColour (theme.mycolour);
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 2.0f, 1.0f);
}

void SpectrumView::resized()
{
    label.setBounds (ViewBackground::captionBounds (getWidth()));
}
