#pragma once

#include "core/ParametersData.h"
#include "editor/controls/ControlBinding.h"
#include "editor/controls/HeldGesture.h"
#include "editor/controls/MyMouseListener.h"
#include "editor/controls/MySlider.h"
#include "editor/lookandfeel/KnobLookAndFeel3.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class EditorContext;
class FilterFreqGui;

// The filter section of one oscillator row: cutoff, resonance and type knobs with their values,
// feeding this oscillator's curve in the filter-response view. Dragging oscillator 1's cutoff or
// resonance with Shift held moves oscillator 2's by the same amount, as one host gesture per drag.
class FilterGUI : public juce::Component,
                  private juce::Slider::Listener
{
public:
    static constexpr int knobCount = 3;
    enum Knob { cutoffKnob = 0, resonanceKnob = 1, typeKnob = 2 };

    // `responseView` may be null; not owned, and it must outlive this section.
    FilterGUI (EditorContext& context, int oscillatorIndex, FilterFreqGui* responseView);
    ~FilterGUI() override;

    void resetRandomize (const std::vector<juce::String>& ids);

    int getKnobCount() const noexcept { return knobCount; }
    MySlider& getKnob (int i) const { return *knobs[(size_t) i]; }
    const juce::Label& getValueLabel (int i) const { return valueLabels[(size_t) i]; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void updateCurve();
    void updateValueLabel (int i);
    void linkToSecondFilter (const juce::Slider& moved, int row, float previous);

    MyMouseListener titleClickListener;
    KnobLookAndFeel3 knobLookAndFeel;
    std::array<std::unique_ptr<MySlider>, knobCount> knobs;
    std::array<juce::Label, knobCount> nameLabels;
    std::array<juce::Label, knobCount> valueLabels;
    juce::Label titleLabel;
    std::array<std::unique_ptr<ControlBinding>, knobCount> bindings;

    EditorContext& context;
    FilterFreqGui* view = nullptr;
    int index = 0;
    const std::vector<ParametersData>& table;
    float previousCutoff = 0.0f;
    float previousResonance = 0.0f;
    HeldGesture linkedGesture; // the partner, from its first move until the drag ends

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterGUI)
};
