#pragma once

#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

// The filter knobs: a dark knob with a cyan pointer, 32 px.
class KnobLookAndFeel3 : public FilmstripKnobLookAndFeel
{
public:
    KnobLookAndFeel3();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeel3)
};
