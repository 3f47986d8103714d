// Labels: gui
#include "core/EditorSettings.h"
#include "effects/EffectProcessData.h"
#include "helpers/NetworkWindowFixture.h"
#include "helpers/ProcessorHarness.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
namespace Geometry = EffectGraphGeometry;

// Drives the effect routing window with simulated mouse gestures and checks the outcome in
// parameters, pixels, repaint requests and rendered sound. The helpers work out screen points from
// the current box parameters and window scale, so a gesture still hits its box after the box has
// moved or the window has been resized. The gesture connect() goes through the window and its
// refusal of loops, while harness->connect() sets the routing directly and can even build a loop.
class EffectNetworkWindow : public NetworkWindowFixture
{
protected:
    effectData box (int node)
    {
        // The parameters hold unscaled coordinates, so the current window scale is applied here.
        // "Delay" at (180, 200) is centred at (215, 220) at scale 1.
        return Geometry::boxFor (raw (RoutingParameters::nodeXId (node)), raw (RoutingParameters::nodeYId (node)), context->getEffectWindowScale());
    }
    juce::Point<int> centreOf (int node) { return Geometry::centre (box (node)); }
    juce::Point<int> sideOf (int node) { return Geometry::outputSide (box (node)); }
    // Eight pixels in from the top-left corner stays inside even the smallest box, which is 52 x
    // 30 at scale 0.75.
    juce::Point<int> inside (int node) { return { box (node).x + 8, box (node).y + 8 }; }

    // The drag has to start at the output side, because a press near the centre picks up the box
    // and moves it instead of drawing a connection.
    void connect (int from, int to) { dragFromTo (sideOf (from), inside (to)); }

    // Takes the normalised 0 to 1 value and notifies listeners as a host change would, without
    // opening a gesture.
    void setLevel (int from, int to, float normalisedLevel)
    {
        RoutingParameters::levelParameter (processor().getValueTreeState(), from, to)
            ->setValueNotifyingHost (normalisedLevel);
    }

    // Reads the full matrix of switches, row by row with the source as the outer index. Two calls
    // compared with each other show that a gesture changed no connection anywhere, not just
    // between the boxes it touched.
    std::vector<float> allConnections()
    {
        std::vector<float> values;
        for (int s = 0; s < numEffectNodes; ++s)
            for (int d = 0; d < numEffectNodes; ++d)
                values.push_back (raw (RoutingParameters::switchId (s, d)));
        return values;
    }
};

bool near (juce::Colour c, juce::uint8 r, juce::uint8 g, juce::uint8 b, int tolerance = 3)
{
    // The 8-bit channels are promoted to int before the subtraction, so a channel darker than
    // expected gives a negative difference rather than wrapping round. With the default tolerance
    // an expected 246 accepts 243 to 249. Alpha is not compared.
    return std::abs (c.getRed() - r) <= tolerance && std::abs (c.getGreen() - g) <= tolerance && std::abs (c.getBlue() - b) <= tolerance;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> wanted)
{
    int n = 0;
    // The right and bottom edges are exclusive, so an area of 30 x 20 looks at exactly 600 pixels.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (wanted (image.getPixelAt (x, y)))
                ++n;
    return n;
}

// The bounds are loose enough to take in the orange of the curves as well (255, 165, 0), so a
// count means something only when compared with another count of the same area.
bool isYellow (juce::Colour c) { return c.getRed() > 120 && c.getGreen() > 120 && c.getBlue() < 60; }

// The process switched to German number formatting, as a host may do (setlocale (LC_ALL, "")):
// the C library then writes 0.95 as "0,95". The locale is compiled from the system's locale
// sources into a temporary folder, so the test needs no locale installed.
class ScopedCommaLocale
{
public:
    ScopedCommaLocale()
    {
        // createTempFile only picks an unused name, so the folder has to be made before localedef
        // can write into it.
        folder.createDirectory();
        juce::ChildProcess localedef;
        // The output is named after the locale because setlocale looks for that name below
        // LOCPATH. If localedef can't be started, the folder stays empty and the numeric locale
        // stays as it was, which the test using this class detects with its own probe.
        if (localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                                 folder.getChildFile ("de_DE.UTF-8").getFullPathName() }))
            localedef.waitForProcessToFinish (60000);

        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const auto* path = std::getenv ("LOCPATH"))
            previousPath = path;
        setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        // A null locale only asks for the current one. The answer is copied because the next
        // setlocale call may overwrite the buffer behind it.
        previousLocale = std::setlocale (LC_NUMERIC, nullptr);
        // Comes after LOCPATH is set, since that is where the compiled locale is found. Only
        // LC_NUMERIC changes, so the other locale categories stay as they were.
        std::setlocale (LC_NUMERIC, "de_DE.UTF-8");
    }

    ~ScopedCommaLocale()
    {
        // The old locale and search path come back before the folder is deleted, so the process
        // isn't left pointing at files that are gone.
        std::setlocale (LC_NUMERIC, previousLocale.c_str());
        if (previousPath.empty())
            unsetenv ("LOCPATH");
        else
            setenv ("LOCPATH", previousPath.c_str(), 1);
        folder.deleteRecursively();
    }

private:
    juce::File folder = juce::File::createTempFile ("locales");
    std::string previousPath, previousLocale;
};
} // namespace

//==================================================================================================
TEST (EffectGraphGeometry, DefaultConnectionAndLabelNumbers)
{
    const auto in = Geometry::boxFor (100.0f, 50.0f, 1.0f);
    const auto out = Geometry::boxFor (950.0f, 50.0f, 1.0f);
    EXPECT_EQ (juce::Rectangle<int> (in.x, in.y, in.width, in.height), juce::Rectangle<int> (100, 50, 70, 40));
    EXPECT_EQ (juce::Rectangle<int> (out.x, out.y, out.width, out.height), juce::Rectangle<int> (950, 50, 70, 40));

    // The two centres are (135, 70) and (985, 70), so the midpoint is (560, 70). The dot is 6 x 6
    // around that point and the label stands on it, 20 high. A line running straight to the right
    // has an angle of half pi.
    const auto layout = Geometry::layoutConnection (in, out);
    EXPECT_FLOAT_EQ (layout.angle, 1.5707964f);
    EXPECT_EQ (layout.labelArea(), juce::Rectangle<int> (560, 50, 30, 20));
    EXPECT_EQ (layout.dot(), juce::Rectangle<int> (557, 67, 6, 6));

    // 70 x 0.75 is 52.5, and the width is cut to 52 rather than rounded up.
    const auto small = Geometry::boxFor (100.0f, 50.0f, 0.75f);
    EXPECT_EQ (small.width, 52);
    EXPECT_EQ (small.height, 30);

    // clang-format off
    struct Level { float value; const char* text; int alpha; };
    // Texts keep two significant digits and drop trailing zeros, so 0.123 reads "0.12" and 0.999
    // rounds up to "1". The alphas fit 75 + 180 x level: 0.5 gives 165 and 0.01 gives 76.8, so
    // even a nearly silent connection stays visible.
    const Level levels[] { { 0.95f, "0.95", 246 }, { 0.5f, "0.5", 165 }, { 1.0f, "1", 255 },
                           { 0.123f, "0.12", 97 }, { 0.999f, "1", 255 }, { 0.01f, "0.01", 77 } };
    for (const auto& l : levels)
    {
        EXPECT_EQ (Geometry::levelText (l.value), l.text) << l.value;
        EXPECT_NEAR ((int) Geometry::connectionAlpha (l.value), l.alpha, 1) << l.value;
    }
}
// clang-format on

TEST (EffectGraphGeometry, LevelLabelsKeepTheirPointUnderACommaLocale)
{
    ScopedCommaLocale comma;
    char probe[16] {};
    // Proves that the C library really writes a comma now. Without this check the label
    // comparisons below would pass on a machine where the locale failed to load, and would show
    // nothing.
    std::snprintf (probe, sizeof (probe), "%.2g", 0.95);
    ASSERT_STREQ (probe, "0,95") << "no comma locale: is localedef there, with the de_DE source?";

    struct Level
    {
        float value;
        const char* text;
    };
    const Level levels[] { { 0.95f, "0.95" }, { 0.5f, "0.5" }, { 1.0f, "1" }, { 0.123f, "0.12" }, { 0.01f, "0.01" } };
    for (const auto& l : levels)
        EXPECT_EQ (Geometry::levelText (l.value), l.text) << l.value;
}

TEST_F (EffectNetworkWindow, DefaultGraphIsDrawnWhereThePlayerExpectsIt)
{
    // The probe coordinates below hold only at this size, where the scale is 1, so the test stops
    // here if the window opens differently.
    ASSERT_EQ (window->getWidth(), 1000);
    ASSERT_EQ (window->getHeight(), 600);
    EXPECT_FLOAT_EQ (context->getEffectWindowScale(), 1.0f);
    const auto image = snapshot();

    struct Probe
    {
        const char* what;
        int x, y;
        juce::uint8 r, g, b;
    };
    // The box probes sit 3 pixels in from the top-left corner, clear of the text. The curve colour
    // is the orange (255, 165, 0) at alpha 246 over black: 165 x 246 / 255 gives 159.
    const Probe probes[] {
        { "In box fill", 103, 53, 0xF5, 0xF5, 0xDC },
        { "Out box fill", 953, 53, 0xF5, 0xF5, 0xDC },
        { "Delay box fill", 183, 203, 0x9E, 0x91, 0xC7 },
        { "Reverb box fill", 103, 253, 0x91, 0xB2, 0xC7 },
        { "In -> Out curve at alpha 246", 300, 69, 246, 159, 0 },
        { "dot on the curve", 560, 70, 0xFF, 0xA5, 0x00 },
        { "black background", 500, 150, 0, 0, 0 },
    };
    for (const auto& p : probes)
        EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), p.r, p.g, p.b)) << p.what << ": " << image.getPixelAt (p.x, p.y).toDisplayString (true);

    // The level "0.95" sits in its label above the line, dimmed until hovered.
    const auto dimYellow = [] (juce::Colour c) { return c.getRed() > 80 && c.getRed() < 200 && std::abs (c.getRed() - c.getGreen()) < 20 && c.getBlue() < 40; };
    const auto brightYellow = [] (juce::Colour c) { return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() < 40; };
    // The area ends at y = 66, short of the line at y = 70, so pixels of the curve can't pass for
    // text.
    EXPECT_GT (countPixels (image, { 560, 50, 30, 16 }, dimYellow), 10); // above the curve
    EXPECT_EQ (countPixels (image, { 560, 50, 30, 20 }, brightYellow), 0);

    // Hovering the label point brightens the text and draws the level knob around it.
    move ({ 560, 70 });
    const auto hovered = snapshot();
    EXPECT_GT (countPixels (hovered, { 560, 50, 30, 20 }, brightYellow), 5);
    // The unhovered image already has pixels that count as yellow here, so the knob is shown by
    // the increase of more than 30 and not by a plain count.
    EXPECT_GT (countPixels (hovered, { 555, 40, 40, 40 }, isYellow), countPixels (image, { 555, 40, 40, 40 }, isYellow) + 30);
}

// Covers everything that follows from one resize: the graph scale, the height of the panel page at
// the bottom, the size stored in the state and the drawn position of a box.
TEST_F (EffectNetworkWindow, SmallestSizeScalesTheGraphAndThePage)
{
    window->setSize (750, 450);
    GuiDriver::pump (10);
    EXPECT_FLOAT_EQ (context->getEffectWindowScale(), 0.75f);
    EXPECT_EQ (window->getEffectPanel().getBounds(), juce::Rectangle<int> (0, 450 - 187, 750, 187));

    auto node = processor().getValueTreeState().state.getChildWithName (EditorSettings::effectWindowNode);
    EXPECT_EQ ((int) node.getProperty (EditorSettings::width), 750);
    EXPECT_EQ ((int) node.getProperty (EditorSettings::height), 450);

    // "In" at (75, 37) and 52 x 30: filled inside, black just outside.
    const auto image = snapshot();
    // The scaled box ends at x = 127 and y = 67. The first two probes lie 3 pixels inside opposite
    // corners and the third lies 3 pixels below the bottom edge.
    EXPECT_TRUE (near (image.getPixelAt (78, 40), 0xF5, 0xF5, 0xDC));
    EXPECT_TRUE (near (image.getPixelAt (124, 64), 0xF5, 0xF5, 0xDC));
    EXPECT_TRUE (near (image.getPixelAt (78, 70), 0, 0, 0));
}

// Pins down both hit ranges to the pixel. A distance below 30 from the centre selects, and
// otherwise a distance below 30 from the output side connects. The centre wins where they overlap:
// 29 right of it is only 6 from the side, yet it selects.
TEST_F (EffectNetworkWindow, PressNearACentreSelectsAndAtTheOutputSideConnects)
{
    struct Case
    {
        const char* what;
        int dx;
        bool selects, connects;
    };
    // Offsets along the horizontal middle line of "Delay", from its centre (the output side is 35 to the right).
    const Case cases[] { { "on the centre", 0, true, false },
                         { "29 right of the centre", 29, true, false },
                         { "30 right of the centre, 5 short of the side", 30, false, true },
                         { "on the output side", 35, false, true },
                         { "29 past the output side", 64, false, true },
                         { "30 past the output side", 65, false, false } };

    auto* title = &window->getEffectPanel().getPanelForNode (EffectNode::delay)->title;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An earlier case may have made this connection, which would make a case that connects
        // nothing look as if it did.
        harness->connect (EffectNode::delay, EffectNode::out, false);
        const auto start = centreOf (EffectNode::delay) + juce::Point<int> (c.dx, 0);

        press (start);
        // Checked between press and drag, because the selected panel's larger title has to appear
        // on the press itself and go back to 15 on release.
        EXPECT_FLOAT_EQ (title->getFont().getHeight(), c.selects ? 18.0f : 15.0f);
        for (int step = 1; step <= 3; ++step)
            drag (start + (inside (EffectNode::out) - start) * step / 3);
        release (inside (EffectNode::out));
        GuiDriver::pump (5);

        EXPECT_FLOAT_EQ (title->getFont().getHeight(), 15.0f);
        EXPECT_EQ (connected (EffectNode::delay, EffectNode::out), c.connects);
        // A selected box was dragged along; put it back for the next case.
        if (c.selects)
        {
            EXPECT_NE (raw ("XCOORD2"), 180.0f);
            harness->set ("XCOORD2", 180.0f);
            harness->set ("YCOORD2", 200.0f);
        }
        else
        {
            EXPECT_EQ (raw ("XCOORD2"), 180.0f);
        }
    }
}

TEST_F (EffectNetworkWindow, BoxMovesAreWrittenInUnscaledUnits)
{
    struct Case
    {
        int width;
        juce::Point<int> dropCentre;
        float x, y;
    };
    // The dropped centre less half a box, divided by the scale, gives the stored corner. At width
    // 1000 that is 435 - 35 = 400. At width 750 it is (300 - 26) / 0.75 = 365.3, and the tolerance
    // of 1 absorbs the rounding.
    const Case cases[] { { 1000, { 435, 120 }, 400.0f, 100.0f }, { 750, { 300, 90 }, 365.0f, 100.0f } };
    for (const auto& c : cases)
    {
        window->setSize (c.width, c.width * 600 / 1000);
        GuiDriver::pump (10);
        dragFromTo (centreOf (EffectNode::chorus), c.dropCentre);
        EXPECT_NEAR (raw ("XCOORD3"), c.x, 1.0f) << c.width;
        EXPECT_NEAR (raw ("YCOORD3"), c.y, 1.0f) << c.width;
    }
}

TEST_F (EffectNetworkWindow, ConnectionsThatWouldCloseALoopAreRefused)
{
    harness->connect (EffectNode::in, EffectNode::out, false);
    harness->connect (EffectNode::in, EffectNode::delay);
    harness->connect (EffectNode::delay, EffectNode::out);
    // At its default x of 950 the box ends at 1020, beyond the 1000 pixel window. At 700 the side
    // is at 770.
    harness->set ("XCOORD11", 700.0f); // so that "Out"'s output side is on screen
    GuiDriver::pump (10);

    struct Case
    {
        int target;
        bool accepted;
    };
    // "Delay" feeds "Out" directly and "In" feeds it through "Delay", so both would close a loop,
    // one of them over two steps. "Reverb" leads nowhere yet and is accepted.
    const Case cases[] { { EffectNode::delay, false }, { EffectNode::in, false }, { EffectNode::reverb, true } };
    for (const auto& c : cases)
    {
        connect (EffectNode::out, c.target);
        EXPECT_EQ (connected (EffectNode::out, c.target), c.accepted) << c.target;
    }
    EXPECT_TRUE (connected (EffectNode::in, EffectNode::delay));
    EXPECT_TRUE (connected (EffectNode::delay, EffectNode::out));

    // "Out" now reaches "Reverb", so "Reverb" -> "Out" would close a loop; "Reverb" -> "Chorus" does not.
    connect (EffectNode::reverb, EffectNode::out);
    EXPECT_FALSE (connected (EffectNode::reverb, EffectNode::out));
    connect (EffectNode::reverb, EffectNode::chorus);
    EXPECT_TRUE (connected (EffectNode::reverb, EffectNode::chorus));

    // Dropping a box onto itself connects nothing.
    const auto before = allConnections();
    connect (EffectNode::chorus, EffectNode::chorus);
    EXPECT_EQ (allConnections(), before);
}

TEST_F (EffectNetworkWindow, ReleaseOverEmptySpaceCreatesNothing)
{
    const auto before = allConnections();
    dragFromTo (sideOf (EffectNode::in), { 600, 150 });
    EXPECT_EQ (allConnections(), before);
    EXPECT_EQ (openMenu(), nullptr);
}

TEST_F (EffectNetworkWindow, DeleteRemovesBothDirectionsAndBoxesOfInAndOutOpenNoMenu)
{
    harness->connect (EffectNode::in, EffectNode::delay);
    // Set through the harness, since the window would refuse the second direction when drawn by
    // mouse.
    harness->connect (EffectNode::delay, EffectNode::in); // a loop a program may hold
    GuiDriver::pump (10);

    // A right-click well away from the connection offers nothing.
    rightClick ({ 600, 160 });
    EXPECT_EQ (openMenu(), nullptr);

    for (auto node : { (int) EffectNode::in, (int) EffectNode::out })
    {
        rightClick (centreOf (node));
        EXPECT_EQ (openMenu(), nullptr) << node;
    }

    // Two-thirds of the way from "In" to "Delay", 5 pixels off the line.
    const auto a = centreOf (EffectNode::in), b = centreOf (EffectNode::delay);
    // The centres are (135, 70) and (215, 220). Two-thirds of the way is (188, 170), and the 5
    // pixel offset makes it (193, 170), still above the "Delay" box at y = 200, so the click meets
    // the line and not a box.
    rightClick (a + (b - a) * 2 / 3 + juce::Point<int> (5, 0));
    ASSERT_NE (openMenu(), nullptr);
    chooseMenuItem (1);

    EXPECT_EQ (openMenu(), nullptr);
    EXPECT_FALSE (connected (EffectNode::in, EffectNode::delay));
    EXPECT_FALSE (connected (EffectNode::delay, EffectNode::in));
    // The other connection leaving "In" must survive the deletion.
    EXPECT_TRUE (connected (EffectNode::in, EffectNode::out));

    // The effect menu of an effect box changes nothing.
    const auto before = allConnections();
    rightClick (centreOf (EffectNode::chorus));
    ASSERT_NE (openMenu(), nullptr);
    chooseMenuItem (4);
    EXPECT_EQ (allConnections(), before);
}

TEST_F (EffectNetworkWindow, LabelDragsSetTheLevelAndStopAtTheEnds)
{
    struct Case
    {
        float start;
        int dy;
        float expected;
    };
    const Case cases[] { { 0.5f, -25, 0.75f }, { 0.2f, 25, 0.0f }, { 0.9f, -25, 1.0f }, { 0.1f, -100, 1.0f }, { 0.6f, 10, 0.5f } };

    const juce::Point<int> label { 560, 70 }; // halfway between the centres of "In" and "Out"
    for (const auto& c : cases)
    {
        setLevel (0, 11, c.start);
        press (label);
        // The stop halfway checks that movement isn't counted twice. If each step added its whole
        // distance from the press, 0.5 would end at 0.87 (0.12 and then 0.25 more) instead of
        // 0.75.
        drag (label + juce::Point<int> (0, c.dy / 2));
        drag (label + juce::Point<int> (0, c.dy));
        release (label + juce::Point<int> (0, c.dy));
        EXPECT_NEAR (normalised ("PAREFFECTCONNVOL0-11"), c.expected, 1.0e-4f) << c.start << " by " << c.dy;
    }

    // Away from the label point the same drag changes no level.
    setLevel (0, 11, 0.5f);
    dragFromTo ({ 560, 100 }, { 560, 75 });
    EXPECT_NEAR (normalised ("PAREFFECTCONNVOL0-11"), 0.5f, 1.0e-4f);
}

TEST_F (EffectNetworkWindow, DoubleClickOnALabelResetsTheLevelInOneGesture)
{
    auto* level = processor().getValueTreeState().getParameter ("PAREFFECTCONNVOL0-11");
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // The conditional yields the counter itself, so the increment lands on begins or on ends.
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int begins = 0, ends = 0;
    } gestures;

    const juce::Point<int> label { 560, 70 }; // halfway between the centres of "In" and "Out"
    setLevel (0, 11, 0.3f);
    level->addListener (&gestures);
    GuiDriver::doubleClick (*window, label);
    GuiDriver::pump (20);
    // Removed before the second double-click, so the counts belong to the first one alone.
    level->removeListener (&gestures);

    EXPECT_FLOAT_EQ (normalised ("PAREFFECTCONNVOL0-11"), level->getDefaultValue());
    // Guards the check above: if 0.3 were the default, a reset that did nothing would pass.
    EXPECT_NE (level->getDefaultValue(), 0.3f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // Away from the label the same double-click leaves the level alone.
    setLevel (0, 11, 0.3f);
    GuiDriver::doubleClick (*window, label + juce::Point<int> (0, 30));
    EXPECT_NEAR (normalised ("PAREFFECTCONNVOL0-11"), 0.3f, 1.0e-4f);
}

// The picture and the sound take up a program change at different moments. The window is redrawn
// by the message loop alone, while the effect matrix is checked only after another block has been
// rendered.
TEST_F (EffectNetworkWindow, ProgramChangeRedrawsAndTheAudioFollowsFromTheNextBlock)
{
    harness->useConstantVoice (0.4f);
    harness->renderWithNoteOn (256);
    harness->render (256);

    // Program 2 routes "In" -> "Delay" -> "Out".
    harness->connect (EffectNode::in, EffectNode::out, false);
    harness->connect (EffectNode::in, EffectNode::delay);
    harness->connect (EffectNode::delay, EffectNode::out);
    const auto viaDelay = ProcessorHarness::captureCurrentProgram (processor(), "Via delay");
    // Puts the straight route back after the capture, so that "Straight" is captured with it and
    // the window shows it before the change.
    harness->connect (EffectNode::in, EffectNode::delay, false);
    harness->connect (EffectNode::delay, EffectNode::out, false);
    harness->connect (EffectNode::in, EffectNode::out);
    {
        // The braces hold the program list's lock just for the clearing and release it before the
        // two programs are appended.
        const juce::ScopedLock lock (ProcessorHarness::programListLockOf (processor()));
        ProcessorHarness::programsOf (processor()).clear();
    }
    ProcessorHarness::appendProgram (processor(), ProcessorHarness::captureCurrentProgram (processor(), "Straight"));
    ProcessorHarness::appendProgram (processor(), viaDelay);
    harness->render (256);
    ASSERT_EQ (ProcessorHarness::effectMatrixOf (processor())[0][11], 1);

    // A strip of 30 x 8 around y = 70, where the line from "In" to "Out" passes well away from
    // boxes, label and dot.
    const juce::Rectangle<int> straightCurve { 290, 66, 30, 8 };
    const auto orangeish = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() < 40; };
    ASSERT_GT (countPixels (snapshot(), straightCurve, orangeish), 20);

    processor().setCurrentProgram (2);
    GuiDriver::pump (50);
    EXPECT_EQ (countPixels (snapshot(), straightCurve, orangeish), 0);

    // The matrix is indexed by source and then destination, with 0 for "In", 2 for "Delay" and 11
    // for "Out".
    harness->render (256);
    EXPECT_EQ (ProcessorHarness::effectMatrixOf (processor())[0][11], 0);
    EXPECT_EQ (ProcessorHarness::effectMatrixOf (processor())[0][2], 1);
    EXPECT_EQ (ProcessorHarness::effectMatrixOf (processor())[2][11], 1);
}

// clang-format off
TEST_F (EffectNetworkWindow, OpensAtItsStoredSizeOnAVisiblePartOfTheScreen)
{
    struct Case { int storedWidth, storedHeight, width, height; };
    // A stored size off the window's aspect opens at the aspect, its width kept where it can be.
    const Case cases[] { { 800, 480, 800, 480 }, { 1000, 600, 1000, 600 }, { 5000, 5000, 1000, 600 }, { 10, 10, 750, 450 },
                         { 1000, 450, 1000, 600 }, { 750, 600, 750, 450 }, { 900, 500, 900, 540 }, { 5000, 460, 1000, 600 } };
    for (const auto& c : cases)
    {
        // Closed before the stored size is changed, because an open window writes its own size
        // into the same node.
        window.reset();
        auto node = EditorSettings::getOrCreateNode (processor().getValueTreeState().state, EditorSettings::effectWindowNode);
        node.setProperty (EditorSettings::width, c.storedWidth, nullptr);
        node.setProperty (EditorSettings::height, c.storedHeight, nullptr);
        // clang-format on

        // Opened three times in a row: the size stays put.
        for (int opening = 0; opening < 3; ++opening)
        {
            openWindow();
            EXPECT_EQ (window->getWidth(), c.width) << c.storedWidth;
            EXPECT_EQ (window->getHeight(), c.height) << c.storedWidth;
            window.reset();
        }

        openWindow();
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        ASSERT_NE (display, nullptr);
        const auto topLeft = window->getScreenPosition();
        EXPECT_TRUE (display->userArea.contains (topLeft)) << topLeft.toString();
        // The exact corner is expected only where the window fits with its 40 pixel offset, so a
        // 1000 x 600 window needs a user area of at least 1040 x 640. On a smaller screen it is
        // enough that the corner is visible.
        if (display->userArea.getWidth() >= c.width + 40 && display->userArea.getHeight() >= c.height + 40)
        {
            EXPECT_EQ (topLeft, juce::Point<int> (40, 40));
        }
        EXPECT_TRUE (window->isAlwaysOnTop());
        EXPECT_TRUE (window->isUsingNativeTitleBar());
    }
}

TEST_F (EffectNetworkWindow, DiesSafelyWithAMenuOrADragOpen)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // Holds the balance of begun and ended gestures: 1 during a drag and 0 once each begin has
        // had its end.
        void parameterGestureChanged (int, bool starting) override { open += starting ? 1 : -1; }
        int open = 0;
    } gestures;
    auto* level = processor().getValueTreeState().getParameter ("PAREFFECTCONNVOL0-11");
    level->addListener (&gestures);

    // A level drag the host sees as one gesture, ended when the window goes mid-drag.
    press ({ 560, 70 });
    drag ({ 560, 60 });
    drag ({ 560, 50 });
    EXPECT_EQ (gestures.open, 1);
    window.reset();
    EXPECT_EQ (gestures.open, 0);
    // The modifier state is global in JUCE and outlives the window, so the button pressed for the
    // interrupted drag is cleared by hand before the next window opens.
    juce::ModifierKeys::currentModifiers = {};
    GuiDriver::pump (30);

    // A delete menu left open when the window goes: it closes and changes nothing.
    openWindow();
    release ({ 0, 0 }); // the button of the interrupted drag comes up
    // On the line from "In" to "Out", 140 pixels to the right of its label point.
    rightClick ({ 700, 70 });
    ASSERT_NE (openMenu(), nullptr);
    window.reset();
    GuiDriver::pump (100);
    EXPECT_EQ (openMenu(), nullptr);
    EXPECT_TRUE (connected (EffectNode::in, EffectNode::out));

    level->removeListener (&gestures);
}

TEST_F (EffectNetworkWindow, ChainBuiltByMouseIsTheRouteTheSoundTakes)
{
    // "In" -> "Out" goes (right-click on the line, "Delete"), then the chain is drawn box by box.
    rightClick ({ 700, 70 });
    chooseMenuItem (1);
    connect (EffectNode::in, EffectNode::chorus);
    connect (EffectNode::chorus, EffectNode::delay);
    connect (EffectNode::delay, EffectNode::out);

    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
        {
            const auto inChain = (s == EffectNode::in && d == EffectNode::chorus) || (s == EffectNode::chorus && d == EffectNode::delay)
                || (s == EffectNode::delay && d == EffectNode::out);
            EXPECT_EQ (connected (s, d), inChain) << s << " -> " << d;
        }

    // The sound is exactly that of a processor given the chain directly, and not the straight route's.
    ProcessorHarness chain (48000.0, 256), straight (48000.0, 256);
    chain.disconnectAll();
    chain.connect (EffectNode::in, EffectNode::chorus);
    chain.connect (EffectNode::chorus, EffectNode::delay);
    chain.connect (EffectNode::delay, EffectNode::out);

    float largestDifferenceFromStraight = 0.0f;
    for (auto* h : { harness.get(), &chain, &straight })
        h->useConstantVoice (0.4f);
    for (int block = 0; block < 8; ++block)
    {
        // The note starts in the first block only, and all three processors render the same blocks
        // in step. An extra block for one of them would shift its samples against the others.
        const auto drawn = block == 0 ? harness->renderWithNoteOn (256) : harness->render (256);
        const auto expected = block == 0 ? chain.renderWithNoteOn (256) : chain.render (256);
        const auto direct = block == 0 ? straight.renderWithNoteOn (256) : straight.render (256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_NEAR (drawn.getSample (ch, i), expected.getSample (ch, i), 1.0e-6f) << "block " << block << " sample " << i;
                largestDifferenceFromStraight = juce::jmax (largestDifferenceFromStraight, std::abs (drawn.getSample (ch, i) - direct.getSample (ch, i)));
            }
    }
    // Shows that the two routes do sound different, without which matching the chain would say
    // nothing about the route taken. The line after it rules out that silence was compared with
    // silence.
    EXPECT_GT (largestDifferenceFromStraight, 0.01f);
    EXPECT_GT (harness->render (256).getMagnitude (0, 0, 256), 0.01f);
}

namespace
{
// Counts a window's repaint requests instead of drawing.
struct RepaintCounter : juce::CachedComponentImage
{
    // Keeps a reference to the test's own counter, so the window has to let go of this object
    // before that variable goes out of scope.
    explicit RepaintCounter (int& countToUse) : count (countToUse) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        // Returning false tells JUCE to take the request no further, so it is counted here and
        // causes no painting.
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}
    int& count;
};
} // namespace

TEST_F (EffectNetworkWindow, HostAutomationOfConnectionsLevelsAndBoxesIsRedrawn)
{
    int repaints = 0;
    // The window owns the counter from here on and deletes it when the image is set back to null
    // at the end of the test.
    window->setCachedComponentImage (new RepaintCounter (repaints));
    GuiDriver::pump (150);

    // Each change is redrawn first; then, with nothing changed, nothing is drawn for several times
    // as long as the redraw took.
    struct Case
    {
        const char* id;
        float value;
    };
    const Case cases[] { { "EFFECTCONN0-3", 1.0f }, { "PAREFFECTCONNVOL0-11", 0.4f }, { "XCOORD5", 300.0f }, { "YCOORD11", 120.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        repaints = 0;
        const auto changed = juce::Time::getMillisecondCounter();
        harness->set (c.id, c.value); // as host automation, from no editor gesture
        const auto drawn = GuiDriver::pumpUntil ([&] { return repaints > 0; });
        EXPECT_TRUE (drawn) << "the change was never drawn";
        // Without a redraw there is no duration to derive the quiet period from, so the case ends
        // with the failure already recorded.
        if (! drawn)
            continue;
        const auto redrawTook = (int) (juce::Time::getMillisecondCounter() - changed);
        // Lets requests that belong to the same change arrive before the counter is cleared.
        GuiDriver::pump (50);

        repaints = 0;
        // A redraw that took 60 ms is watched for 240 ms, and one that took 10 ms for the minimum
        // of 150 ms.
        GuiDriver::pump (juce::jmax (150, 4 * redrawTook));
        EXPECT_EQ (repaints, 0) << "nothing changed, nothing to draw";
    }
    window->setCachedComponentImage (nullptr);
}

// The window hears of a routing move at once, in the message loop's next turn, and never answers
// one by writing the routing itself: every parameter write and gesture is counted, and the audio
// thread is left nothing to pick up.
TEST_F (EffectNetworkWindow, RoutingMovesAreDrawnInTheNextMessageLoopTurnAndNeverWrittenBack)
{
    struct ParameterWrites : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++writes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Beginnings and ends share one counter, since the test expects neither.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
        int writes = 0, gestures = 0;
    };

    // One turn of the message loop: whatever is waiting now is delivered, and nothing that comes due
    // later (a timer's tick) is waited for.
    const auto deliverWaitingMessages = [] {
        // The limit of 1000 keeps a message that posts itself again from holding the test here for
        // good.
        for (int i = 0; i < 1000 && GuiDriver::dispatchOneMessage(); ++i) {}
    };

    int repaints = 0;
    window->setCachedComponentImage (new RepaintCounter (repaints));
    ParameterWrites counted;
    processor().addListener (&counted);
    harness->useConstantVoice (0.4f);
    harness->addProgram ("Via delay");
    GuiDriver::pump (100);

    struct Case
    {
        const char* name;
        std::function<void()> move; // as the host or the player's program choice makes it
        int writesOfTheMove; // -1: a program, whatever it writes
    };
    // Every move changes something, as an unchanged value might cause no redraw: "switch back"
    // undoes the first case, and the program chosen last is the one added above.
    const Case cases[] {
        { "switch", [this] { harness->set ("EFFECTCONN0-3", 1.0f); }, 1 },
        { "level", [this] { harness->set ("PAREFFECTCONNVOL0-11", 0.4f); }, 1 },
        { "box X", [this] { harness->set ("XCOORD5", 300.0f); }, 1 },
        { "box Y", [this] { harness->set ("YCOORD11", 120.0f); }, 1 },
        { "switch back", [this] { harness->set ("EFFECTCONN0-3", 0.0f); }, 1 },
        { "program", [this] { processor().setCurrentProgram (ProcessorHarness::numProgramsInBankOf (processor())); }, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        harness->render (256); // the audio thread takes what is waiting for it
        deliverWaitingMessages();
        // The flag has to be down before the move, or the check at the end of the case couldn't
        // tell who raised it.
        ASSERT_FALSE (ProcessorHarness::routingDirtyOf (processor()).load());
        repaints = 0;
        counted.writes = counted.gestures = 0;

        c.move();
        if (c.writesOfTheMove >= 0)
        {
            // Besides checking the move, this shows that the listener does hear writes, so the
            // zero expected later means something.
            EXPECT_EQ (counted.writes, c.writesOfTheMove);
        }
        // The audio side takes up the move now and the counts start again, so any write, gesture
        // or raised flag found below comes from the window's reaction and not from the move.
        harness->render (256);
        counted.writes = counted.gestures = 0;

        deliverWaitingMessages();
        EXPECT_GT (repaints, 0) << "not drawn in the next turn";

        // Gives timers time to run as well, so that a write made later than the redraw is caught
        // too.
        GuiDriver::pump (100);
        EXPECT_EQ (counted.writes, 0) << "the window wrote parameters back";
        EXPECT_EQ (counted.gestures, 0);
        EXPECT_FALSE (ProcessorHarness::routingDirtyOf (processor()).load()) << "the window handed the routing over again";
    }

    // The processor and the window belong to the fixture and outlive this function's locals, so
    // both the listener and the repaint counter are detached here.
    processor().removeListener (&counted);
    window->setCachedComponentImage (nullptr);
}
