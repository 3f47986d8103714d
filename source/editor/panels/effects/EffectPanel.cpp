#include "editor/panels/effects/EffectPanel.h"

#include "editor/lookandfeel/EditorGlobals.h"

namespace
{
constexpr float panelWidthAtRatioOne = 100.0f;
}

EffectPanel::EffectPanel (QuorlSynthAudioProcessor& processor)
    : reverbPanel (processor), delayPanel (processor), chorusPanel (processor), decimatorPanel (processor),
      pitchShifterPanel (processor), distortionPanel (processor), phaserPanel (processor), combFilterPanel (processor),
      vibratoPanel (processor), tremoloPanel (processor)
{
    for (auto* panel : inNodeOrder)
        addAndMakeVisible (panel);
}

void EffectPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void EffectPanel::resized()
{
    const auto panelWidth = (int) (globalEffectResizeRatio * panelWidthAtRatioOne);
    auto x = 0;
    for (auto* panel : inNodeOrder)
    {
        const auto w = juce::jmax (0, juce::jmin (panelWidth, getWidth() - x));
        panel->setBounds (x, 0, w, getHeight());
        x += w;
    }
}

EffectPanelBase* EffectPanel::getPanelForNode (int node) const
{
    return node >= 1 && node <= (int) inNodeOrder.size() ? inNodeOrder[(size_t) node - 1] : nullptr;
}

void EffectPanel::setFocusEffect (int node, bool focused)
{
    if (auto* panel = getPanelForNode (node))
        panel->setTitleFocus (focused);
}
