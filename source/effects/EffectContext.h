#pragma once

#include "parameters/EffectParameters.h"

// What every effect unit is handed once per block, beside the raw values of the effect
// parameters (EffectValues).
struct EffectContext
{
    int numChannels = 2; // 1 in a mono host: only channel 0 is processed
    int numSamples = 0;
    double bpm = 120.0;
};
