// Labels: none
#include "editor/lookandfeel/KnobLookAndFeel.h"
#include "editor/lookandfeel/KnobLookAndFeel2.h"
#include "editor/lookandfeel/KnobLookAndFeel3.h"
#include "editor/lookandfeel/KnobLookAndFeelSpecialForEffect.h"
#include "editor/lookandfeel/MyLookAndFeel.h"
#include "editor/lookandfeel/MyLookAndFeelx.h"
#include "editor/lookandfeel/TabLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// The look-and-feel classes are drawn into images, without a window: what a knob shows is
// compared pixel by pixel with the frame of its strip that it should show.
namespace
{
enum class Knob
{
    groups,
    lfo,
    filter,
    effect
};

struct KnobKind
{
    const char* name;
    Knob knob;
    int frameSize;
};

const KnobKind knobKinds[] = {
    { "KnobLookAndFeel", Knob::groups, 38 },
    { "KnobLookAndFeel2", Knob::lfo, 32 },
    { "KnobLookAndFeel3", Knob::filter, 32 },
    { "KnobLookAndFeelSpecialForEffect", Knob::effect, 38 },
};

std::unique_ptr<FilmstripKnobLookAndFeel> makeLookAndFeel (Knob knob)
{
    switch (knob)
    {
        case Knob::groups:
            return std::make_unique<KnobLookAndFeel>();
        case Knob::lfo:
            return std::make_unique<KnobLookAndFeel2>();
        case Knob::filter:
            return std::make_unique<KnobLookAndFeel3>();
        case Knob::effect:
            return std::make_unique<KnobLookAndFeelSpecialForEffect>();
    }
    return {};
}

// A rotary knob without text box, as the editor's knob groups and effect panels build them.
struct KnobCell
{
    explicit KnobCell (Knob knob) : lookAndFeel (makeLookAndFeel (knob))
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 50, 11);
        slider.setLookAndFeel (lookAndFeel.get());
    }

    ~KnobCell() { slider.setLookAndFeel (nullptr); }

    juce::Image draw (int width, int height)
    {
        slider.setSize (width, height);
        return slider.createComponentSnapshot (slider.getLocalBounds(), false);
    }

    std::unique_ptr<FilmstripKnobLookAndFeel> lookAndFeel;
    juce::Slider slider;
};

// Every pixel of the cell equals the strip's frame placed with its top-left corner at topLeft;
// the rest of the cell is untouched.
testing::AssertionResult showsFrame (const juce::Image& cell, const juce::Image& strip, int frame,
                                     juce::Point<int> topLeft)
{
    const auto size = strip.getWidth();
    const juce::Rectangle<int> frameArea (topLeft.x, topLeft.y, size, size);
    int wrong = 0;
    juce::String firstWrong;

    for (int y = 0; y < cell.getHeight(); ++y)
    {
        for (int x = 0; x < cell.getWidth(); ++x)
        {
            const auto expected = frameArea.contains (x, y)
                ? strip.getPixelAt (x - topLeft.x, frame * size + y - topLeft.y)
                : juce::Colours::transparentBlack;
            const auto actual = cell.getPixelAt (x, y);
            if (actual.getARGB() != expected.getARGB() && ! (actual.getAlpha() == 0 && expected.getAlpha() == 0))
            {
                if (wrong++ == 0)
                    firstWrong << "(" << x << ", " << y << "): " << actual.toDisplayString (true)
                               << " instead of " << expected.toDisplayString (true);
            }
        }
    }

    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ from frame " << frame << " at ("
                                       << topLeft.x << ", " << topLeft.y << "), first at " << firstWrong;
}

// Where each kind of knob puts its image in a width × height cell, truncated towards zero: the
// filmstrip knobs at the top-left of the largest centred square, the effect knob centred; both
// one pixel to the left.
juce::Point<int> expectedTopLeft (Knob knob, int width, int height, int frameSize)
{
    const auto half = (float) (knob == Knob::effect ? frameSize : juce::jmin (width, height)) * 0.5f;
    return { (int) ((float) width * 0.5f - half - 1.0f), (int) ((float) height * 0.5f - half) };
}

} // namespace

TEST (LookAndFeel, KnobImagesHaveTheirSizesAndThirtyOneFrames)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        Knob knob;
        int width, height;
    };
    const Case cases[] = { { Knob::groups, 38, 1178 }, { Knob::lfo, 32, 992 }, { Knob::filter, 32, 992 }, { Knob::effect, 38, 1178 } };

    for (const auto& c : cases)
    {
        const auto lookAndFeel = makeLookAndFeel (c.knob);
        const auto& image = lookAndFeel->getKnobImage();
        SCOPED_TRACE (c.width);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_EQ (lookAndFeel->getNumFrames(), 31);
        EXPECT_EQ (lookAndFeel->findColour (juce::Slider::thumbColourId), juce::Colours::red);

        // Neighbouring frames differ, or a knob would not move for a step of its value.
        for (int frame = 1; frame < 31; ++frame)
        {
            const auto size = image.getWidth();
            const auto previous = image.getClippedImage ({ 0, (frame - 1) * size, size, size });
            const auto current = image.getClippedImage ({ 0, frame * size, size, size });
            bool differs = false;
            for (int y = 0; y < size && ! differs; ++y)
                for (int x = 0; x < size && ! differs; ++x)
                    differs = previous.getPixelAt (x, y) != current.getPixelAt (x, y);
            EXPECT_TRUE (differs) << "frame " << frame << " repeats frame " << frame - 1;
        }
    }

    // The effect knob's strip is the knob groups' one, decoded once.
    KnobLookAndFeel groups;
    KnobLookAndFeelSpecialForEffect effect;
    EXPECT_EQ (groups.getKnobImage(), effect.getKnobImage());
}

// The coloured pointer turns clockwise from about 7:30 (frame 0) to about 4:30 (frame 30); the
// coloured ring grows clockwise from 7:30, so the centre of its lit arc ends at 12 o'clock.
TEST (LookAndFeel, KnobImagesTurnClockwise)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        Knob knob;
        bool ring;
        float searchRadiusShare; // of the frame size: the pointers lie on the knob, inside the tick ring
    };
    const Case cases[] = { { Knob::groups, false, 0.37f }, { Knob::lfo, true, 0.5f }, { Knob::filter, false, 0.4f } };

    constexpr auto degrees = 180.0 / juce::MathConstants<double>::pi;
    for (const auto& c : cases)
    {
        const auto lookAndFeel = makeLookAndFeel (c.knob);
        const auto& image = lookAndFeel->getKnobImage();
        const auto size = image.getWidth();
        SCOPED_TRACE (size);

        double previousAngle = -360.0;
        for (int frame = 0; frame < 31; ++frame)
        {
            double sumX = 0.0, sumY = 0.0;
            int count = 0;
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x)
                {
                    const juce::Point<float> offset ((float) x + 0.5f - (float) size * 0.5f,
                                                     (float) y + 0.5f - (float) size * 0.5f);
                    const auto pixel = image.getPixelAt (x, frame * size + y);
                    const auto isAccent = pixel.getAlpha() > 200 && pixel.getSaturation() > 0.45f
                        && pixel.getBrightness() > 0.5f;
                    if (isAccent && offset.getDistanceFromOrigin() < c.searchRadiusShare * (float) size)
                    {
                        sumX += offset.x;
                        sumY += offset.y;
                        ++count;
                    }
                }
            }
            if (c.ring && frame == 0)
            {
                EXPECT_EQ (count, 0) << "the ring is lit at the minimum";
                continue;
            }
            ASSERT_GT (count, 0) << "frame " << frame << " has no coloured pointer or ring";

            // 0 at 12 o'clock, growing clockwise
            const auto angle = std::atan2 (sumX, -sumY) * degrees;
            EXPECT_GT (angle, previousAngle) << "frame " << frame;
            previousAngle = angle;

            if (frame == (c.ring ? 1 : 0))
            {
                EXPECT_NEAR (angle, -135.0, 20.0);
            }
            if (frame == 30)
            {
                EXPECT_NEAR (angle, c.ring ? 0.0 : 135.0, 20.0);
            }
        }
    }
}

// The frame follows the value's linear position in the range, rounded up, whatever the skew.
TEST (LookAndFeel, KnobShowsTheFrameOfItsLinearPosition)
{
    juce::ScopedJuceInitialiser_GUI gui;

    // The distortion's post-filter cutoff: 100 .. 20000 Hz, step 1, skewed towards low values.
    const juce::NormalisableRange<double> cutoff (100.0, 20000.0, 1.0, 0.25506973);
    const juce::NormalisableRange<double> linear (0.0, 100.0);
    const juce::NormalisableRange<double> bipolar (-24.0, 24.0);

    struct Case
    {
        const char* what;
        juce::NormalisableRange<double> range;
        double value;
        int frame;
    };
    const Case cases[] = {
        { "minimum", linear, 0.0, 0 },
        { "a hair above the minimum", linear, 1.0e-6, 1 },
        { "maximum", linear, 100.0, 30 },
        { "half-way", linear, 50.0, 15 },
        { "just below half-way rounds up", linear, 49.0, 15 },
        { "just above half-way rounds up", linear, 51.0, 16 },
        { "bipolar centre", bipolar, 0.0, 15 },
        { "bipolar, a little above the minimum", bipolar, -23.9, 1 },
        { "skewed range at its minimum", cutoff, 100.0, 0 },
        { "skewed range, middle of the drag travel", cutoff, cutoff.convertFrom0to1 (0.5), 2 },
        { "skewed range at its maximum", cutoff, 20000.0, 30 },
    };

    constexpr int cellSize = 100;
    for (const auto& kind : knobKinds)
    {
        KnobCell cell (kind.knob);
        // the effect knob's value text is checked on its own
        cell.slider.textFromValueFunction = [] (double) { return juce::String(); };
        const auto& strip = cell.lookAndFeel->getKnobImage();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + c.what);
            cell.slider.setNormalisableRange (c.range);
            cell.slider.setValue (c.value, juce::dontSendNotification);
            if (c.range.skew != 1.0 && c.value > c.range.start && c.value < c.range.end)
            {
                ASSERT_NEAR (cell.slider.valueToProportionOfLength (cell.slider.getValue()), 0.5, 0.01);
            }

            EXPECT_EQ (cell.lookAndFeel->getFrameIndex (cell.slider), c.frame);
            EXPECT_TRUE (showsFrame (cell.draw (cellSize, cellSize), strip, c.frame,
                                     expectedTopLeft (kind.knob, cellSize, cellSize, kind.frameSize)));
        }
    }
}

TEST (LookAndFeel, KnobImageKeepsItsSizeAndPlaceInAnyCell)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Cell
    {
        int width, height;
    };
    // square, wide, tall, and smaller than the image (which is cut at the edges)
    const Cell cells[] = { { 100, 100 }, { 100, 60 }, { 60, 100 }, { 41, 41 }, { 41, 60 }, { 60, 41 }, { 30, 30 }, { 20, 36 } };

    for (const auto& kind : knobKinds)
    {
        KnobCell cell (kind.knob);
        cell.slider.textFromValueFunction = [] (double) { return juce::String(); };
        cell.slider.setRange (0.0, 1.0);
        cell.slider.setValue (0.31, juce::dontSendNotification);
        const auto frame = 10;

        for (const auto& size : cells)
        {
            SCOPED_TRACE (juce::String (kind.name) + juce::String::formatted (", %d x %d", size.width, size.height));
            EXPECT_TRUE (showsFrame (cell.draw (size.width, size.height), cell.lookAndFeel->getKnobImage(), frame,
                                     expectedTopLeft (kind.knob, size.width, size.height, kind.frameSize)));
        }
    }

    // the two placements in numbers, for a 100-pixel cell and the 38-pixel frame
    EXPECT_EQ (expectedTopLeft (Knob::groups, 100, 100, 38), juce::Point<int> (-1, 0));
    EXPECT_EQ (expectedTopLeft (Knob::effect, 100, 100, 38), juce::Point<int> (30, 31));
}

// Where the editor is shown at twice its size (a host's scale, a HiDPI screen, the 200 % picture),
// every knob shows its frame from the strip with twice the pixels a side, pixel for pixel in the
// same place, and not its small frame blown up.
TEST (LookAndFeel, KnobsShownAtTwiceTheSizeDrawTheirDoubleStrip)
{
    juce::ScopedJuceInitialiser_GUI gui;

    for (const auto& kind : knobKinds)
    {
        SCOPED_TRACE (kind.name);
        KnobCell cell (kind.knob);
        cell.slider.textFromValueFunction = [] (double) { return juce::String(); };
        cell.slider.setRange (0.0, 1.0);
        cell.slider.setValue (0.31, juce::dontSendNotification);
        const auto frame = 10;

        const auto& small = cell.lookAndFeel->getKnobImage();
        const auto& doubled = cell.lookAndFeel->getDoubleKnobImage();
        ASSERT_EQ (doubled.getWidth(), 2 * small.getWidth());
        ASSERT_EQ (doubled.getHeight(), 2 * small.getHeight());

        cell.slider.setSize (100, 100);
        const auto shown = cell.slider.createComponentSnapshot (cell.slider.getLocalBounds(), false, 2.0f);
        const auto topLeft = expectedTopLeft (kind.knob, 100, 100, kind.frameSize) * 2;
        EXPECT_TRUE (showsFrame (shown, doubled, frame, topLeft));

        const auto blownUp = small.rescaled (doubled.getWidth(), doubled.getHeight(), juce::Graphics::lowResamplingQuality);
        EXPECT_FALSE (showsFrame (shown, blownUp, frame, topLeft)) << "the small frame enlarged";

        // At its own size nothing changes: the small strip, as before.
        EXPECT_TRUE (showsFrame (cell.draw (100, 100), small, frame, expectedTopLeft (kind.knob, 100, 100, kind.frameSize)));
    }
}

// The effect knob writes its value (the attached parameter's own text) in white, centred over
// the top quarter of its cell, in a font that shrinks with the "Effect Network" window.
TEST (LookAndFeel, EffectKnobValueTextFollowsTheWindowSize)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        float ratio;
        float fontHeight;
    };
    // in growing order: the text grows with the window
    const Case cases[] = { { 0.5f, 8.25f }, { 0.75f, 9.625f }, { 1.0f, 11.0f }, { 1.5f, 13.75f } };

    KnobCell cell (Knob::effect);
    cell.slider.setRange (0.0, 11.0, 1.0);
    cell.slider.setValue (11.0, juce::dontSendNotification);
    cell.slider.textFromValueFunction = [] (double value) { return "1/" + juce::String ((int) value + 1); };

    int previousInkHeight = 0, smallestInkHeight = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ratio);
        auto* lookAndFeel = dynamic_cast<KnobLookAndFeelSpecialForEffect*> (cell.lookAndFeel.get());
        ASSERT_NE (lookAndFeel, nullptr);
        lookAndFeel->setWindowScale ([ratio = c.ratio] { return ratio; });
        EXPECT_FLOAT_EQ (lookAndFeel->getValueTextFont (cell.slider).getHeight(), c.fontHeight);

        // the ink of "1/12": white, in the top quarter, centred on the cell
        constexpr int cellSize = 100;
        const auto image = cell.draw (cellSize, cellSize);
        juce::Rectangle<int> ink;
        for (int y = 0; y < cellSize; ++y)
            for (int x = 0; x < cellSize; ++x)
                if (const auto pixel = image.getPixelAt (x, y);
                    pixel.getAlpha() > 128 && pixel.getSaturation() < 0.1f && pixel.getBrightness() > 0.5f
                    && y < expectedTopLeft (Knob::effect, cellSize, cellSize, 38).y)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        ASSERT_FALSE (ink.isEmpty()) << "no value text";
        EXPECT_LE (ink.getBottom(), cellSize / 4);
        EXPECT_NEAR (ink.getCentreX(), cellSize / 2, 3);
        EXPECT_NEAR (ink.getHeight(), c.fontHeight * 0.75f, c.fontHeight * 0.25f); // digits: about ¾ of the font
        EXPECT_GE (ink.getHeight(), previousInkHeight);
        previousInkHeight = ink.getHeight();
        if (smallestInkHeight == 0)
            smallestInkHeight = ink.getHeight();
    }
    EXPECT_GT (previousInkHeight, smallestInkHeight);
}

TEST (LookAndFeel, ChoiceBoxFontsFollowTheBoxHeight)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        int boxHeight;
        float fontHeight;
    };
    const Case cases[] = { { 10, 8.5f }, { 12, 10.2f }, { 14, 11.9f }, { 20, 12.0f }, { 40, 12.0f } };

    MyLookAndFeel presetLook;
    MyLookAndFeelx effectLook;
    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel_V4*> (&presetLook), static_cast<juce::LookAndFeel_V4*> (&effectLook) })
    {
        juce::ComboBox box;
        box.setLookAndFeel (lookAndFeel);
        box.addItem ("Init", 1);
        box.setSelectedId (1, juce::dontSendNotification);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.boxHeight);
            box.setSize (150, c.boxHeight);
            EXPECT_FLOAT_EQ (lookAndFeel->getComboBoxFont (box).getHeight(), c.fontHeight);

            // the text label leaves room for the arrow and uses the same font
            auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
            ASSERT_NE (label, nullptr);
            EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 130, c.boxHeight - 2));
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), c.fontHeight);
        }

        EXPECT_FLOAT_EQ (lookAndFeel->getPopupMenuFont().getHeight(), 12.0f);
        box.setLookAndFeel (nullptr);
    }
}

// Dark box, orange hairline, light grey arrow, whatever colours the box itself was given.
TEST (LookAndFeel, ChoiceBoxIsDrawnInTheProgramsColours)
{
    juce::ScopedJuceInitialiser_GUI gui;

    MyLookAndFeel presetLook;
    MyLookAndFeelx effectLook;
    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel_V4*> (&presetLook), static_cast<juce::LookAndFeel_V4*> (&effectLook) })
    {
        juce::ComboBox box;
        box.setLookAndFeel (lookAndFeel);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::blue);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::blue);
        box.setSize (120, 24);
        const auto image = box.createComponentSnapshot (box.getLocalBounds(), false);
        box.setLookAndFeel (nullptr);

        EXPECT_EQ (image.getPixelAt (60, 12).getARGB(), 0xFF141414u);
        // the hairline: orange over the box colour
        const auto edge = image.getPixelAt (60, 0);
        EXPECT_GT (edge.getRed(), edge.getBlue() + 20);
        EXPECT_GT (edge.getGreen(), edge.getBlue() + 5);
        // a point on the arrow's left stroke, (width - 10, height / 2)
        const auto arrow = image.getPixelAt (110, 12);
        EXPECT_GT (arrow.getBrightness(), 0.6f);
        EXPECT_LT (arrow.getSaturation(), 0.1f);
    }
}

TEST (LookAndFeel, SliderTextBoxUsesTwelvePixelFont)
{
    juce::ScopedJuceInitialiser_GUI gui;

    MyLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSize (200, 30);

    juce::Label* textBox = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            textBox = label;
    ASSERT_NE (textBox, nullptr);
    EXPECT_FLOAT_EQ (textBox->getFont().getHeight(), 12.0f);
    slider.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, TabsShareTheBarEqually)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        int barWidth, tabs, tabWidth;
    };
    const Case cases[] = { { 250, 4, 62 }, { 248, 4, 62 }, { 300, 3, 100 }, { 99, 2, 49 }, { 400, 1, 400 } };

    TabLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::formatted ("%d tabs on %d", c.tabs, c.barWidth));
        juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
        bar.setLookAndFeel (&lookAndFeel);
        for (int i = 0; i < c.tabs; ++i)
            bar.addTab ("LFO " + juce::String (i + 1), juce::Colours::darkgrey, -1);
        bar.setBounds (0, 0, c.barWidth, 30);

        // The bar lays them out with its one-pixel gaps, which may take a pixel off each tab.
        const auto laidOutWidth = bar.getTabButton (0)->getWidth();
        EXPECT_GE (laidOutWidth, c.tabWidth - 1);
        for (int i = 0; i < c.tabs; ++i)
        {
            auto* tab = bar.getTabButton (i);
            EXPECT_EQ (tab->getBestTabLength (30), c.tabWidth) << "tab " << i;
            EXPECT_TRUE (tab->isVisible()) << "tab " << i;
            EXPECT_EQ (tab->getWidth(), laidOutWidth) << "tab " << i;
        }
        // together they fill the bar, give or take the gaps and the remainder of the division
        EXPECT_NEAR (bar.getTabButton (c.tabs - 1)->getRight(), c.barWidth, c.tabs);
        bar.setLookAndFeel (nullptr);
    }

    // four LFO tabs on a 250-pixel bar, as the LFO section shows them
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lookAndFeel);
    for (const auto* name : { "Amp", "Filter", "Pitch", "Sync" })
        bar.addTab (name, juce::Colours::darkgrey, -1);
    bar.setBounds (0, 0, 250, 30);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (bar.getTabButton (i)->getWidth(), 62) << "tab " << i;
    bar.setLookAndFeel (nullptr);
}
