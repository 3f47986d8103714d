#pragma once

#include "editor/controls/KnobRow.h"
#include "editor/lookandfeel/KnobLookAndFeel2.h"
#include "parameters/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EditorContext;
class WaveFormGUI;

// The knobs of one voice LFO: rate, rate in note values, depth and wave type. Rate and note-value
// rate share one place: the LFO's sync switch decides which of the two is shown. The LFOs of
// oscillator 1 are Shift-linked to the same LFO of oscillator 2.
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
    void resetRandomize (const std::vector<juce::String>& ids);
    // Control-click on the LFO's title area.
    void toggleLocksIfControlHeld();

    MySlider& getKnob (int i) const { return knobs.knob (i); }
    const juce::Label& getValueLabel (int i) const { return knobs.valueLabel (i); }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void showWaveType();

    EditorContext& context;
    const std::vector<ParametersData>* table = nullptr;
    bool sync = false;
    WaveFormGUI* view = nullptr;
    int oscillatorIndex = 0;
    int lfo = 0;

    KnobLookAndFeel2 knobLookAndFeel;
    KnobRow knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOSliderGroup)
};
