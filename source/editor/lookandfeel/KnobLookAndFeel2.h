#pragma once

#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

// The LFO knobs: a dark knob inside an orange segmented ring that fills clockwise, 32 px.
class KnobLookAndFeel2 : public FilmstripKnobLookAndFeel
{
public:
    KnobLookAndFeel2();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeel2)
};
