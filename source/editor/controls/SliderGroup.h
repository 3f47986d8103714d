#pragma once

#include "core/ParametersData.h"
#include "editor/controls/ControlBinding.h"
#include "editor/controls/HeldGesture.h"
#include "editor/controls/MyMouseListener.h"
#include "editor/controls/MySlider.h"
#include "editor/lookandfeel/KnobLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class EditorContext;

// A titled panel of labelled knobs, one per row of a parameter table, each attached to its
// parameter. The per-oscillator groups also feed a display view: "ASDR Amp" and "ASDR Filter" an
// envelope view, "Osc" the waveform view. Dragging a knob of oscillator 1 with Shift held moves the
// same knob of oscillator 2 by the same share of its range, as one host gesture per drag.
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
    MySlider& getKnob (int i) const { return *sliders[i]; }
    const juce::Label& getValueLabel (int i) const { return *valueLabels[i]; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void createMainGUI (const juce::String& titleText);
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void linkToSecondOscillator (const juce::Slider& moved);
    void updateDisplayView();
    const std::vector<ParametersData>* secondOscillatorTable() const;

    MyMouseListener titleClickListener;
    KnobLookAndFeel knobLookAndFeel;
    juce::Label titleLabel;
    juce::OwnedArray<juce::Label> nameLabels;
    juce::OwnedArray<MySlider> sliders;
    juce::OwnedArray<juce::Label> valueLabels;
    std::vector<std::unique_ptr<ControlBinding>> bindings;

    EditorContext& context;
    const std::vector<ParametersData>* table = nullptr;
    int knobCount = 0;
    juce::String title;
    juce::Component* view = nullptr;
    int oscillatorIndex = -1;
    std::array<float, 10> previousValues {};
    std::map<int, HeldGesture> linkedGestures; // by row: the partner held from its first move until the drag ends

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderGroup)
};
