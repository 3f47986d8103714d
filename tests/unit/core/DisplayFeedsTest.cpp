// Labels: none
#include "core/DisplayFeeds.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The clip frame fades by one step per repaint from the overshoot the audio thread reported. An
// infinite overshoot, or one so large that a step is lost to float rounding (above about 2.6e5
// 0.01 is below half the spacing of floats), would keep it red for the life of the instance.
TEST (DisplayFeeds, ClipFrameFadesOutAfterAnyOvershoot)
{
    constexpr float step = 0.01f;
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float overshoot;
        float shown;
    };
    const Case cases[] {
        { 0.5f, 0.5f }, // an ordinary overshoot is shown as it is
        { 3.0e5f, DisplayFeeds::maximumOvershoot },
        { 1.0e30f, DisplayFeeds::maximumOvershoot },
        { infinity, DisplayFeeds::maximumOvershoot },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    juce::AudioBuffer<float> silence (1, 64);
    silence.clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.overshoot);
        DisplayFeeds feeds;
        feeds.push (silence, 1, 64, c.overshoot);
        EXPECT_EQ (feeds.getClipPeak(), c.shown);

        const auto repaints = (int) std::ceil (DisplayFeeds::maximumOvershoot / step) + 2;
        auto shown = feeds.getClipPeak();
        for (int i = 0; i < repaints && shown > 0.0f; ++i)
            shown = feeds.lowerClipPeak (step);
        EXPECT_LE (shown, 0.0f) << "the frame stays red";
    }

    // The same through the processor: an output that overflows to infinity.
    ProcessorHarness harness (48000.0, 256);
    harness.useConstantVoice (infinity);
    harness.renderWithNoteOn (256);
    harness.render (256);
    EXPECT_EQ (harness.feeds().getClipPeak(), DisplayFeeds::maximumOvershoot);
}
