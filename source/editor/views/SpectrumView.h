#pragma once

#include "core/DisplayFeeds.h"
#include "editor/views/ViewBackground.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The spectrum of the output over a skewed frequency axis, with a slowly falling peak hold. It
// transforms each block the processor hands over and then hands the block back.
class SpectrumView : public juce::Component,
                     public juce::Timer
{
public:
    static constexpr int fftOrder = 10;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numPoints = 256;

    explicit SpectrumView (DisplayFeeds& feeds);
    ~SpectrumView() override;

    void timerCallback() override;
    void drawNextFrameOfSpectrum();

    // The held levels the path is drawn from, 0..1 of the height above the base line.
    const std::array<float, numPoints>& getDisplayLevels() const noexcept { return scopeData; }

    // The spectrum path as painted in a width × height area; reuses `path`'s storage.
    static void buildSpectrumPath (juce::Path& path, const std::array<float, numPoints>& levels, int width, int height);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    DisplayFeeds& feeds;
    // The block being transformed; the transform works in place over twice its length.
    std::array<float, 2 * fftSize> fftData {};
    juce::dsp::FFT forwardFFT { fftOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) fftSize, juce::dsp::WindowingFunction<float>::hann, true };
    std::array<float, numPoints> scopeData {};
    std::array<float, numPoints> heldLevels {};
    std::array<int, numPoints> pointBins {};
    juce::Path spectrumPath;
    ViewBackground::TintPicture tint;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
