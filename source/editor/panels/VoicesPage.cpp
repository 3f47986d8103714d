#include "editor/panels/VoicesPage.h"

namespace
{
constexpr int margin = 6;
} // namespace

VoicesPage::VoicesPage (EditorContext& contextToUse) : context (contextToUse)
{
    unison1.setName ("unison1");
    unison2.setName ("unison2");
    addAndMakeVisible (unison1);
    addAndMakeVisible (unison2);

    const auto scale = juce::jmax (0.1f, context.getEditorScale());
    setSize ((int) (baseWidth * scale), (int) (baseHeight * scale));
}

void VoicesPage::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void VoicesPage::resized()
{
    const auto scale = juce::jmax (0.1f, context.getEditorScale());
    auto area = getLocalBounds().reduced ((int) (margin * scale));
    const auto half = (area.getWidth() - (int) (margin * scale)) / 2;
    unison1.setBounds (area.removeFromLeft (half));
    area.removeFromLeft ((int) (margin * scale));
    unison2.setBounds (area);
}
