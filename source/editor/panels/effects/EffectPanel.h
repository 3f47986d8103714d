#pragma once

#include "editor/panels/effects/EffectPanels.h"

#include <array>

// The strip of the ten effect panels along the bottom of the "Effect Network" window.
class EffectPanel : public juce::Component
{
public:
    explicit EffectPanel (EditorContext& context);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Enlarges and brightens a panel's title while its node is held in the routing graph.
    void setFocusEffect (int node, bool focused);

    // The panel of effect node 1 .. 10, or nullptr for "In", "Out" and anything else.
    EffectPanelBase* getPanelForNode (int node) const;

private:
    EditorContext& context;

    // Built in this order; shown left to right in node order.
    ReverbePanel reverbPanel;
    DelayPanel delayPanel;
    ChorusPanel chorusPanel;
    DecimatorPanel decimatorPanel;
    PitchShifterPanel pitchShifterPanel;
    DistortionPanel distortionPanel;
    PhaserPanel phaserPanel;
    CombFilterPanel combFilterPanel;
    VibratoPanel vibratoPanel;
    TremoloPanel tremoloPanel;

    const std::array<EffectPanelBase*, 10> inNodeOrder { &reverbPanel, &delayPanel, &chorusPanel, &phaserPanel, &distortionPanel,
                                                         &decimatorPanel, &vibratoPanel, &tremoloPanel, &pitchShifterPanel, &combFilterPanel };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPanel)
};
