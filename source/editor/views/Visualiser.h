#pragma once

#include "core/DisplayFeeds.h"
#include "editor/views/ViewBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The oscilloscope: the newest 1024-sample cycle of the output, tapered to the zero line at both
// ends, and a red frame while the output has recently been clipped.
class Visualiser : public juce::Component,
                   private juce::Timer
{
public:
    explicit Visualiser (DisplayFeeds& feeds);
    ~Visualiser() override;

    // The trace of `samples` as painted in a width × height area; reuses `trace`'s storage.
    static void buildTrace (juce::Path& trace, const float* samples, int numSamples, int width, int height);

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    DisplayFeeds& feeds;
    juce::Path trace;
    ViewBackground::TintPicture tint;
    std::vector<float> shownCycle; // the cycle painted last

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Visualiser)
};

// The oscilloscope panel of the editor's bottom strip: the scope with its "Waves" caption.
class VisualiserRect : public juce::Component
{
public:
    explicit VisualiserRect (DisplayFeeds& feeds);

    void resized() override;

private:
    Visualiser visualiser;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VisualiserRect)
};
