// Labels: gui
#include "editor/EditorContext.h"
#include "editor/controls/KnobSlider.h"
#include "editor/views/ADSRGui.h"
#include "editor/views/FilterFreqGui.h"
#include "editor/views/WaveFormGUI.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// A knob bound to a parameter as the editor's knob groups bind theirs.
struct AttachedKnob
{
    AttachedKnob (EditorContext& context, const juce::String& id) : binding (context.bindControl (slider, id)) {}

    // Declared before the binding because members are initialised in declaration order: the
    // constructor passes this slider to bindControl, so it must already exist. On destruction the
    // order reverses, and the binding goes while its slider is still alive.
    KnobSlider slider;
    std::unique_ptr<ControlBinding> binding;
};

// Prepares the display, JUCE and a theme for the tests below. JUCE lives in a pointer rather than
// a plain member so that SetUp can check the display first and TearDown can shut JUCE down at a
// fixed point.
class SectionViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the JUCE initialiser, which opens a display connection of its own. When the
        // assertion fails, SetUp returns here, gtest skips the test body, and gui stays null,
        // which the reset in TearDown accepts.
        ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        theme.myFromDrawBackgroundColour = juce::Colour (0x33000000);
        theme.setMainColour (juce::Colour (0xFF0A0A0A));
    }

    // Runs after the test body has returned, so the windows, views and knobs that were its locals
    // are destroyed while JUCE is still up.
    void TearDown() override { gui.reset(); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    EditorTheme theme;
};

// The y of the path's point at x, or NaN when it has none there.
float pathYAt (const juce::Path& path, float x)
{
    // Only lineTo elements count, so the point that starts the path is not found. The x comparison
    // is exact, which suits whole pixel numbers, as these have exact float values. A NaN result
    // makes EXPECT_NEAR fail, so a missing point cannot pass for a match.
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo && it.x1 == x)
            return it.y1;
    return std::numeric_limits<float>::quiet_NaN();
}

bool isFinite (const juce::Path& path)
{
    // An empty path counts as finite, so a curve that draws nothing at a degenerate size passes.
    for (juce::Path::Iterator it (path); it.next();)
        if (! std::isfinite (it.x1) || ! std::isfinite (it.y1) || ! std::isfinite (it.x2) || ! std::isfinite (it.y2)
            || ! std::isfinite (it.x3) || ! std::isfinite (it.y3))
            return false;
    return true;
}
} // namespace

//==================================================================================================
TEST_F (SectionViews, FilterViewDragsMoveTheCutoffAndResonanceOfTheOscillatorOfTheButtons)
{
    constexpr int width = 240, height = 120;
    struct Case
    {
        const char* what;
        juce::ModifierKeys buttons;
        float dx, dy; // as shares of the view's size
        // A drag adds its share of the view to the value: half the width takes the cutoff from
        // 0.001 to 0.501, and a quarter of the height upwards takes q from 0.01 to 0.26. A full
        // width would give 1.001, which ends at the maximum of 1.0. The oscillator that is not
        // edited keeps its minima of 0.001 and 0.01.
        float cutoff1, q1, cutoff2, q2; // expected values, starting from the minima
    };
    const Case cases[] {
        { "left, right by the full width", leftButton, 1.0f, 0.0f, 1.0f, 0.01f, 0.001f, 0.01f },
        { "left, up by the full height", leftButton, 0.0f, -1.0f, 0.001f, 1.0f, 0.001f, 0.01f },
        { "left, right by half the width", leftButton, 0.5f, 0.0f, 0.501f, 0.01f, 0.001f, 0.01f },
        { "left, up by a quarter", leftButton, 0.0f, -0.25f, 0.001f, 0.26f, 0.001f, 0.01f },
        { "right alone edits oscillator 2", rightButton, 0.5f, -0.5f, 0.001f, 0.01f, 0.501f, 0.51f },
        { "both buttons edit oscillator 1", bothButtons, 0.5f, -0.5f, 0.501f, 0.51f, 0.001f, 0.01f },
        { "down and left lower nothing below the minimum", leftButton, -0.5f, 0.5f, 0.001f, 0.01f, 0.001f, 0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor for each case keeps the values one drag leaves behind out of the next.
        // The locals below are destroyed in reverse order, so the window goes before the view, and
        // the view before the knobs it was given.
        ProcessorHarness harness;
        EditorContext context (harness.processor);
        for (const auto* id : { "cutoff", "q", "cutoff2", "q2" })
            harness.set (id, 0.0f); // clamps to each minimum

        AttachedKnob cutoff1 (context, "cutoff"), q1 (context, "q");
        AttachedKnob cutoff2 (context, "cutoff2"), q2 (context, "q2");
        FilterFreqGui view (context);
        // Index 0 is oscillator 1 and index 1 is oscillator 2, the numbering that getEditingIndex
        // also uses, with -1 for no drag in progress.
        view.setKnobs (0, &cutoff1.slider, &q1.slider);
        view.setKnobs (1, &cutoff2.slider, &q2.slider);
        TestWindow window (view, width, height, theme);

        // Starting at the centre, the full-size drags end outside the view: 120 + 240 = 360 on a
        // view 240 wide, and 60 - 120 = -60 vertically. These cases therefore also need the drag
        // to go on past the edge.
        const juce::Point<float> from { width * 0.5f, height * 0.5f };
        dragOn (view, from, from + juce::Point<float> (c.dx * width, c.dy * height), c.buttons);
        // Lets the message loop handle whatever the drag has queued before the parameters are
        // read.
        GuiDriver::pump (50);

        EXPECT_NEAR (harness.raw ("cutoff"), c.cutoff1, 1.0e-4f);
        EXPECT_NEAR (harness.raw ("q"), c.q1, 1.0e-4f);
        EXPECT_NEAR (harness.raw ("cutoff2"), c.cutoff2, 1.0e-4f);
        EXPECT_NEAR (harness.raw ("q2"), c.q2, 1.0e-4f);
        EXPECT_EQ (view.getEditingIndex(), -1); // released
    }
}

TEST_F (SectionViews, EnvelopeViewDragsEditTheNearestTimeAndTheSustainOfTheOscillatorOfTheButtons)
{
    // Both sizes matter: the handles are placed in the inner curve, while the expected values
    // below divide the pointer's movement by the outer 205 and 110.
    constexpr int width = 205, height = 110; // the curve inside is 195 × 100
    const juce::String ids[2][4] { { "attackEnvAmp", "decayEnvAmp", "sustainEnvAmp", "releaseEnvAmp" },
                                   { "attackEnvAmp2", "decayEnvAmp2", "sustainEnvAmp2", "releaseEnvAmp2" } };
    // Indexed like the ids: attack, decay, sustain, release. The sustain entry is a filler, as the
    // expectation handles index 2 in a branch of its own and no case presses on it.
    constexpr float timeMaximum[4] { 5.0f, 2.0f, 0.0f, 5.0f };

    struct Case
    {
        const char* what;
        juce::ModifierKeys buttons;
        int edited; // oscillator whose knobs move
        int pressOn; // handle to press on: 0 attack, 1 decay, 3 release
        float dx, dy; // pixels
    };
    // Traced from the start values: the first case moves attack by 20 * 5 * 4 / 205 = 1.951 to
    // 4.451. The second moves decay by 0.390 to 1.390 and sustain by 22 / 110 = 0.2 to 0.4. The
    // third takes release down by 1.463 to 1.037 and sustain to 0.1. The last leaves attack alone
    // and lifts sustain to 0.5. All stay inside their ranges, so clamping cannot hide a wrong
    // scale.
    const Case cases[] {
        { "left on the attack, sideways", leftButton, 0, 0, 20.0f, 0.0f },
        { "right alone on the decay, sideways and up", rightButton, 1, 1, 10.0f, -22.0f },
        { "both buttons on the release, back and down", bothButtons, 0, 3, -15.0f, 11.0f },
        { "right alone on the attack, up only", rightButton, 1, 0, 0.0f, -33.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness;
        EditorContext context (harness.processor);
        // Times in the middle of their ranges, so any move is seen; sustain low.
        const float start[4] { 2.5f, 1.0f, 0.2f, 2.5f };
        for (int o = 0; o < 2; ++o)
            for (int k = 0; k < 4; ++k)
                harness.set (ids[o][k], start[k]);

        // The view receives raw pointers to these sliders. Holding the knobs through unique_ptr
        // keeps their addresses fixed while the vector grows, and declaring the vector before the
        // view makes them outlive it.
        std::vector<std::unique_ptr<AttachedKnob>> knobs;
        ADSRGui view (context);
        for (int o = 0; o < 2; ++o)
        {
            for (int k = 0; k < 4; ++k)
                knobs.push_back (std::make_unique<AttachedKnob> (context, ids[o][k]));
            // The vector is flat, four knobs per oscillator, so oscillator 2's sustain is at 1 * 4
            // + 2 = 6.
            const auto knob = [&] (int k) { return &knobs[(size_t) (o * 4 + k)]->slider; };
            view.setKnobs (o, knob (0), knob (1), knob (2), knob (3));
            // Takes shares of the ranges, not parameter values: 2.5 of 5 seconds and 1 of 2 both
            // become 0.5. Both oscillators get the same shares, so their handles coincide and only
            // the mouse buttons can decide which one is edited.
            view.setProportions (o, start[0] / 5.0, start[1] / 2.0, start[2] / 1.0, start[3] / 5.0);
        }
        TestWindow window (view, width, height, theme);

        const auto& drawing = view.getDrawing (c.edited);
        const auto handle = drawing.getHandle ((ADSRDrawGui::Handle) c.pressOn);
        // Handle positions are relative to the drawing, so its x offset is added to get view
        // coordinates. The press lands one pixel beside the handle and at mid-height whatever the
        // handle's y, so the time must be chosen by horizontal distance.
        const juce::Point<float> from { (float) (drawing.getX() + handle.x) + 1.0f, height * 0.5f };
        dragOn (view, from, from + juce::Point<float> (c.dx, c.dy), c.buttons);
        GuiDriver::pump (50);

        for (int o = 0; o < 2; ++o)
            for (int k = 0; k < 4; ++k)
            {
                // Starts from the untouched value, so the six or more parameters a case should
                // leave alone are checked as well. Upward movement has a negative dy, hence the
                // subtraction for sustain. For times, the factor 4 means a quarter of the view's
                // width covers the whole range.
                auto expected = start[k];
                if (o == c.edited && k == 2)
                    expected -= c.dy * 1.0f / height;
                else if (o == c.edited && k == c.pressOn)
                    expected += c.dx * timeMaximum[k] * 4.0f / width;
                EXPECT_NEAR (harness.raw (ids[o][k]), expected, 1.0e-4f) << ids[o][k];
            }
    }
}

// The pointer gliding over a curve view moves its cursor ring and hint; the view redraws only
// where they were and are, never the whole view with both curves and their shadows.
TEST_F (SectionViews, MouseMovesOverACurveViewRedrawOnlyAroundThePointer)
{
    // Records the view's repaint requests instead of drawing.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        explicit RepaintRecorder (std::vector<juce::Rectangle<int>>& areasToUse) : areas (areasToUse) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            areas.push_back ({ 0, 0, 100000, 100000 });
            return false;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.push_back (area);
            // Returning false tells JUCE that the request ends here, so it is not passed on to the
            // parent or the window.
            return false;
        }
        void releaseResources() override {}
        // A reference to the test's own vector, so the recorder must be taken off the view before
        // that vector is destroyed.
        std::vector<juce::Rectangle<int>>& areas;
    };

    ProcessorHarness harness;
    EditorContext context (harness.processor);
    ADSRGui envelope (context);
    FilterFreqGui filter (context);
    for (auto* view : std::initializer_list<juce::Component*> { &envelope, &filter })
    {
        SCOPED_TRACE (view == &envelope ? "envelope view" : "filter view");
        TestWindow window (*view, 230, 95, theme);
        // Lets the repaints caused by opening the window finish before the recorder is attached;
        // they cover the whole view and would otherwise be counted against the first move.
        GuiDriver::pump (50);
        std::vector<juce::Rectangle<int>> areas;
        // The component takes ownership of the image, so there is no delete here; setting a null
        // image below destroys it.
        view->setCachedComponentImage (new RepaintRecorder (areas));

        for (int x = 20; x <= 200; x += 30)
        {
            // The y changes along with x, from 42 at x = 20 to 60 at x = 200, so the pointer moves
            // in both directions on its seven stops.
            const juce::Point<int> pointer { x, 40 + x / 10 };
            areas.clear();
            GuiDriver::hover (*view, pointer);
            GuiDriver::pump (20);
            EXPECT_FALSE (areas.empty()) << "the ring at " << pointer.toString() << " was never drawn";
            // The limit is 3900 square pixels for a single area, against 230 * 95 = 21850 for the
            // view, so one request for the full view fails. It applies per rectangle and not to
            // their sum, which leaves room for separate areas at the old and the new position.
            for (const auto& area : areas)
                EXPECT_LE (area.getWidth() * area.getHeight(), 130 * 30) << area.toString() << " for a move to " << pointer.toString();
            EXPECT_TRUE (std::any_of (areas.begin(), areas.end(), [&] (auto a) { return a.contains (pointer); }))
                << "nothing redrawn where the ring now is, " << pointer.toString();
        }
        // Must happen inside the loop body, because the recorder refers to this iteration's areas
        // vector.
        view->setCachedComponentImage (nullptr);
        // Takes the pointer off the window so that the next view does not open with it already
        // inside.
        GuiDriver::movePointerAway();
    }
}

TEST_F (SectionViews, SustainPlateauSitsTenPixelsBelowTheTopAtFullSustainAndOnTheBottomAtNone)
{
    constexpr int width = 210, height = 110; // curve 200 × 100
    struct Case
    {
        double sustain;
        int plateauY;
    };
    // The plateau follows 100 - 90 * sustain: full sustain gives 10, none gives 100, and a half
    // gives 55.
    const Case cases[] { { 1.0, 10 }, { 0.0, 100 }, { 0.5, 55 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sustain);
        ProcessorHarness harness;
        EditorContext context (harness.processor);
        ADSRGui view (context);
        TestWindow window (view, width, height, theme);
        view.setProportions (0, 0.2, 0.2, c.sustain, 0.5);

        const auto& drawing = view.getDrawing (0);
        const auto decay = drawing.getHandle (ADSRDrawGui::decayHandle);
        const auto end = drawing.getHandle (ADSRDrawGui::sustainEndHandle);
        EXPECT_EQ (decay.y, c.plateauY);
        EXPECT_EQ (end.y, c.plateauY);
        // Three quarters of the 200 pixel curve, and the same for all three sustain values:
        // sustain moves the plateau's height, not its end.
        EXPECT_EQ (end.x, 150);

        // The yellow plateau is on screen where the handles say, in the middle of the plateau.
        if (c.plateauY < 100)
        {
            // Checks the painted pixels as well as the reported handles. It is skipped for the
            // plateau at 100, which lies on the curve's bottom edge.
            const auto image = renderOnBlack (view);
            // Handles are in the drawing's coordinates and the image in the view's, so the offset
            // is added here and taken off again when the row is stored. Midway between the two
            // handles the column stays clear of the sloping parts.
            const auto column = drawing.getX() + (decay.x + end.x) / 2;
            // Stays -1 when no yellow is found, which is more than one pixel from either plateau
            // tested and so fails the check.
            int yellowRow = -1;
            for (int y = 0; y < height; ++y)
            {
                const auto pixel = image.getPixelAt (column, y);
                // Yellow means strong red and green with little blue. The scan runs from the top
                // and stops at the first match, and the one pixel tolerance below allows for the
                // line's thickness.
                if (pixel.getRed() > 120 && pixel.getGreen() > 120 && pixel.getBlue() < 60)
                {
                    yellowRow = y - drawing.getY();
                    break;
                }
            }
            EXPECT_NEAR (yellowRow, c.plateauY, 1);
        }
    }
}

TEST_F (SectionViews, FilterCurvePassesThroughThePointsOfTheResponseFormula)
{
    // Curve 200 × 100 (half height 50). The x axis spans one decade: pixel i shows 10^(i/200)/10.
    // With the cutoff knob at share c of its range the cutoff sits at pixel 200·c. At the cutoff
    // the magnitude is 1 / (4 |1 - q|); an octave away from it a filter with q = 0 is at 1/25.
    constexpr int width = 200, height = 100;
    // On an axis of one decade an octave takes log10(2) = 0.301 of the width, about 60 pixels of
    // 200. A cutoff share of 0.75 - 0.301 lies near pixel 89.8, so pixel 150 is exactly one octave
    // above it.
    const auto octave = std::log10 (2.0);
    struct Case
    {
        const char* what;
        int type;
        double cutoffShare, q;
        int pixel;
        double magnitude;
    };
    const Case cases[] {
        { "low-pass at the cutoff, q 0.75: unity", FilterFreqDrawGui::lowPass, 0.5, 0.75, 100, 1.0 },
        { "low-pass at the cutoff, q 0.875: peak of 2", FilterFreqDrawGui::lowPass, 0.5, 0.875, 100, 2.0 },
        { "low-pass at the cutoff, q 0.3", FilterFreqDrawGui::lowPass, 0.25, 0.3, 50, 1.0 / 2.8 },
        { "high-pass at the cutoff, q 0.875", FilterFreqDrawGui::highPass, 0.7, 0.875, 140, 2.0 },
        { "band-pass at the cutoff, q 0.875", FilterFreqDrawGui::bandPass, 0.3, 0.875, 60, 2.0 },
        { "low-pass an octave above the cutoff, q 0", FilterFreqDrawGui::lowPass, 0.75 - octave, 0.0, 150, 1.0 / 25.0 },
        { "high-pass an octave below the cutoff, q 0", FilterFreqDrawGui::highPass, 0.45 + octave, 0.0, 90, 1.0 / 25.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A share of 0.5 becomes 10^0.5 / 10 = 0.316, the same scale on which pixel 100 lies,
        // which is what puts the cutoff exactly on a pixel.
        const auto f0 = FilterFreqDrawGui::displayCutoff (c.cutoffShare * 1.0, 1.0);
        const auto path = FilterFreqDrawGui::createResponsePath (width, height, f0, c.q, c.type);
        // One decade of magnitude is half the height, with unity in the middle. A magnitude of 2
        // gives 50 - 0.301 * 50 = 34.9. For 1/25 the result is 119.9, below the 100 pixel curve,
        // so the path must keep its true values and not be clamped to the height.
        const auto expectedY = 50.0 - std::log10 (c.magnitude) * 50.0;
        EXPECT_NEAR (pathYAt (path, (float) c.pixel), expectedY, 0.05);
    }
}

// clang-format off
TEST_F (SectionViews, FilterCurveFollowsTheKnobValuesTheSectionsHandOver)
{
    // The cutoff knob's range maximum maps to the right edge of the decade, its minimum to 0.1.
    struct Case { double value, maximum, f0; };
    // Only the ratio of value to maximum counts: 1 of 2 gives the same 0.316 as 0.5 of 1. A
    // maximum of 0 cannot be divided by and counts as the low end, 0.1.
    const Case cases[] { { 1.0, 1.0, 1.0 }, { 0.0, 1.0, 0.1 }, { 0.5, 1.0, std::sqrt (10.0) / 10.0 },
                         { 1.0, 2.0, std::sqrt (10.0) / 10.0 }, { 0.5, 0.0, 0.1 } };
    for (const auto& c : cases)
        EXPECT_NEAR (FilterFreqDrawGui::displayCutoff (c.value, c.maximum), c.f0, 1.0e-9) << c.value << " of " << c.maximum;
    // clang-format on

    struct DampingCase
    {
        double value, minimum, maximum, damping;
    };
    // The value's position within its range: (0.505 - 0.01) / (1 - 0.01) = 0.5. A range without
    // span, such as 0.3 to 0.3, gives 0 rather than 0 / 0.
    const DampingCase dampings[] { { 0.01, 0.01, 1.0, 0.0 }, { 1.0, 0.01, 1.0, 1.0 }, { 0.505, 0.01, 1.0, 0.5 }, { 0.3, 0.3, 0.3, 0.0 } };
    for (const auto& d : dampings)
        EXPECT_NEAR (FilterFreqDrawGui::dampingOf (d.value, d.minimum, d.maximum), d.damping, 1.0e-9) << d.value;
}

TEST_F (SectionViews, DegenerateSizesAndValuesPaintWithoutNaNCoordinates)
{
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct CurveCase
    {
        int width, height;
        double f0, q;
        int type;
    };
    // With q = 1 the peak formula 1 / (4 |1 - q|) divides by zero at the cutoff, and a cutoff of 0
    // has no place on a logarithmic axis. The remaining rows feed in NaN and infinity directly or
    // leave the curve without width or height.
    const CurveCase curves[] {
        { 200, 100, 0.0, 0.3, FilterFreqDrawGui::lowPass }, // cutoff at 0
        { 200, 100, 0.0, 0.3, FilterFreqDrawGui::highPass },
        { 200, 100, 0.0, 0.3, FilterFreqDrawGui::bandPass },
        { 200, 100, 0.5, 1.0, FilterFreqDrawGui::lowPass }, // full resonance right on a pixel
        { 200, 100, 0.5, 1.0, FilterFreqDrawGui::bandPass },
        { 200, 100, nan, nan, FilterFreqDrawGui::lowPass },
        { 200, 100, inf, 0.3, FilterFreqDrawGui::highPass },
        { 0, 100, 0.5, 0.3, FilterFreqDrawGui::lowPass }, // zero width
        { 1, 1, 0.5, 0.3, FilterFreqDrawGui::lowPass },
        { 200, 0, 0.5, 0.3, FilterFreqDrawGui::lowPass },
    };
    for (const auto& c : curves)
    {
        // 0.5 stands for the cutoff at the middle pixel, where full resonance has no finite peak.
        const auto f0 = c.f0 == 0.5 ? FilterFreqDrawGui::displayCutoff (0.5, 1.0) : c.f0;
        const auto path = FilterFreqDrawGui::createResponsePath (c.width, c.height, f0, c.q, c.type);
        // The message prints the table's f0, so 0.5 there means the converted cutoff of 0.316.
        EXPECT_TRUE (isFinite (path)) << c.width << "x" << c.height << " f0 " << c.f0 << " q " << c.q;
    }

    // A knob range with maximum 0 or no span gives finite curve values.
    EXPECT_TRUE (std::isfinite (FilterFreqDrawGui::displayCutoff (0.5, 0.0)));
    EXPECT_TRUE (std::isfinite (FilterFreqDrawGui::dampingOf (0.5, 1.0, 1.0)));

    // Every view paints and takes a drag at sizes down to nothing.
    ProcessorHarness harness;
    EditorContext context (harness.processor);
    AttachedKnob cutoff (context, "cutoff"), q (context, "q");
    AttachedKnob attack (context, "attackEnvAmp"), sustain (context, "sustainEnvAmp");
    // Read after the knobs are attached, so the comparison at the end shows only what happened
    // during the loop.
    const auto cutoffBefore = harness.raw ("cutoff");
    const auto attackBefore = harness.raw ("attackEnvAmp");

    // Three sizes have no area and take a drag as well; 1 x 1 and 7 x 5 are only painted, since a
    // drag there could rightly change the parameters.
    for (const auto size : { juce::Point<int> (0, 0), { 0, 80 }, { 80, 0 }, { 1, 1 }, { 7, 5 } })
    {
        SCOPED_TRACE (size.toString());
        FilterFreqGui filterView (context);
        filterView.setKnobs (0, &cutoff.slider, &q.slider);
        filterView.getCurve (0).setResponse (0.0, 1.0, FilterFreqDrawGui::bandPass);
        ADSRGui envelopeView (context);
        // Decay and release have no knobs here, so the view has to cope with null entries while
        // painting and dragging.
        envelopeView.setKnobs (0, &attack.slider, nullptr, &sustain.slider, nullptr);
        envelopeView.setProportions (0, nan, inf, 1.0, 0.0);
        WaveFormGUI waveView (0);
        // Type 4 is a wave of this kind and 17 is not, so one view paints a known and an unknown
        // wave together.
        waveView.setWaveType (4, 0);
        waveView.setWaveType (17, 1);

        for (juce::Component* view : std::initializer_list<juce::Component*> { &filterView, &envelopeView, &waveView })
        {
            view->setSize (size.x, size.y);
            // The image is not examined; the point is that painting completes at this size without
            // a window.
            renderOnBlack (*view);
            if (size.x == 0 || size.y == 0)
                dragOn (*view, { 0.0f, 0.0f }, { 30.0f, -30.0f }, leftButton);
        }
        const auto& handles = envelopeView.getDrawing (0);
        // The NaN attack and infinite decay shares set above must still leave all four handles at
        // or to the right of the curve's left edge.
        for (int h = 0; h < 4; ++h)
            EXPECT_GE (handles.getHandle ((ADSRDrawGui::Handle) h).x, 0);
    }
    // Gives a delayed edit the time to arrive; without it, a wrong change could land after the
    // comparison and go unnoticed.
    GuiDriver::pump (30);
    EXPECT_EQ (harness.raw ("cutoff"), cutoffBefore); // a view without area edits nothing
    EXPECT_EQ (harness.raw ("attackEnvAmp"), attackBefore);
}

TEST_F (SectionViews, WaveformViewsNameAndDrawEachWaveOfTheirKind)
{
    struct Case
    {
        int kind, type;
        const char* name;
    };
    // The two kinds differ at type 4, Noise for kind 0 and InvSaw for kind 1. Types outside the
    // list, on either side, have an empty name, which the pixel check below uses as its sign of an
    // unknown wave.
    const Case cases[] {
        { 0, 0, "Sin" },
        { 0, 1, "Saw" },
        { 0, 2, "Triangle" },
        { 0, 3, "Square" },
        { 0, 4, "Noise" },
        { 1, 0, "Sin" },
        { 1, 3, "Square" },
        { 1, 4, "InvSaw" },
        { 0, 5, "" },
        { 1, -1, "" },
    };
    constexpr int width = 210, height = 90; // curve 200 × 80

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.type));
        WaveFormGUI view (c.kind);
        TestWindow window (view, width, height, theme);
        view.setWaveType (c.type, 1);
        EXPECT_EQ (view.getWaveType (1), c.type);
        EXPECT_EQ (view.getCurve (1).getWaveName(), juce::String (c.name));
        EXPECT_EQ (view.getCurve (0).getWaveName(), juce::String ("Sin")); // the other curve stays

        // Known waves draw a curve and a name; unknown ones draw nothing: compare with the view
        // showing no wave for oscillator 2.
        const auto image = renderOnBlack (view);
        // Only curve 1 is changed between the two renderings, so whatever differs comes from that
        // curve and its name, not from the background or curve 0.
        view.setWaveType (99, 1);
        const auto without = renderOnBlack (view);
        int changed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto a = image.getPixelAt (x, y), b = without.getPixelAt (x, y);
                // A pixel counts as changed when its red and green differences together exceed 40;
                // blue is not compared. The comparison binds before the conditional, so each pixel
                // adds 1 or 0.
                changed += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) > 40 ? 1 : 0;
            }
        if (c.name[0] != 0)
            EXPECT_GT (changed, 150);
        else
            EXPECT_EQ (changed, 0);
    }

    // The LFO kind's fifth wave falls from the top left; the oscillator kind's fifth is noise
    // around the middle.
    WaveformDrawGui1 lfo (1, 0), osc (0, 0);
    // These drawings are used without a view or window, as createWavePath takes the size as
    // arguments.
    lfo.setWaveType (4);
    osc.setWaveType (4);
    const auto lfoPath = lfo.createWavePath (200, 80);
    const auto noisePath = osc.createWavePath (200, 80);
    // In a curve 80 high the falling wave spans y 10 to 70, a margin of 10 at the top and bottom.
    // The noise is held to 30 to 50, within 10 pixels of the middle at 40; only its limits are
    // checked, not its exact shape.
    EXPECT_EQ (lfoPath.getBounds(), juce::Rectangle<float> (0.0f, 10.0f, 200.0f, 60.0f));
    EXPECT_GE (noisePath.getBounds().getY(), 30.0f);
    EXPECT_LE (noisePath.getBounds().getBottom(), 50.0f);
}
