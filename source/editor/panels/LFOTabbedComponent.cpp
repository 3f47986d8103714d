/*
 * Builds a tab for each LFO of one oscillator, with all pages sharing a single waveform view. Tabs
 * are added in LFO order, so a tab index is also an LFO index, and getPage relies on that. Once
 * the pages exist, the front one sends its wave to the view again.
 */
#include "editor/panels/LFOTabbedComponent.h"

#include "editor/EditorContext.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "editor/panels/LFOGui.h"
#include "parameters/ParametersData.h"

namespace
{
constexpr int tabBarDepth = 30;
const juce::Colour pageBackground { 0xFF141E28 };
} // namespace

LFOTabbedComponent::LFOTabbedComponent (EditorContext& context, int oscillatorIndex, WaveFormGUI* waveView)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    const auto oscillator = juce::jlimit (0, 1, oscillatorIndex);

    tabLookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colours::red);
    tabLookAndFeel.setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colours::red);
    tabLookAndFeel.setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::white);
    tabLookAndFeel.setColour (juce::TabbedComponent::outlineColourId, juce::Colours::lightcyan);
    setLookAndFeel (&tabLookAndFeel);

    auto& bar = getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::white.darker (0.4f));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, oscillator == 0 ? juce::Colours::orange : juce::Colours::orangered);
    setTabBarDepth (tabBarDepth);

    // The final true hands each page to the tab component, which deletes it when its tab is
    // removed.
    for (int lfo = 0; lfo < numLfos; ++lfo)
        addTab (LFO_type_String[lfo], context.getTheme().mycolourdark, new LFOGui (context, oscillator, lfo, waveView), true);

    // Every page showed its wave while it was built; the front one is what the view must show.
    if (auto* front = getPage (getCurrentTabIndex()))
        front->showWaveType();
}

LFOTabbedComponent::~LFOTabbedComponent()
{
    // Deletes the pages while this object and its look are still whole; only then is the look
    // detached.
    clearTabs();
    setLookAndFeel (nullptr);
}

LFOGui* LFOTabbedComponent::getPage (int lfoIndex) const
{
    // Gives null for an index without a page, such as the -1 of a component with no tabs, so
    // callers test the result.
    return dynamic_cast<LFOGui*> (getTabContentComponent (lfoIndex));
}

void LFOTabbedComponent::resetRandomize (const std::vector<juce::String>& ids)
{
    for (int lfo = 0; lfo < getNumTabs(); ++lfo)
        if (auto* page = getPage (lfo))
            page->resetRandomize (ids);
}

void LFOTabbedComponent::paint (juce::Graphics& g)
{
    // Replaces the base class's painting, so the background colour set on the look is not drawn
    // here. The 2 pixel outline is centred on the edge, and its outer half is clipped.
    g.fillAll (pageBackground);
    g.setColour (EditorTheme::of (*this).mybordercolour);
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 10.0f, 2.0f);
}
