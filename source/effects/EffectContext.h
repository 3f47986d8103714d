#pragma once

#include "core/ParametersData.h"

#include <array>
#include <atomic>

// What every effect unit is handed once per block. The values are the raw parameter values of
// the 65 effect parameters, indexed by EffectParam; reading them is a pointer dereference, so an
// effect can be driven by the processor or by a test's own atomics alike.
using EffectValues = std::array<std::atomic<float>*, EffectParam::count>;

struct EffectContext
{
    int numChannels = 2; // 1 in a mono host: only channel 0 is processed
    int numSamples = 0;
    double bpm = 120.0;
};
