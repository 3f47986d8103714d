// Labels: gui
#include "editor/EditorContext.h"
#include "editor/controls/LFOSliderGroup.h"
#include "editor/controls/SliderGroup.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Fixture for the knob group tests. GoogleTest builds a new one for each test, so parameter values
// and locks set in one test do not reach the next. Tests either build a group directly on
// `context` or open an EditorTestWindow on `processor` and work its knobs with simulated clicks
// and drags.
struct KnobGroups : public ::testing::Test
{
    // A fatal failure here keeps the test body from running, but the members below have already
    // been constructed by then.
    void SetUp() override { ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)"; }

    // getValue() on the result is normalised, 0 to 1, whereas harness.set() takes a value in the
    // parameter's own units. The tests use convertFrom0to1() to get from one to the other.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeState().getParameter (id); }

    static SliderGroup& group (EditorTestWindow& window, const juce::String& id)
    {
        auto* found = dynamic_cast<SliderGroup*> (&window.panel (id));
        // Throws because GoogleTest's ASSERT macros return void and cannot be used in a function
        // that returns a reference.
        if (found == nullptr)
            throw std::runtime_error ("not a knob group: " + id.toStdString());
        return *found;
    }

    // Draws the knob into an image and tests one pixel, centred across and in the second row from
    // the bottom: a 60 x 50 knob is sampled at (30, 48). High red with limited green counts as the
    // mark; white fails on its green, and a dark pixel on its red.
    static bool showsLockMark (juce::Component& knob)
    {
        const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
        const auto pixel = image.getPixelAt (knob.getWidth() / 2, knob.getHeight() - 2);
        return pixel.getRed() > 180 && pixel.getGreen() < 150;
    }

    // Members are initialised in order of declaration, so this call has to stay above `gui`.
    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    // Refers into `harness`, so it must be declared after it. `context` in turn takes this
    // reference, and as the last member it is destroyed first.
    QuorlSynthAudioProcessor& processor = harness.processor;
    EditorContext context { processor }; // for groups built outside an editor
};
} // namespace

TEST_F (KnobGroups, ValueLabelsShowPercentUnitsWholeNumbersAndChoiceNames)
{
    struct Case
    {
        // The address also tells which kind of group to build, see `lfoTable` below.
        const std::vector<ParametersData>* table;
        int row;
        float value; // in the parameter's own units; choices by index
        const char* shown;
    };
    const Case cases[] {
        { &DelayParData, 0, 0.5f, "50%" },
        { &envAmpParData[0], 0, 0.8f, "0.80s" },
        { &DelayParData, 2, 3.0f, "3" },
        { &oscGenParData[0], 1, 2.0f, "Triangle" },
        { &oscGenParData[1], 2, -1.0f, "-1" },
        { &oscGenParData[0], 3, -0.5f, "-0.50" },
        { &envAmpParData[1], 2, 0.25f, "0.25" },
        { &LFOParData[0][0], 0, 2.0f, "2.00Hz" },
        { &LFOParData[1][2], 1, 3.0f, "1/12" },
        { &LFOParData[0][1], 3, 4.0f, "InvSaw" },
    };

    for (const auto& c : cases)
    {
        const auto& row = (*c.table)[(size_t) c.row];
        SCOPED_TRACE (row.id);
        harness.set (row.id, c.value);

        // Compares addresses, not contents. LFO tables need an LFOSliderGroup, whose two indices
        // are worked out again from the same addresses: LFOParData[1][2] gives oscillator 1, lfo
        // 2. An LFO table added to the cases must be added to these expressions too, or it is
        // opened as a plain SliderGroup.
        const auto lfoTable = c.table == &LFOParData[0][0] || c.table == &LFOParData[1][2] || c.table == &LFOParData[0][1];
        if (lfoTable)
        {
            const auto oscillator = c.table == &LFOParData[1][2] ? 1 : 0;
            const auto lfo = c.table == &LFOParData[0][0] ? 0 : c.table == &LFOParData[1][2] ? 2
                                                                                             : 1;
            LFOSliderGroup lfoGroup (context, oscillator, lfo, nullptr);
            EXPECT_EQ (lfoGroup.getValueLabel (c.row).getText(), c.shown);
        }
        else
        {
            SliderGroup knobs (context, *c.table, "Test");
            EXPECT_EQ (knobs.getValueLabel (c.row).getText(), c.shown) << "shown when the group opens";
            // The parameter already holds c.value, so it is first moved to the start of its range;
            // otherwise the next call would set the value it already has.
            harness.set (row.id, (float) parameter (row.id).getNormalisableRange().start);
            harness.set (row.id, c.value);
            EXPECT_EQ (knobs.getValueLabel (c.row).getText(), c.shown) << "updated when the parameter moves";
        }
    }
}

TEST_F (KnobGroups, ControlClickLocksAKnobAgainstTheRandomizerAndStillDrags)
{
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    auto& amp = group (window, "ampEnvelope1");
    auto& attack = amp.getKnob (0);
    auto& decay = amp.getKnob (1);
    // The rest of the test reads the parameter by its id, so the knob at index 0 must be the one
    // that belongs to it.
    ASSERT_EQ (attack.getName(), "attackEnvAmp");
    EXPECT_FALSE (showsLockMark (attack));

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto before = parameter ("attackEnvAmp").getValue();
    // One gesture serves both checks: the value must rise and the lock mark must appear. The lock
    // it leaves behind is what the randomizer loop relies on.
    window.dragUp (attack, 40, ctrl);
    EXPECT_GT (parameter ("attackEnvAmp").getValue(), before) << "a Control-drag still turns the knob";
    EXPECT_TRUE (showsLockMark (attack));

    for (int pass = 0; pass < 3; ++pass)
    {
        // Both values are read again on each pass, so the free knob is compared with the result of
        // the previous run, not with its value at the start.
        const auto locked = parameter ("attackEnvAmp").getValue();
        const auto free = parameter ("decayEnvAmp").getValue();
        processor.randomizeParam();
        EXPECT_EQ (parameter ("attackEnvAmp").getValue(), locked);
        EXPECT_NE (parameter ("decayEnvAmp").getValue(), free);
    }

    // A second Control-click unlocks; the knob it was on is unaffected by the other knob's lock.
    window.click (attack, attack.getLocalBounds().getCentre(), ctrl);
    EXPECT_FALSE (showsLockMark (attack));
    const auto unlocked = parameter ("attackEnvAmp").getValue();
    processor.randomizeParam();
    processor.randomizeParam();
    EXPECT_NE (parameter ("attackEnvAmp").getValue(), unlocked);
    EXPECT_FALSE (showsLockMark (decay));
}

TEST_F (KnobGroups, ControlClickOnATitleTogglesTheWholeGroupAndAPlainClickNothing)
{
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    auto& oscillator = group (window, "oscillator2");
    const auto& title = oscillator.getTitleLabel();
    EXPECT_EQ (title.getText(), "Osc 2");

    // Adds up how often each id of the oscillator 2 table occurs in the processor's list, so an id
    // entered twice counts twice and the total no longer matches the number of knobs. It asks the
    // processor on each call and therefore also works after the window is closed.
    const auto lockedCount = [&] {
        int count = 0;
        for (const auto& row : oscGenParData[1])
            count += (int) std::count (processor.getRandomizeFilter().begin(), processor.getRandomizeFilter().end(), juce::String (row.id));
        return count;
    };

    window.click (title, { 5, 5 });
    // Also shows that nothing of this group was locked to begin with.
    EXPECT_EQ (lockedCount(), 0);

    window.click (title, { 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (lockedCount(), oscillator.getKnobCount());
    for (int i = 0; i < oscillator.getKnobCount(); ++i)
        EXPECT_TRUE (showsLockMark (oscillator.getKnob (i))) << i;

    // Marks outlive the editor: a new editor shows them from the processor's list.
    window.close();
    EditorTestWindow reopened (processor);
    // Looked up again because `oscillator` belongs to the window that was closed.
    auto& again = group (reopened, "oscillator2");
    for (int i = 0; i < again.getKnobCount(); ++i)
        EXPECT_TRUE (showsLockMark (again.getKnob (i))) << i;

    // The new editor's title has to unlock what the first editor locked, so the toggle must go by
    // the existing locks and not start from an unlocked state.
    reopened.click (again.getTitleLabel(), { 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (lockedCount(), 0);
}

TEST_F (KnobGroups, ShiftDragOnOscillatorOneMovesOscillatorTwoByTheSameShare)
{
    struct Case
    {
        const char* group;
        int row;
        int pixels;
    };
    const Case cases[] {
        { "ampEnvelope1", 0, 40 }, // attack, 0.01 .. 5 s
        { "filterEnvelope1", 1, 30 }, // decay, 0.1 .. 2 s
        { "oscillator1", 3, 50 }, // fine tune, -12 .. 12
        { "oscillator1", 0, -60 }, // volume, down from its maximum
    };

    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    for (const auto& c : cases)
    {
        auto& first = group (window, c.group);
        // Swaps the final digit, "ampEnvelope1" becoming "ampEnvelope2", so group names in the
        // table must end in a single 1.
        auto& partner = group (window, juce::String (c.group).dropLastCharacters (1) + "2");
        const juce::String firstId = first.getKnob (c.row).getName();
        const juce::String partnerId = partner.getKnob (c.row).getName();
        SCOPED_TRACE (firstId);
        // Puts the partner mid-range so that it can follow in either direction without meeting an
        // end. The first knob keeps its current value, which is why the volume case has to drag
        // downwards.
        harness.set (partnerId, (float) parameter (partnerId).convertFrom0to1 (0.5f));

        const auto firstBefore = parameter (firstId).getValue();
        const auto partnerBefore = parameter (partnerId).getValue();
        window.dragUp (first.getKnob (c.row), c.pixels, shift);
        // A difference of normalised values, so it is a share of the range whatever the units: if
        // the first knob goes from 0.2 to 0.4, the partner must go from 0.5 to 0.7.
        const auto moved = parameter (firstId).getValue() - firstBefore;
        // Without this minimum, a drag that moved neither knob would pass the comparison below as
        // 0 against 0.
        ASSERT_GT (std::abs (moved), 0.05f);
        EXPECT_NEAR (parameter (partnerId).getValue() - partnerBefore, moved, 1.0e-4f);

        // Without Shift, or dragging oscillator 2 itself, the other oscillator stays.
        const auto partnerAfterLink = parameter (partnerId).getValue();
        // Half the distance back, so a 40 pixel drag is followed by -20 and a -60 one by 30. The
        // partner must stay exactly where the link left it.
        window.dragUp (first.getKnob (c.row), -c.pixels / 2);
        EXPECT_EQ (parameter (partnerId).getValue(), partnerAfterLink);

        const auto firstAfter = parameter (firstId).getValue();
        // The link runs one way only: with Shift held, dragging the partner moves the partner but
        // not the first knob.
        window.dragUp (partner.getKnob (c.row), c.pixels / 2, shift);
        EXPECT_NE (parameter (partnerId).getValue(), partnerAfterLink);
        EXPECT_EQ (parameter (firstId).getValue(), firstAfter);
    }
}

TEST_F (KnobGroups, HostAutomationWithShiftHeldMovesNothingElse)
{
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());

    // clang-format off
    const std::pair<const char*, const char*> pairs[] { { "attackEnvAmp", "attackEnvAmp2" },
                                                        { "releaseEnvFilter", "releaseEnvFilter2" },
                                                        { "finetune", "finetune2" } };
    for (const auto& [first, second] : pairs)
    {
        SCOPED_TRACE (first);
        const auto knobs = GuiDriver::findAll (window.get(), [id = juce::String (first)] (juce::Component& c)
                                               { return dynamic_cast<juce::Slider*> (&c) != nullptr && c.getName() == id; });
        ASSERT_EQ (knobs.size(), 1u);
        auto& knob = dynamic_cast<juce::Slider&> (*knobs.front());
        // clang-format on

        const auto before = parameter (second).getValue();
        // Fakes a held Shift key through JUCE's global modifier state, with no mouse or key event
        // involved.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
        for (const auto value : { 0.7f, 0.2f, 0.9f })
        {
            parameter (first).beginChangeGesture();
            parameter (first).setValueNotifyingHost (value);
            parameter (first).endChangeGesture();

            // First the knob follows the automation (where a Shift-held link would act), then the
            // partner is judged.
            const auto shown = (double) parameter (first).convertFrom0to1 (value);
            // The tolerance grows with the size of the value: 0.0001 around 0, but 0.0013 around
            // 12.
            EXPECT_TRUE (GuiDriver::pumpUntil ([&] { return std::abs (knob.getValue() - shown) < 1.0e-4 * (1.0 + std::abs (shown)); }))
                << "the knob never showed " << shown;
            GuiDriver::pump (5);
        }
        // The state is global, so it has to be cleared before the next pair and later tests. The
        // checks in the loop above are EXPECTs, which carry on after a failure; an ASSERT there
        // would leave the function before this line.
        juce::ModifierKeys::currentModifiers = {};
        EXPECT_NEAR (parameter (first).getValue(), 0.9f, 1.0e-6f);
        EXPECT_EQ (parameter (second).getValue(), before);
    }
}

TEST_F (KnobGroups, AnLfoShowsTheRateOrTheNoteValueKnobByItsSyncSwitch)
{
    for (const auto sync : { false, true })
    {
        SCOPED_TRACE (sync ? "sync on" : "sync off");
        // The id counts from one and the constructor from zero, so "_2lfosync3" belongs to the
        // group built with (1, 2). It is set before the group exists, so the test covers the state
        // in which a group opens.
        harness.set ("_2lfosync3", sync ? 1.0f : 0.0f);
        LFOSliderGroup lfo (context, 1, 2, nullptr);
        // isVisible() reads the component's own flag, so it works for a group that is in no
        // window.
        EXPECT_EQ (lfo.getKnob (0).isVisible(), ! sync);
        EXPECT_EQ (lfo.getValueLabel (0).isVisible(), ! sync);
        EXPECT_EQ (lfo.getKnob (1).isVisible(), sync);
        EXPECT_EQ (lfo.getValueLabel (1).isVisible(), sync);
        EXPECT_TRUE (lfo.getKnob (2).isVisible());
        EXPECT_TRUE (lfo.getKnob (3).isVisible());
    }
}

TEST_F (KnobGroups, ShiftDragInEveryKindOfGroupMovesThePartnerByTheSameShareOfItsRange)
{
    struct Case
    {
        const char* knob; // of oscillator 1
        const char* partner; // the same knob of oscillator 2
        int pixels;
        bool linked; // the LFO pages carry nothing along
    };
    const Case cases[] {
        { "attackEnvAmp", "attackEnvAmp2", 40, true }, // envelope group, 0.01 .. 5 s
        { "envVelEnvFilter", "envVelEnvFilter2", 30, true }, // envelope group, 0.01 .. 100
        { "finetune", "finetune2", -50, true }, // oscillator group, -12 .. 12
        { "waveselect", "waveselect2", 40, true }, // oscillator group, a choice of five
        { "lforate", "_2lforate", 40, false }, // LFO group, 0 .. 10 Hz
        { "lfodept", "_2lfodept", -30, false }, // LFO group, 0 .. 1
        { "cutoff", "cutoff2", -40, true }, // filter, 0.001 .. 1
        { "q", "q2", 40, true }, // filter, 0.01 .. 1
    };

    // clang-format off
    EditorTestWindow window (processor);
    ASSERT_TRUE (window.isOpen());
    // Finds a slider by its parameter id among those now on screen, and throws unless there is
    // exactly one, so a drag cannot go to a hidden or ambiguous knob.
    const auto knobNamed = [&window] (const juce::String& id) -> juce::Slider&
    {
        const auto found = GuiDriver::findAll (window.get(), [&id] (juce::Component& c)
                                               { return dynamic_cast<juce::Slider*> (&c) != nullptr && c.getName() == id && c.isShowing(); });
        if (found.size() != 1)
            throw std::runtime_error ("no single showing knob " + id.toStdString());
        return dynamic_cast<juce::Slider&> (*found.front());
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        // Both start mid-range, so either may move either way.
        for (const auto* id : { c.knob, c.partner })
            harness.set (id, parameter (id).convertFrom0to1 (0.5f));
        // Lets pending messages run, so that the knobs can take up the new values before the drag
        // starts.
        GuiDriver::pump (5);

        window.dragUp (knobNamed (c.knob), c.pixels, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
        // The start was 0.5, so this is the signed share of the range that was dragged. With five
        // choices the positions are 0, 0.25, 0.5, 0.75 and 1, so the middle is a real choice and
        // one step gives 0.25.
        const auto share = parameter (c.knob).getValue() - 0.5f;
        ASSERT_GT (std::abs (share), 0.05f) << "the drag did not turn the knob";
        // For the LFO cases the expected share is 0: the partner must stay mid-range although
        // Shift was held.
        EXPECT_NEAR (parameter (c.partner).getValue() - 0.5f, c.linked ? share : 0.0f, 1.0e-4f);
    }
}
