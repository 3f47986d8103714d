#pragma once

#include "editor/controls/KnobRow.h"
#include "editor/controls/MyMouseListener.h"
#include "editor/lookandfeel/KnobLookAndFeel3.h"
#include "parameters/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EditorContext;
class FilterFreqGui;

// The filter section of one oscillator row: cutoff, resonance and type knobs with their values,
// feeding this oscillator's curve in the filter-response view. Oscillator 1's cutoff and resonance
// are Shift-linked to oscillator 2's; the type is not.
class FilterGUI : public juce::Component,
                  private juce::Slider::Listener
{
public:
    static constexpr int knobCount = 3;
    enum Knob
    {
        cutoffKnob = 0,
        resonanceKnob = 1,
        typeKnob = 2
    };

    // `responseView` may be null; not owned, and it must outlive this section.
    FilterGUI (EditorContext& context, int oscillatorIndex, FilterFreqGui* responseView);
    ~FilterGUI() override;

    void resetRandomize (const std::vector<juce::String>& ids);

    int getKnobCount() const noexcept { return knobCount; }
    MySlider& getKnob (int i) const { return knobs.knob (i); }
    const juce::Label& getValueLabel (int i) const { return knobs.valueLabel (i); }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void updateCurve();
    void updateValueLabel (int i);

    EditorContext& context;
    FilterFreqGui* view = nullptr;
    int index = 0;
    const std::vector<ParametersData>& table;

    MyMouseListener titleClickListener;
    KnobLookAndFeel3 knobLookAndFeel;
    KnobRow knobs;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterGUI)
};
