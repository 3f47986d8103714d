// Labels: gui
#include "editor/controls/SliderGroup.h"
#include "editor/panels/FilterGUI.h"
#include "editor/panels/LFOGui.h"
#include "editor/panels/LFOTabbedComponent.h"
#include "editor/views/FilterFreqGui.h"
#include "editor/views/WaveFormGUI.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// A host may hand any normalised value to a parameter, a NaN too. The editor turns values into
// whole numbers for labels, filter types and waves; a NaN there must neither be cast (undefined
// behaviour, "-2147483648Hz" in a release build) nor show anything but what the knob shows: its
// first frame, the start of its range.
TEST (EditorHostInput, NotANumberFromTheHostReadsAsTheStartOfTheRange)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());

    auto& filter = dynamic_cast<FilterGUI&> (window.panel ("filter1"));
    auto& responseView = dynamic_cast<FilterFreqGui&> (window.panel ("filterResponseView"));
    auto& lfoPage = *dynamic_cast<LFOTabbedComponent&> (window.panel ("lfoSet1")).getPage (0);
    auto& lfoView = dynamic_cast<WaveFormGUI&> (window.panel ("lfoWaveView"));
    auto& oscillator = dynamic_cast<SliderGroup&> (window.panel ("oscillator1"));
    auto& oscillatorView = dynamic_cast<WaveFormGUI&> (window.panel ("oscillatorWaveView"));

    struct Case
    {
        const char* id;
        float before; // a value away from the range's start, in its own units
        std::function<juce::String()> shown; // everything the editor shows of the parameter
        const char* shownBefore;
        const char* shownAfterNaN;
    };
    const Case cases[] {
        { "cutoff", 0.5f, [&] { return filter.getValueLabel (FilterGUI::cutoffKnob).getText(); }, "10000Hz", "20Hz" },
        { "ftype", 2.0f,
          [&] { return filter.getValueLabel (FilterGUI::typeKnob).getText() + " " + juce::String (responseView.getCurve (0).getType()); },
          "BP 2", "LP 0" },
        { "lfotypr", 2.0f,
          [&] { return lfoPage.getKnobGroup().getValueLabel (3).getText() + " " + lfoView.getCurve (0).getWaveName(); },
          "Triangle Triangle", "Sin Sin" },
        { "waveselect", 3.0f,
          [&] { return oscillator.getValueLabel (1).getText() + " " + oscillatorView.getCurve (0).getWaveName(); },
          "Square Square", "Sin Sin" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        harness.set (c.id, c.before);
        GuiDriver::pump (20);
        EXPECT_EQ (c.shown(), juce::String (c.shownBefore));

        auto* parameter = harness.processor.getValueTreeState().getParameter (c.id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        parameter->endChangeGesture();
        // The controls follow a write on the message thread at once.
        EXPECT_EQ (c.shown(), juce::String (c.shownAfterNaN));
        window->createComponentSnapshot (window->getLocalBounds());

        // Back to a number before the message loop runs again: a NaN left in a parameter keeps
        // JUCE's own parameter hand-over busy for ever (left alone here).
        harness.set (c.id, c.before);
        GuiDriver::pump (20);
    }
}
