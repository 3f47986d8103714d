#pragma once

#include "editor/controls/ControlBinding.h"
#include "editor/controls/MySlider.h"
#include "editor/lookandfeel/KnobLookAndFeel2.h"
#include "parameters/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EditorContext;
class WaveFormGUI;

// The knobs of one voice LFO: rate, rate in note values, depth and wave type. Rate and note-value
// rate share one place: the LFO's sync switch decides which of the two is shown.
class LFOSliderGroup : public juce::Component,
                       private juce::Slider::Listener
{
public:
    static constexpr int knobCount = 4;
    // Rows of an LFO's parameter table: the knobs', then the sync switch.
    static constexpr int rateKnob = 0, rateSyncKnob = 1, waveKnob = 3, syncRow = 4;

    // `waveView` may be null; not owned.
    LFOSliderGroup (EditorContext& contextToUse, int oscillatorIndexToUse, int lfoIndex, WaveFormGUI* waveView);
    ~LFOSliderGroup() override;

    // The LFO section calls this when its sync switch changes.
    void setSync (bool shouldSync);
    bool isSynced() const noexcept { return sync; }

    void update_slider (int i);

    MySlider& getKnob (int i) const { return *sliders[i]; }
    const juce::Label& getValueLabel (int i) const { return *valueLabels[i]; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void showWaveType();

    KnobLookAndFeel2 knobLookAndFeel;
    juce::OwnedArray<MySlider> sliders;
    juce::OwnedArray<juce::Label> nameLabels;
    juce::OwnedArray<juce::Label> valueLabels;
    std::vector<std::unique_ptr<ControlBinding>> bindings;

    EditorContext& context;
    const std::vector<ParametersData>* table = nullptr;
    bool sync = false;
    WaveFormGUI* view = nullptr;
    int oscillatorIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOSliderGroup)
};
