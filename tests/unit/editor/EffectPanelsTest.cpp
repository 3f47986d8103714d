// Labels: gui
#include "editor/panels/ControlPanel2.h"
#include "effects/EffectProcessData.h"
#include "helpers/LabelInk.h"
#include "helpers/NetworkWindowFixture.h"

#include <map>
#include <set>

namespace
{
// The kind decides two things in the binding test: which JUCE class the control must cast to, and
// how it is compared with its parameter, by slider value, selected item id or on/off state.
enum class Kind
{
    knob,
    choice,
    toggle
};

struct Control
{
    const char* id;
    Kind kind;
    // Whether the panel's Rand button is expected to move this parameter. The Rand test compares
    // sets for equality, so a wrong flag fails it in either direction.
    bool rolledByRand;
};

// One effect panel and its controls. The node number both finds the panel and indexes
// effectProcessData, so the two must share one numbering.
struct PanelCase
{
    int node;
    std::vector<Control> controls;
};

// clang-format off
// clang-format off
const std::vector<PanelCase> panels {
    { EffectNode::reverb, { { "REVERBROOMSIZE", Kind::knob, true }, { "REVERBDAMPING", Kind::knob, true }, { "REVERBWETLEVEL", Kind::knob, true },
                            { "REVERBDRYLEVEL", Kind::knob, true }, { "REVERBWIDTH", Kind::knob, true }, { "REVERBINST", Kind::toggle, false } } },
    { EffectNode::delay, { { "DELAYDREYWETDELAY", Kind::knob, true }, { "DELAYTIMEDELAY", Kind::knob, true }, { "DELAYTIMEDELAYSYNC", Kind::knob, true },
                           { "DELAYFEEDBACKDELAY", Kind::knob, true }, { "DELAYSYNC", Kind::toggle, false } } },
    { EffectNode::chorus, { { "CHORUSRATE", Kind::knob, true }, { "CHORUSDEPTH", Kind::knob, true }, { "CHORUSDELAY", Kind::knob, true },
                            { "CHORUSFEEDBACK", Kind::knob, true }, { "CHORUSMIX", Kind::knob, true } } },
    { EffectNode::phaser, { { "PHASERDEPTH", Kind::knob, true }, { "PHASERPEEDBAC", Kind::knob, true }, { "PHASERMIX", Kind::knob, true },
                            { "PHASERDECAY", Kind::knob, true }, { "PHASERRATE", Kind::knob, true } } },
    { EffectNode::distortion, { { "DISTDRIVE", Kind::knob, true }, { "DISTMIX", Kind::knob, true }, { "DISTTRESHOLD", Kind::knob, true },
                                { "DISTCUTOFF", Kind::knob, false }, { "DISTMODE", Kind::choice, true } } },
    { EffectNode::decimator, { { "RATEDECIMATOR", Kind::knob, true }, { "BITDECIMATOR", Kind::knob, true }, { "CUTOFFDECIMATOR", Kind::knob, false } } },
    { EffectNode::vibrato, { { "VIBRATOWIDTH", Kind::knob, true }, { "VIBRATOLFOFREQ", Kind::knob, true }, { "VIBRATOLFOWAVE", Kind::choice, false },
                             { "VIBRATOINTERPOLATION", Kind::choice, false } } },
    { EffectNode::tremolo, { { "TREMOLODEPTH", Kind::knob, true }, { "TREMOLOFREQ", Kind::knob, true }, { "TREMOLOFREQSYNC", Kind::knob, true },
                             { "TREMOLOFWAVE", Kind::choice, true }, { "TREMOLOSYNC", Kind::toggle, false } } },
    { EffectNode::pitchShift, { { "PITCHVALUE", Kind::knob, true }, { "PITCHSLIDEVALUE", Kind::knob, true }, { "PITCHMUSICALOCTAVE", Kind::knob, true },
                                { "PITCHMUSICALFINE", Kind::knob, true }, { "PITCHMUSICALSET", Kind::toggle, false } } },
    { EffectNode::combFilter, { { "COMBFILTERDELAY", Kind::knob, true }, { "COMBFILTERDEPTH", Kind::knob, false }, { "COMBFILTERLFOFREQ", Kind::knob, false },
                                { "COMBFILTERLFOFREQSYNC", Kind::knob, false }, { "COMBFILTERLFOWAVE", Kind::choice, false }, { "COMBFILTERSYNC", Kind::toggle, false } } },
};
// clang-format on
// clang-format on

class EffectPanels : public NetworkWindowFixture
{
protected:
    EffectPanelBase& panel (int node) { return *window->getEffectPanel().getPanelForNode (node); }

    // Throws instead of returning null, so callers can use the reference unchecked. GoogleTest
    // reports the exception as a failure of the running test, whose later rows are then skipped.
    juce::Component& control (int node, const juce::String& id)
    {
        auto* found = panel (node).findControlFor (id);
        if (found == nullptr)
            throw std::runtime_error ("no control for " + id.toStdString());
        return *found;
    }

    // Copies the normalised (0 to 1) values keyed by parameter ID, so that two calls can be
    // compared. A parameter that is not a RangedAudioParameter is left out.
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->paramID] = ranged->getValue();
        return values;
    }

    void clickOn (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre();
        press (target, centre);
        release (target, centre);
        // Lets queued messages be handled, so that a caller can check the click's effect at once.
        GuiDriver::pump (20);
    }
};
} // namespace

TEST_F (EffectPanels, EveryControlIsBoundToItsParameterBothWays)
{
    // The fixed seed makes a failure repeatable. Each control takes the next number in the
    // sequence, so adding or moving a table row changes the values tried after it.
    juce::Random random (7);
    for (const auto& p : panels)
    {
        EXPECT_EQ (panel (p.node).title.getText(), effectProcessData[(size_t) p.node].name);
        for (const auto& c : p.controls)
        {
            SCOPED_TRACE (c.id);
            auto& component = control (p.node, c.id);
            auto* parameter = processor().getValueTreeState().getParameter (c.id);
            ASSERT_NE (parameter, nullptr);

            // Host to control.
            const auto wanted = parameter->convertTo0to1 (parameter->convertFrom0to1 (random.nextFloat()));
            // The random number has been through the parameter's range and back, which snaps it to
            // a legal value. With three choices, 0.4 becomes index 0.8, snaps to 1 and returns as
            // 0.5.
            parameter->setValueNotifyingHost (wanted);
            GuiDriver::pump (5);
            // Read back from the parameter, so the control is compared with what was really
            // stored, in plain units rather than 0 to 1.
            const auto plain = parameter->convertFrom0to1 (parameter->getValue());
            switch (c.kind)
            {
                case Kind::knob:
                    // The assertion leaves the test when the cast fails, which is what makes the
                    // static_cast below it valid. The other two kinds follow the same pattern.
                    ASSERT_NE (dynamic_cast<CustomRoratySlider*> (&component), nullptr);
                    // The tolerance grows with the value: 0.001 around 0, but about 1 around 1000,
                    // where float rounding and slider steps are coarser in absolute terms.
                    EXPECT_NEAR (static_cast<juce::Slider&> (component).getValue(), plain, 1.0e-3 * (1.0 + std::abs (plain)));
                    break;
                case Kind::choice:
                    ASSERT_NE (dynamic_cast<juce::ComboBox*> (&component), nullptr);
                    // JUCE keeps item id 0 for "nothing selected", so ids start at 1 and choice
                    // index 0 is item 1.
                    EXPECT_EQ (static_cast<juce::ComboBox&> (component).getSelectedId(), (int) plain + 1);
                    // With fewer items than steps, some parameter values would have nothing to
                    // select.
                    EXPECT_EQ (static_cast<juce::ComboBox&> (component).getNumItems(), parameter->getNumSteps());
                    break;
                case Kind::toggle:
                    ASSERT_NE (dynamic_cast<juce::TextButton*> (&component), nullptr);
                    EXPECT_EQ (static_cast<juce::Button&> (component).getToggleState(), plain >= 0.5f);
                    break;
            }

            // Control to host, for the switches by a real click.
            if (c.kind == Kind::toggle && component.isVisible())
            {
                // The random value above may have left the switch on or off, so the test asks only
                // that the click changes it. A hidden switch is skipped, as a player could not
                // click it.
                const auto before = parameter->getValue();
                clickOn (component);
                EXPECT_NE (parameter->getValue(), before);
            }
        }
    }
}

TEST_F (EffectPanels, KnobPairsFollowTheirSwitchClickedOrAutomated)
{
    struct Case
    {
        int node;
        const char* switchId;
        // Knobs shown while the switch is off, and those that take their place while it is on. The
        // lists may differ in length: pitch shift swaps one knob for two.
        std::vector<const char*> whenOff, whenOn;
    };
    const Case cases[] { { EffectNode::delay, "DELAYSYNC", { "DELAYTIMEDELAY" }, { "DELAYTIMEDELAYSYNC" } },
                         { EffectNode::tremolo, "TREMOLOSYNC", { "TREMOLOFREQ" }, { "TREMOLOFREQSYNC" } },
                         { EffectNode::combFilter, "COMBFILTERSYNC", { "COMBFILTERLFOFREQ" }, { "COMBFILTERLFOFREQSYNC" } },
                         { EffectNode::pitchShift, "PITCHMUSICALSET", { "PITCHVALUE" }, { "PITCHMUSICALOCTAVE", "PITCHMUSICALFINE" } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.switchId);
        // Checks both lists each time, so a swap that shows the new knob but forgets to hide the
        // old one fails too.
        auto expectShowing = [&] (bool on) {
            for (auto* id : c.whenOff)
                EXPECT_EQ (control (c.node, id).isVisible(), ! on) << id;
            for (auto* id : c.whenOn)
                EXPECT_EQ (control (c.node, id).isVisible(), on) << id;
        };

        // Nothing has set this switch yet, so this row relies on the parameter starting at off.
        expectShowing (false);
        // Changes the parameter without touching the button, so the knobs must follow the value
        // and not just the button's click.
        harness->set (c.switchId, 1.0f); // automation or a program
        GuiDriver::pump (5);
        expectShowing (true);
        // This click must turn the switch off. A button that had missed the automated change would
        // still think itself off and send 1 here.
        clickOn (control (c.node, c.switchId));
        EXPECT_EQ (raw (c.switchId), 0.0f);
        expectShowing (false);
        clickOn (control (c.node, c.switchId));
        EXPECT_EQ (raw (c.switchId), 1.0f);
        expectShowing (true);
    }
}

TEST_F (EffectPanels, RandChangesExactlyItsListedControls)
{
    for (const auto& p : panels)
    {
        SCOPED_TRACE (effectProcessData[(size_t) p.node].name);
        std::set<juce::String> listed;
        for (const auto& c : p.controls)
            if (c.rolledByRand)
                listed.insert (c.id);

        // Gathered over several rolls, because one roll can land on the value already there. A
        // choice of twelve drawn evenly would repeat about once in twelve.
        std::set<juce::String> changed;
        for (int roll = 0; roll < 12; ++roll)
        {
            // Taken anew for each roll and over the whole processor, so a Rand button that reaches
            // into another effect's parameters is caught as well.
            const auto before = allValues();
            clickOn (panel (p.node).randButton);
            // Exact comparison is right here: a parameter nobody touched returns the very same
            // float.
            for (const auto& [id, value] : allValues())
                if (value != before.at (id))
                    changed.insert (id);
        }
        EXPECT_EQ (changed, listed);
    }
}

TEST_F (EffectPanels, ARandomChoiceCoversEveryItem)
{
    std::set<int> seen;
    auto& box = static_cast<juce::ComboBox&> (control (EffectNode::distortion, "DISTMODE"));
    // Stops once twelve different ids have turned up. If the draw is even, the chance of still
    // missing one after 300 rolls is below one in a billion, so the cap does not cause chance
    // failures.
    for (int roll = 0; roll < 300 && seen.size() < 12; ++roll)
    {
        panel (EffectNode::distortion).randomise();
        GuiDriver::pump (2);
        seen.insert (box.getSelectedId());
    }
    EXPECT_EQ (seen.size(), 12u);
    // The set is sorted, so twelve distinct ids with 1 lowest and 12 highest can only be 1 to 12,
    // with no 0 for an empty selection.
    EXPECT_EQ (*seen.begin(), 1);
    EXPECT_EQ (*seen.rbegin(), 12);
}

TEST_F (EffectPanels, HighlightGoesBothWaysBetweenPanelsAndGraph)
{
    // A press on a panel's knob darkens its node's box in the graph until release.
    const juce::Point<int> delayBox { 183, 203 };
    const auto normal = effectProcessData[EffectNode::delay].colour;
    // Confirms that the sampled pixel shows the box's plain fill. If the graph's layout moves, the
    // test stops here instead of comparing unrelated colours below.
    ASSERT_EQ (snapshot().getPixelAt (delayBox.x, delayBox.y), normal);

    auto& knobComponent = control (EffectNode::delay, "DELAYFEEDBACKDELAY");
    const auto centre = knobComponent.getLocalBounds().getCentre();
    // The button stays down until the release below, because the highlight is expected to last
    // only as long as the press.
    press (knobComponent, centre);
    GuiDriver::pump (5);
    EXPECT_EQ (window->highlightedNode, (int) EffectNode::delay);
    EXPECT_EQ (snapshot().getPixelAt (delayBox.x, delayBox.y), normal.darker (0.4f));
    release (knobComponent, centre);
    GuiDriver::pump (5);
    EXPECT_EQ (snapshot().getPixelAt (delayBox.x, delayBox.y), normal);

    // A press on a node enlarges and brightens its panel's title until release; "In" and "Out" have none.
    struct Case
    {
        int node;
        juce::Point<int> centre;
    };
    const Case cases[] { { EffectNode::reverb, { 135, 270 } }, { EffectNode::combFilter, { 855, 220 } } };
    for (const auto& c : cases)
    {
        auto& title = panel (c.node).title;
        press (c.centre);
        EXPECT_FLOAT_EQ (title.getFont().getHeight(), 18.0f);
        EXPECT_EQ (title.findColour (juce::Label::textColourId), effectProcessData[(size_t) c.node].colour.withBrightness (1.0f));
        release (c.centre);
        EXPECT_FLOAT_EQ (title.getFont().getHeight(), 15.0f);
        EXPECT_EQ (title.findColour (juce::Label::textColourId), effectProcessData[(size_t) c.node].colour);
    }

    // Heights before the press, with node 1 at index 0 and node 10 at index 9. They are compared
    // again while the button is still held on "In".
    std::vector<float> heights;
    for (int node = 1; node <= 10; ++node)
        heights.push_back (panel (node).title.getFont().getHeight());
    press ({ 135, 70 }); // "In"
    for (int node = 1; node <= 10; ++node)
        EXPECT_EQ (panel (node).title.getFont().getHeight(), heights[(size_t) node - 1]);
    release ({ 135, 70 });
}

TEST_F (EffectPanels, PageAndGridAtTheDefaultSize)
{
    // Ten panels of 100 x 250 side by side.
    for (int node = 1; node <= 10; ++node)
        EXPECT_EQ (panel (node).getBounds(), juce::Rectangle<int> ((node - 1) * 100, 0, 100, 250)) << node;

    struct Case
    {
        int node;
        const char* id;
        juce::Rectangle<int> bounds;
    };
    // Bounds are x, y, width and height within the parent. The two upper chorus knobs span 13 to
    // 47 and 53 to 87, which leaves 13 pixels on either side of a 100-pixel panel.
    const Case cases[] { { EffectNode::chorus, "CHORUSRATE", { 13, 30, 34, 55 } },
                         { EffectNode::chorus, "CHORUSDEPTH", { 53, 30, 34, 55 } },
                         { EffectNode::chorus, "CHORUSMIX", { 30, 140, 40, 55 } },
                         { EffectNode::decimator, "BITDECIMATOR", { 30, 85, 40, 55 } },
                         { EffectNode::reverb, "REVERBINST", { 30, 200, 40, 20 } } };
    for (const auto& c : cases)
        EXPECT_EQ (control (c.node, c.id).getBounds(), c.bounds) << c.id;
    EXPECT_EQ (panel (EffectNode::chorus).randButton.getBounds(), juce::Rectangle<int> (25, 218, 50, 27));
}

// Every caption of the graph and the ten panels can be read whole at the window's full size
// (tests/helpers/LabelInk.h). Smaller windows are left out on purpose: a choice box keeps 20 pixels
// for its arrow however narrow it gets, so there the Distortion mode's name is cut short.
TEST_F (EffectPanels, EveryLabelShowsItsWholeTextAtTheFullSize)
{
    window->setSize (1000, 600);
    // Without this guard the check below would pass even if it found no labels to examine.
    ASSERT_GT (LabelInk::visibleLabelsIn (*window).size(), 10u);
    LabelInk::expectEveryLabelReadable (*window, "1000 wide");
}

//==================================================================================================
TEST_F (EffectPanels, EffectMixStripShowsAndHidesTheWindowAndSetsTheMix)
{
    // Starts hidden, so that the first click on the strip's button is the one that shows it.
    window->setVisible (false);
    auto strip = std::make_unique<ControlPanel2> (*context);
    // Hands the window over to the strip. From here on the test reaches it through effectWindow,
    // not through the fixture's member.
    strip->setEffectWindow (std::move (window));
    // A SafePointer turns null when its component is deleted, which lets the last check detect the
    // deletion without touching freed memory.
    juce::Component::SafePointer<MainWindow> effectWindow (strip->getEffectWindow());
    ASSERT_NE (effectWindow, nullptr);

    juce::DocumentWindow host ("strip", juce::Colours::black, 0);
    strip->setSize (300, 90);
    // The host shows the strip but does not own it. Passing true fits the host to the content,
    // which is why the strip gets its size first.
    host.setContentNonOwned (strip.get(), true);
    host.setVisible (true);
    GuiDriver::pump (20);

    EXPECT_EQ (strip->mixLabel.getText(), "DRY           EFFECT MIX           WET");

    auto clickStripButton = [&] {
        GuiDriver::click (strip->routingButton);
        GuiDriver::pump (20);
    };

    // The expected visibility after each of three clicks: shown, hidden, shown again.
    for (const auto shown : { true, false, true })
    {
        clickStripButton();
        EXPECT_EQ (effectWindow->isVisible(), shown);
        // Out of the way of the strip on a small test screen: it stays on top of everything.
        effectWindow->setTopLeftPosition (3000, 3000);
        EXPECT_EQ (strip->routingButton.getToggleState(), shown);
    }

    // The slider and "EFFECTDRYWET" follow each other.
    harness->set ("EFFECTDRYWET", 0.25f);
    GuiDriver::pump (5);
    EXPECT_NEAR (strip->dryWetSlider.getValue(), 0.25, 1.0e-6);
    // Synchronous notification runs the listeners before setValue returns, so the parameter can be
    // read on the next line without pumping.
    strip->dryWetSlider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (raw ("EFFECTDRYWET"), 0.75f, 1.0e-6f);

    // The window goes with the strip.
    host.clearContentComponent();
    // The host has let go of the strip first, so it is not left holding a deleted component.
    strip.reset();
    EXPECT_EQ (effectWindow, nullptr);
}
