#pragma once

#include "parameters/ParametersData.h"

#include <juce_core/juce_core.h>

#include <vector>

// Where each parameter of a program lives. The 100 table parameters have one fixed order, shared
// by bank files, the factory table, program application and the randomizer: amplitude envelopes,
// filter envelopes, filters, oscillators (path 1 then path 2 each), the eight LFOs (path 1 LFO 1..4,
// then path 2), delay, reverb, chorus/flanger, algorithm.
namespace ProgramLayout
{
constexpr int numTableColumns = 100;
constexpr int monoColumn = 100;
constexpr int numColumns = 101; // a factory table row: the table columns plus the mono switch
constexpr int numLfoRows = 5; // rate, rate sync, depth, type, sync switch

// The definition rows of the table parameters, in column order.
const std::vector<const ParametersData*>& tableRows();
} // namespace ProgramLayout
