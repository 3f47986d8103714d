#pragma once

#include "editor/controls/KnobRow.h"
#include "editor/controls/MyMouseListener.h"
#include "editor/lookandfeel/KnobLookAndFeel.h"
#include "parameters/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EditorContext;

// A titled panel of labelled knobs, one per row of a parameter table, each attached to its
// parameter. The per-oscillator groups also feed a display view: "ASDR Amp" and "ASDR Filter" an
// envelope view, "Osc" the waveform view. Those of oscillator 1 are Shift-linked to oscillator 2's.
class SliderGroup : public juce::Component,
                    private juce::Slider::Listener
{
public:
    // `displayView` is an ADSRGui for the envelope groups and a WaveFormGUI for "Osc"; not owned.
    SliderGroup (EditorContext& contextToUse, const std::vector<ParametersData>& tableToUse,
                 const juce::String& titleToUse, juce::Component* displayView, int oscillatorIndexToUse);
    SliderGroup (EditorContext& contextToUse, const std::vector<ParametersData>& tableToUse,
                 const juce::String& titleToUse);
    ~SliderGroup() override;

    void update_slider (int i);
    void resetRandomize (const std::vector<juce::String>& ids);

    int getKnobCount() const noexcept { return knobCount; }
    MySlider& getKnob (int i) const { return knobs.knob (i); }
    const juce::Label& getValueLabel (int i) const { return knobs.valueLabel (i); }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void createMainGUI (const juce::String& titleText);
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void updateDisplayView();
    const std::vector<ParametersData>* secondOscillatorTable() const;

    EditorContext& context;
    const std::vector<ParametersData>* table = nullptr;
    int knobCount = 0;
    juce::String title;
    juce::Component* view = nullptr;
    int oscillatorIndex = -1;

    MyMouseListener titleClickListener;
    KnobLookAndFeel knobLookAndFeel;
    KnobRow knobs;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderGroup)
};
