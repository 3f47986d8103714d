#pragma once

#include "core/DisplayFeeds.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The stereo level meter: one bar per channel rising from a fixed base line, -100 dB to +6 dB.
class SimpleVueMeter : public juce::Component,
                       private juce::Timer
{
public:
    explicit SimpleVueMeter (DisplayFeeds& feeds);
    ~SimpleVueMeter() override;

    // Height in pixels of a bar for `levelDb` in a meter `height` pixels high; below 0 or above
    // the range means the bar is not drawn.
    static int barHeight (float levelDb, int height) noexcept;

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    DisplayFeeds& feeds;
    int shownBars[2] { -1, -1 }; // the bar heights painted last

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleVueMeter)
};
