/*
 * Lays out three knob groups in one row, the voice count at a fixed width and the two unison
 * groups sharing the rest. Every distance is multiplied by the editor's scale, which is read again
 * at each layout.
 */
#include "editor/panels/VoicesPage.h"

#include "parameters/VoiceCount.h"

namespace
{
constexpr int margin = 6;
constexpr int voiceCountWidth = 90; // one knob under a title, at the editor's scale 1
} // namespace

const std::vector<ParametersData>& VoicesPage::voiceCountTable()
{
    // Built on first use rather than at load time, when the identifier may not exist yet.
    static const std::vector<ParametersData> table {
        { VoiceCount::parameterId.toRawUTF8(), "Voices", (double) VoiceCount::minVoices, (double) VoiceCount::maxVoices,
          (double) VoiceCount::defaultVoices, 1.0f, nullptr },
    };
    return table;
}

VoicesPage::VoicesPage (EditorContext& contextToUse) : context (contextToUse)
{
    voiceCount.setName ("voiceCount");
    unison1.setName ("unison1");
    unison2.setName ("unison2");
    addAndMakeVisible (voiceCount);
    addAndMakeVisible (unison1);
    addAndMakeVisible (unison2);

    // The floor of 0.1 keeps the page from shrinking to nothing. setSize() leads to resized(), so
    // the groups are added first.
    const auto scale = juce::jmax (0.1f, context.getEditorScale());
    setSize ((int) (baseWidth * scale), (int) (baseHeight * scale));
}

void VoicesPage::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void VoicesPage::resized()
{
    const auto scale = juce::jmax (0.1f, context.getEditorScale());
    auto area = getLocalBounds().reduced ((int) (margin * scale));
    voiceCount.setBounds (area.removeFromLeft ((int) (voiceCountWidth * scale)));
    area.removeFromLeft ((int) (margin * scale));
    // At scale 1 the area is 444 wide; 90 for the count and a gap of 6 leave 348, so each half is
    // (348 - 6) / 2 = 171. An odd pixel goes to unison2, which takes what remains.
    const auto half = (area.getWidth() - (int) (margin * scale)) / 2;
    unison1.setBounds (area.removeFromLeft (half));
    area.removeFromLeft ((int) (margin * scale));
    unison2.setBounds (area);
}
