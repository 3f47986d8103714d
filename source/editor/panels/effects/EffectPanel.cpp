/*
 * Lays the ten effect panels side by side in node order and finds a panel by its node number.
 * Their width follows the context's window scale, not the width of this strip.
 */
#include "editor/panels/effects/EffectPanel.h"

#include "editor/EditorContext.h"

namespace
{
constexpr float panelWidthAtRatioOne = 100.0f;
}

EffectPanel::EffectPanel (EditorContext& contextToUse)
    : context (contextToUse), reverbPanel (context), delayPanel (context), chorusPanel (context), decimatorPanel (context),
      pitchShifterPanel (context), distortionPanel (context), phaserPanel (context), combFilterPanel (context),
      vibratoPanel (context), tremoloPanel (context)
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
    const auto panelWidth = (int) (context.getEffectWindowScale() * panelWidthAtRatioOne);
    auto x = 0;
    for (auto* panel : inNodeOrder)
    {
        // The strip's end cuts panels short: at 100 pixels per panel and a width of 950, the tenth
        // gets 50. With no room left the width is 0, not negative.
        const auto w = juce::jmax (0, juce::jmin (panelWidth, getWidth() - x));
        panel->setBounds (x, 0, w, getHeight());
        x += w;
    }
}

EffectPanelBase* EffectPanel::getPanelForNode (int node) const
{
    // Node 1 sits at index 0.
    return node >= 1 && node <= (int) inNodeOrder.size() ? inNodeOrder[(size_t) node - 1] : nullptr;
}

void EffectPanel::setFocusEffect (int node, bool focused)
{
    if (auto* panel = getPanelForNode (node))
        panel->setTitleFocus (focused);
}
