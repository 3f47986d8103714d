// Labels: gui
#include "editor/views/SimpleVueMeter.h"
#include "editor/views/SpectrumView.h"
#include "editor/views/Visualiser.h"
#include "helpers/AllocationCounter.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class Visualisers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        // A dark tint and an invisible outline, so what the views draw reads cleanly over black.
        theme.myFromDrawBackgroundColour = juce::Colour (0x33000000);
        theme.mycolour = juce::Colours::transparentBlack;
        theme.mybordercolour = juce::Colours::black;
    }

    void TearDown() override { gui.reset(); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    EditorTheme theme;
};

bool isSpringGreen (juce::Colour c) { return c.getGreen() > 100 && c.getRed() < 60 && c.getBlue() > 40; }
bool isLimeGreen (juce::Colour c) { return c.getGreen() > 150 && c.getRed() > 20 && c.getRed() < 80 && c.getBlue() < 80; }

// The spectrum hand-over as the audio thread makes it: the block's samples pushed one by one, and
// handed over when the sample after them arrives. Whatever the feed held before is dropped.
void handOverSpectrumBlock (DisplayFeeds& feeds, const std::function<float (int)>& sample)
{
    ASSERT_FALSE (feeds.isSpectrumBlockReady()); // the view gave the last one back

    constexpr int size = DisplayFeeds::spectrumSize;
    juce::AudioBuffer<float> one (1, 1);
    float dropped[size];
    const auto push = [&] (float value) {
        one.setSample (0, 0, value);
        feeds.push (one, 1, 1, 0.0f);
    };

    // The first hand-over shows where the feed's blocks begin.
    while (! feeds.isSpectrumBlockReady())
        push (0.0f);
    feeds.takeSpectrumBlock (dropped);
    for (int i = 1; i < size; ++i)
        push (0.0f);
    push (sample (0)); // hands the zeros over
    feeds.takeSpectrumBlock (dropped);

    for (int i = 1; i < size; ++i)
        push (sample (i));
    push (0.0f);
}

void renderBlocks (ProcessorHarness& harness, int numSamples)
{
    for (int done = 0; done < numSamples; done += harness.blockSize)
        harness.render (harness.blockSize);
}
} // namespace

//==================================================================================================
TEST_F (Visualisers, SilenceDrawsAFlatTraceOnTheZeroLineBetweenTheMarkers)
{
    ProcessorHarness harness (48000.0, 256);
    renderBlocks (harness, 4096);

    constexpr int width = 330, height = 120, zeroLine = height / 2;
    Visualiser scope (harness.feeds());
    TestWindow window (scope, width, height, theme);
    const auto image = renderOnBlack (scope);

    for (int x = 6; x < width - 6; x += 7)
        for (int y = 3; y < height - 3; ++y)
        {
            const auto green = isSpringGreen (image.getPixelAt (x, y));
            if (y == zeroLine || y == zeroLine - 1)
                continue; // the line itself may straddle these two rows
            ASSERT_FALSE (green) << x << "," << y;
        }
    int onLine = 0;
    for (int x = 6; x < width - 6; ++x)
        onLine += isSpringGreen (image.getPixelAt (x, zeroLine)) || isSpringGreen (image.getPixelAt (x, zeroLine - 1)) ? 1 : 0;
    EXPECT_EQ (onLine, width - 12);

    // The end markers sit on the zero line at both edges.
    EXPECT_TRUE (isSpringGreen (image.getPixelAt (1, zeroLine)));
    EXPECT_TRUE (isSpringGreen (image.getPixelAt (width - 2, zeroLine)));
    EXPECT_FALSE (isSpringGreen (image.getPixelAt (1, zeroLine - 4)));
}

TEST_F (Visualisers, TraceShowsTheOutputTripledAndStartsAndEndsOnTheZeroLine)
{
    // Output 0.1 × 0.95 (edge volume) = 0.095; the scope keeps it × 3 and the trace spans ±1 of
    // the half height for ±0.5 of that: 0.285 × 2 = 57 % of the half height above the line.
    ProcessorHarness harness (48000.0, 256);
    harness.useConstantVoice (0.1f);
    harness.set ("volumegen", 1.0f);
    harness.renderWithNoteOn (256);
    renderBlocks (harness, 4096);

    constexpr int width = 330, height = 120, zeroLine = height / 2;
    const auto& snapshot = harness.processor.getDisplayFeeds().getScopeSnapshot();
    ASSERT_EQ (snapshot.getNumSamples(), 1024);
    EXPECT_NEAR (snapshot.getSample (0, 500), 0.285f, 1.0e-5f);

    juce::Path trace;
    Visualiser::buildTrace (trace, snapshot.getReadPointer (0), snapshot.getNumSamples(), width, height);
    juce::Path::Iterator it (trace);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.y1, (float) zeroLine); // the taper is 0 at x = 0
    float lastX = 0.0f, lastY = 0.0f, middleY = 0.0f;
    while (it.next())
    {
        lastX = it.x1;
        lastY = it.y1;
        if (it.x1 == width / 2)
            middleY = it.y1;
    }
    EXPECT_EQ (lastX, (float) width);
    EXPECT_NEAR (lastY, (float) zeroLine, 1.0e-3f); // and 0 at x = W
    EXPECT_NEAR (middleY, zeroLine - 0.57f * zeroLine, 0.01f);

    Visualiser scope (harness.feeds());
    TestWindow window (scope, width, height, theme);
    const auto image = renderOnBlack (scope);
    const auto row = (int) std::floor (zeroLine - 0.57f * zeroLine);
    EXPECT_TRUE (isSpringGreen (image.getPixelAt (width / 2, row)) || isSpringGreen (image.getPixelAt (width / 2, row - 1)));
    EXPECT_FALSE (isSpringGreen (image.getPixelAt (width / 2, zeroLine)));
}

TEST_F (Visualisers, ClipFrameStartsAtTheOvershootAndFadesByOneStepPerRepaint)
{
    // The output 0.95 × master volume; the overshoot is what the clipper cut off.
    struct Case
    {
        float overshoot;
        float alphas[3];
    };
    const Case cases[] {
        { 0.5f, { 0.79f, 0.78f, 0.77f } },
        { 0.8f, { 1.0f, 1.0f, 1.0f } }, // 0.79 + 0.3 is past full opacity
        { 0.71f, { 1.0f, 0.99f, 0.98f } },
        { 0.0f, { 0.0f, 0.0f, 0.0f } },
    };
    constexpr int width = 330, height = 120;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.overshoot);
        ProcessorHarness harness (48000.0, 256);
        harness.useConstantVoice (1.0f);
        harness.set ("volumegen", c.overshoot > 0.0f ? (1.0f + c.overshoot) / 0.95f : 1.0f);
        harness.renderWithNoteOn (256);
        harness.render (256);
        EXPECT_NEAR (harness.feeds().getClipPeak(), c.overshoot, 1.0e-5f);

        Visualiser scope (harness.feeds());
        TestWindow window (scope, width, height, theme);
        for (int frame = 0; frame < 3; ++frame)
        {
            // Each repaint lowers the peak once; the frame's top edge shows it in red over black.
            const auto image = renderOnBlack (scope);
            const auto expectedPeak = c.overshoot > 0.0f ? c.overshoot - 0.01f * (float) (frame + 1) : 0.0f;
            EXPECT_NEAR (harness.feeds().getClipPeak(), expectedPeak, 1.0e-5f);
            const auto top = image.getPixelAt (width / 2, 0);
            EXPECT_NEAR (top.getRed(), c.alphas[frame] * 255.0f, 1.5f) << "frame " << frame;
            EXPECT_LT (top.getGreen(), 3);
        }
    }
}

TEST_F (Visualisers, ANewOvershootIsKeptWhileTheFrameFades)
{
    ProcessorHarness harness (48000.0, 256);
    harness.useConstantVoice (1.0f);
    harness.set ("volumegen", 1.5f / 0.95f);
    harness.renderWithNoteOn (256);
    harness.render (256);
    // The master volume ramps over a block; settle at an output of 1.3 before the view lowers.
    harness.set ("volumegen", 1.3f / 0.95f);
    harness.render (256);
    harness.render (256);

    auto& p = harness.feeds();
    EXPECT_NEAR (p.getClipPeak(), 0.5f, 1.0e-5f);
    EXPECT_NEAR (p.lowerClipPeak (0.01f), 0.49f, 1.0e-5f);

    struct Step
    {
        float output;
        float peakAfter;
    };
    const Step steps[] {
        { 1.3f, 0.49f }, // a smaller overshoot does not lower what is shown
        { 1.6f, 0.6f }, // a larger one raises it at once
        { 0.5f, 0.6f }, // no overshoot leaves it
    };
    for (const auto& s : steps)
    {
        harness.set ("volumegen", s.output / 0.95f);
        harness.render (256);
        harness.render (256);
        EXPECT_NEAR (p.getClipPeak(), s.peakAfter, 1.0e-5f) << s.output;
    }
}

//==================================================================================================
TEST_F (Visualisers, SpectrumOfSilenceLiesOnItsBaseLine)
{
    ProcessorHarness harness (48000.0, 256);
    renderBlocks (harness, 2048);
    ASSERT_TRUE (harness.feeds().isSpectrumBlockReady());

    constexpr int width = 330, height = 120, base = height - 20;
    SpectrumView spectrum (harness.feeds());
    TestWindow window (spectrum, width, height, theme);
    spectrum.timerCallback();
    EXPECT_FALSE (harness.feeds().isSpectrumBlockReady()); // handed back for the next block

    for (const auto level : spectrum.getDisplayLevels())
        ASSERT_EQ (level, 0.0f);

    const auto image = renderOnBlack (spectrum);
    const auto isOrange = [] (juce::Colour c) { return c.getRed() > 90 && c.getGreen() > 40 && c.getBlue() < 40; };
    for (int x = 15; x < width - 15; x += 5)
    {
        EXPECT_TRUE (isOrange (image.getPixelAt (x, base)) || isOrange (image.getPixelAt (x, base - 1))) << x;
        for (int y = 30; y < base - 3; ++y)
            ASSERT_FALSE (isOrange (image.getPixelAt (x, y))) << x << "," << y;
    }
}

TEST_F (Visualisers, SpectrumPeakFallsOneHundredthPerProcessedBlock)
{
    ProcessorHarness harness (48000.0, 256);
    auto& p = harness.feeds();
    SpectrumView spectrum (p);
    spectrum.stopTimer(); // the test hands the blocks over itself

    // A sine of amplitude 0.5 on bin 40: the Hann window keeps half of 1024 × 0.5, 256, which is
    // 12 dB below the full-scale reference of 1024, so the peak shows at 88 % of the height.
    handOverSpectrumBlock (p, [] (int i) { return 0.5f * std::sin (juce::MathConstants<float>::twoPi * 40.0f * (float) i / 1024.0f); });
    spectrum.timerCallback();
    const auto afterSine = spectrum.getDisplayLevels();
    const auto peak = *std::max_element (afterSine.begin(), afterSine.end());
    EXPECT_NEAR (peak, (100.0f - 12.041f) / 100.0f, 0.005f);
    EXPECT_EQ (afterSine[0], 0.0f); // nothing at DC

    // No new block: nothing moves.
    spectrum.timerCallback();
    EXPECT_EQ (spectrum.getDisplayLevels(), afterSine);

    for (int block = 1; block <= 3; ++block)
    {
        handOverSpectrumBlock (p, [] (int) { return 0.0f; });
        spectrum.timerCallback();
        const auto& levels = spectrum.getDisplayLevels();
        for (size_t i = 0; i < levels.size(); ++i)
        {
            if (afterSine[i] > 0.03f)
            {
                ASSERT_NEAR (levels[i], afterSine[i] - 0.01f * (float) block, 1.0e-5f) << i << " after " << block;
            }
        }
    }
}

TEST_F (Visualisers, SpectrumFrameAllocatesNothing)
{
    ProcessorHarness harness (48000.0, 256);
    SpectrumView spectrum (harness.feeds());
    spectrum.stopTimer();
    handOverSpectrumBlock (harness.feeds(), [] (int i) { return std::sin (0.3f * (float) i); });

    AllocationCounter counter;
    spectrum.timerCallback(); // takes the block and transforms it
    EXPECT_FALSE (harness.feeds().isSpectrumBlockReady());
    EXPECT_EQ (counter.allocations(), 0);
}

//==================================================================================================
TEST_F (Visualisers, MeterBarsRiseFromTheBaseLineAndALevelAboveTheRangeHidesThem)
{
    // H = 111: a bar of (level + 100) × 106 / 106 pixels, base line at H − 12.
    constexpr int width = 30, height = 111, base = height - 12;
    // Levels as constant output amplitudes: 0 is silence (-100 dB), 1 is 0 dB, 0.0101 about
    // -39.9 dB, 2 about +6.02 dB and 2.3 about +7.2 dB.
    struct Case
    {
        float left, right;
        int leftBar, rightBar;
    }; // -1: not drawn
    const Case cases[] {
        { 0.0f, 0.0f, 1, 1 }, // silence: 1 pixel
        { 1.0f, 0.0101f, 100, 60 },
        { 2.0f, 2.0f, 106, 106 }, // the top of the range
        { 1.0f, 2.3f, 100, -1 }, // above it: that bar is not drawn
        { 2.3f, 1.0f, -1, -1 }, // the left one stops the painting
    };

    ProcessorHarness harness (48000.0, 256);
    renderBlocks (harness, 1024);
    EXPECT_EQ (harness.processor.getDisplayFeeds().getRmsLevel (0), -100.0f); // silence

    // Never prepared, so the meters take every level at once instead of falling over 0.5 s.
    DisplayFeeds feeds;
    SimpleVueMeter meter (feeds);
    TestWindow window (meter, width, height, theme);

    const int columns[2] { 10, 19 }; // inside the left and the right bar
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.left) + " / " + juce::String (c.right));
        juce::AudioBuffer<float> block (2, 64);
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            block.setSample (0, i, c.left);
            block.setSample (1, i, c.right);
        }
        feeds.push (block, 2, block.getNumSamples(), 0.0f);
        const auto image = renderOnBlack (meter);

        const int expected[2] { c.leftBar, c.rightBar };
        for (int ch = 0; ch < 2; ++ch)
        {
            int top = -1, count = 0;
            for (int y = 0; y < height; ++y)
                if (isLimeGreen (image.getPixelAt (columns[ch], y)))
                {
                    top = top < 0 ? y : top;
                    ++count;
                }
            const auto visible = juce::jmin (expected[ch], base); // a full bar runs past the top
            EXPECT_EQ (count, expected[ch] < 0 ? 0 : visible) << "channel " << ch;
            if (expected[ch] > 0)
            {
                EXPECT_EQ (top, base - visible) << "channel " << ch;
            }
        }
    }
}

namespace
{
// A live display in a window of its own, counting the times it is drawn.
template <typename View>
struct CountedPaints : View
{
    using View::View;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        View::paint (g);
    }
    int paints = 0;
};

// Hands the displays `seconds` of output as 256-sample blocks (a 440 Hz sine whose level swells
// from 0 to `level`, or silence), running the message loop between blocks as a host's GUI would.
void play (DisplayFeeds& feeds, float peakLevel, double seconds)
{
    juce::AudioBuffer<float> block (2, 256);
    static int position = 0;
    const auto numBlocks = (int) (seconds * 48000.0 / 256.0);
    for (int b = 0; b < numBlocks; ++b)
    {
        const auto level = peakLevel * (float) (b + 1) / (float) numBlocks;
        for (int i = 0; i < 256; ++i, ++position)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, i, level * std::sin (juce::MathConstants<float>::twoPi * 440.0f * (float) position / 48000.0f));
        feeds.push (block, 2, 256, 0.0f);
        GuiDriver::pump (5);
    }
}
} // namespace

// The scope, the meter and the spectrum draw only a picture that changed: while sound plays they follow it, and
// once the output is silent (and the meter has fallen) they stop drawing altogether.
TEST_F (Visualisers, SilenceStopsTheLiveDisplaysFromDrawing)
{
    DisplayFeeds feeds;
    feeds.prepare (48000.0);
    juce::Component window;
    CountedPaints<Visualiser> scope (feeds);
    CountedPaints<SimpleVueMeter> meter (feeds);
    CountedPaints<SpectrumView> spectrum (feeds);
    window.setSize (740, 120);
    scope.setBounds (0, 0, 330, 117);
    meter.setBounds (340, 0, 30, 117);
    spectrum.setBounds (380, 0, 330, 117);
    window.addAndMakeVisible (scope);
    window.addAndMakeVisible (meter);
    window.addAndMakeVisible (spectrum);
    window.addToDesktop (0);
    window.setVisible (true);

    play (feeds, 0.5f, 0.3);
    scope.paints = meter.paints = spectrum.paints = 0;
    play (feeds, 0.5f, 0.5);
    EXPECT_GT (scope.paints, 5) << "sound is drawn";
    EXPECT_GT (meter.paints, 5);
    EXPECT_GT (spectrum.paints, 5);

    play (feeds, 0.0f, 2.0); // the meter and the spectrum fall to their floors
    scope.paints = meter.paints = spectrum.paints = 0;
    play (feeds, 0.0f, 0.5);
    EXPECT_EQ (scope.paints, 0) << "silence is not drawn again";
    EXPECT_EQ (meter.paints, 0);
    EXPECT_EQ (spectrum.paints, 0);
}

TEST_F (Visualisers, VisualisersPaintSafelyAtAnySize)
{
    ProcessorHarness harness (48000.0, 256);
    harness.useConstantVoice (0.4f);
    harness.set ("volumegen", 2.0f);
    harness.renderWithNoteOn (256);
    renderBlocks (harness, 2048);

    VisualiserRect scope (harness.feeds());
    SpectrumView spectrum (harness.feeds());
    SimpleVueMeter meter (harness.feeds());
    spectrum.timerCallback();

    for (const auto size : { juce::Point<int> (0, 0), { 0, 50 }, { 50, 0 }, { 1, 1 }, { 3, 2 }, { 12, 9 } })
    {
        SCOPED_TRACE (size.toString());
        for (juce::Component* view : std::initializer_list<juce::Component*> { &scope, &spectrum, &meter })
        {
            view->setSize (size.x, size.y);
            renderOnBlack (*view);
        }

        juce::Path trace;
        const auto& snapshot = harness.processor.getDisplayFeeds().getScopeSnapshot();
        Visualiser::buildTrace (trace, snapshot.getReadPointer (0), snapshot.getNumSamples(), size.x, size.y);
        EXPECT_TRUE (size.x == 0 ? trace.isEmpty() : std::isfinite (trace.getBounds().getWidth() + trace.getBounds().getHeight()));

        juce::Path spectrumPath;
        SpectrumView::buildSpectrumPath (spectrumPath, spectrum.getDisplayLevels(), size.x, size.y);
        EXPECT_TRUE (std::isfinite (spectrumPath.getBounds().getWidth() + spectrumPath.getBounds().getHeight()));
    }

    EXPECT_LT (SimpleVueMeter::barHeight (std::nanf (""), 100), 0);
    EXPECT_LT (SimpleVueMeter::barHeight (std::numeric_limits<float>::infinity(), 100), 0);
}
