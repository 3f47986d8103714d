#pragma once

#include "parameters/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The text shown above a knob: a choice row shows the knob's own text (the choice name, when the
// knob is attached), a whole-number row an integer, a continuous row two decimals; "%" rows show
// the share as a whole percentage; other units are appended ("0.80s", "2.00Hz").
juce::String knobValueText (const ParametersData& row, juce::Slider& knob);
