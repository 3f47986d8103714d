#pragma once

#include "editor/lookandfeel/TabLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EditorContext;
class LFOGui;
class WaveFormGUI;

// The four LFOs of one oscillator ("Amp", "Filter", "Pitch", "Sync") as tabs; the front tab
// decides which LFO's wave the LFO-waveform view shows for this oscillator.
class LFOTabbedComponent : public juce::TabbedComponent
{
public:
    static constexpr int numLfos = 4;

    // `waveView` may be null; not owned.
    LFOTabbedComponent (EditorContext& context, int oscillatorIndex, WaveFormGUI* waveView);
    ~LFOTabbedComponent() override;

    void resetRandomize (const std::vector<juce::String>& ids);
    LFOGui* getPage (int lfoIndex) const;

    void paint (juce::Graphics& g) override;

private:
    TabLookAndFeel tabLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOTabbedComponent)
};
