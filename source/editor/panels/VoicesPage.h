#pragma once

#include "editor/EditorContext.h"
#include "editor/controls/SliderGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Voices" page: how many notes sound at once, then how each path stacks its oscillators
// (unison voices, detune, stereo spread), one knob row per path. It lives apart from the synth
// page, which keeps every pixel it had.
class VoicesPage : public juce::Component
{
public:
    // Its size at the editor's scale 1; the page grows with the editor's scale.
    static constexpr int baseWidth = 456, baseHeight = 150;

    explicit VoicesPage (EditorContext& contextToUse);

    // Its one knob is the number of notes that sound at once.
    SliderGroup& getVoiceCountGroup() noexcept { return voiceCount; }
    SliderGroup& getUnisonGroup (int path) noexcept { return path == 0 ? unison1 : unison2; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // A one-row table, so the count is a knob like the unison ones (caption, value, knob menu).
    static const std::vector<ParametersData>& voiceCountTable();

    EditorContext& context;
    SliderGroup voiceCount { context, voiceCountTable(), "Polyphony" };
    SliderGroup unison1 { context, unisonParData[0], "Unison Osc 1" };
    SliderGroup unison2 { context, unisonParData[1], "Unison Osc 2" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicesPage)
};
