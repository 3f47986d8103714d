#pragma once

#include "editor/EditorContext.h"
#include "editor/controls/SliderGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Voices" page: how each path stacks its oscillators (unison voices, detune, stereo spread),
// one knob row per path. It lives apart from the synth page, which keeps every pixel it had.
class VoicesPage : public juce::Component
{
public:
    // Its size at the editor's scale 1; the page grows with the editor's scale.
    static constexpr int baseWidth = 360, baseHeight = 150;

    explicit VoicesPage (EditorContext& contextToUse);

    SliderGroup& getUnisonGroup (int path) noexcept { return path == 0 ? unison1 : unison2; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    EditorContext& context;
    SliderGroup unison1 { context, unisonParData[0], "Unison Osc 1" };
    SliderGroup unison2 { context, unisonParData[1], "Unison Osc 2" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicesPage)
};
