// Labels: gui
#include "editor/panels/ControlPanel2.h"
#include "editor/panels/FilterGUI.h"
#include "editor/views/ADSRGui.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/GuiDriver.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

// A host records automation and its undo steps by the begin/end gestures a plug-in reports: one
// user action must be one gesture per parameter it changes, whatever number of mouse events it
// takes.
namespace
{
// Counts the gestures the processor reports to its host, per parameter.
struct GestureCounter : juce::AudioProcessorListener
{
    // Pure virtual in JUCE, so they need bodies; plain value changes play no part in the count.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // operator[] starts a missing entry at 0, so a parameter without a gesture later reads as 0
    // and fails the comparison with 1.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    std::map<int, int> begins, ends;
};

struct EditorGestures : public ::testing::Test
{
    // A fatal failure here keeps the test body from running, though the members are already built
    // by then.
    void SetUp() override { ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)"; }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *harness.processor.getValueTreeState().getParameter (id); }

    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    // Members are destroyed in reverse order, so the processor is gone before JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
};

// A left-button drag in four moves from `from` by `by`, with `keys` held, as a hand makes it.
void dragBy (EditorTestWindow& window, juce::Component& target, juce::Point<int> from, juce::Point<int> by, juce::ModifierKeys keys = {})
{
    window.press (target, from, keys);
    // The product is taken before the division: -30 gives -7, -15, -22 and -30, whereas step / 4
    // alone would be 0 until the last move.
    for (int step = 1; step <= 4; ++step)
        window.drag (target, from + by * step / 4, keys);
    window.release (target, from + by, keys);
}
} // namespace

TEST_F (EditorGestures, OneDragOrClickIsOneGesturePerParameter)
{
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    // clang-format off
    // Envelope times in the middle of their ranges, so the view's handles lie apart.
    for (const auto& [id, value] : { std::pair<const char*, float> { "attackEnvAmp", 2.5f }, { "decayEnvAmp", 1.0f },
                                     { "sustainEnvAmp", 0.2f }, { "releaseEnvAmp", 2.5f }, { "attackEnvAmp2", 2.5f },
                                     { "cutoff", 0.3f }, { "q", 0.3f }, { "cutoff2", 0.3f } })
        harness.set (id, value);
    // The knobs and curves must have taken the new values before a case reads a handle's position.
    GuiDriver::pump (30);
    // clang-format on

    auto& effectWindow = *dynamic_cast<ControlPanel2&> (window.panel ("effectMixStrip")).getEffectWindow();

    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::vector<const char*> changed; // each must see exactly one gesture
    };
    // The lambdas look up panels and positions when they run, so they see the layout and values of
    // that moment.
    const Case cases[] {
        { "Shift-drag of oscillator 1's attack knob",
          [&] { window.dragUp (dynamic_cast<SliderGroup&> (window.panel ("ampEnvelope1")).getKnob (0), 40, shift); },
          { "attackEnvAmp", "attackEnvAmp2" } },
        { "Shift-drag of filter 1's cutoff knob",
          [&] { window.dragUp (dynamic_cast<FilterGUI&> (window.panel ("filter1")).getKnob (FilterGUI::cutoffKnob), 40, shift); },
          { "cutoff", "cutoff2" } },
        { "drag in the filter-response view",
          [&] {
              auto& view = window.panel ("filterResponseView");
              dragBy (window, view, view.getLocalBounds().getCentre(), { 40, -30 });
          },
          { "cutoff", "q" } },
        { "drag in the envelope view from the attack handle",
          [&] {
              auto& view = dynamic_cast<ADSRGui&> (window.panel ("ampEnvelopeView"));
              const auto& curve = view.getDrawing (0);
              // The handle's x counts from the curve's left edge but the mouse position from the
              // view's, hence the added curve.getX().
              const juce::Point<int> handle { curve.getX() + curve.getHandle (ADSRDrawGui::attackHandle).x, view.getHeight() / 2 };
              dragBy (window, view, handle, { 12, -20 });
          },
          { "attackEnvAmp", "sustainEnvAmp" } },
        { "\"Rand\" on the Chorus panel",
          [&] {
              effectWindow.setVisible (true);
              GuiDriver::pump (50);
              GuiDriver::click (effectWindow.getEffectPanel().getPanelForNode (EffectNode::chorus)->randButton);
          },
          { "CHORUSRATE", "CHORUSDEPTH", "CHORUSDELAY", "CHORUSFEEDBACK", "CHORUSMIX" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::map<juce::String, float> before;
        for (const auto* id : c.changed)
            before[id] = parameter (id).getValue();

        GestureCounter gestures;
        harness.processor.addListener (&gestures);
        c.act();
        GuiDriver::pump (30);
        // Detached before the counter goes out of scope, since the processor holds a plain pointer
        // to it.
        harness.processor.removeListener (&gestures);

        for (const auto* id : c.changed)
        {
            const auto index = parameter (id).getParameterIndex();
            // Compares normalised values: without this check an action that reported gestures but
            // moved nothing would pass.
            EXPECT_NE (parameter (id).getValue(), before[id]) << id << " did not move";
            EXPECT_EQ (gestures.begins[index], 1) << id;
            EXPECT_EQ (gestures.ends[index], 1) << id;
        }
    }
}
