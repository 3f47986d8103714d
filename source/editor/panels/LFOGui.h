#pragma once

#include "editor/controls/ControlBinding.h"
#include "editor/controls/LFOSliderGroup.h"
#include "editor/controls/MenuSwitch.h"
#include "editor/controls/MyMouseListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EditorContext;
class WaveFormGUI;

// One page of an oscillator's LFO tabs: the LFO's knobs and its "Sync" switch, which swaps the
// free rate knob for the note-value one. While the page is in front, the LFO-waveform view shows
// this LFO's wave for the oscillator.
class LFOGui : public juce::Component,
               private juce::Button::Listener
{
public:
    // `waveView` may be null; not owned.
    LFOGui (EditorContext& context, int oscillatorIndex, int lfoIndex, WaveFormGUI* waveView);
    ~LFOGui() override;

    void showWaveType();
    void resetRandomize (const std::vector<juce::String>& ids);

    LFOSliderGroup& getKnobGroup() noexcept { return *knobGroup; }
    juce::ToggleButton& getSyncButton() noexcept { return syncButton; }

    void resized() override;
    void visibilityChanged() override;

private:
    void buttonClicked (juce::Button* button) override;

    MyMouseListener titleClickListener;
    juce::Label titleLabel;
    EditorContext& context;
    MenuSwitch<juce::ToggleButton> syncButton;
    std::unique_ptr<ControlBinding> syncBinding;
    std::unique_ptr<LFOSliderGroup> knobGroup;
    WaveFormGUI* view = nullptr;
    int oscillator = 0;
    int lfo = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOGui)
};
