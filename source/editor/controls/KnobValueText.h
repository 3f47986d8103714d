#pragma once

#include "core/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The text shown above a knob: a choice row shows the knob's own text (the choice name, when the
// knob is attached), a whole-number row an integer, a continuous row two decimals; "%" rows show
// the share as a whole percentage; other units are appended ("0.80s", "2.00Hz").
juce::String knobValueText (const ParametersData& row, juce::Slider& knob);

// A knob's value for display. A host may hand in a value that is not a number; the knob then
// draws its first frame, and everything shown beside it reads the range's start as well.
double shownValueOf (const juce::Slider& knob) noexcept;

// The whole part of a value as an index into a table (a wave, a filter type), or `fallback` when
// the value is not a number or lies beyond any index.
int wholePartOf (double value, int fallback = 0) noexcept;
