#pragma once

#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

// The knobs of the synth's knob groups: a dark knob with a green pointer inside a tick ring, 38 px.
class KnobLookAndFeel : public FilmstripKnobLookAndFeel
{
public:
    KnobLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeel)
};
