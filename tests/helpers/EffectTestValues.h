#pragma once

#include "core/ParametersData.h"
#include "effects/EffectContext.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <atomic>

// The 65 effect parameters as raw values an effect unit can read, each starting at its default.
struct EffectTestValues
{
    EffectTestValues()
    {
        for (size_t i = 0; i < storage.size(); ++i)
            values[i] = &storage[i];

        for (const auto& definition : effectParameterDefinitions)
            storage[(size_t) definition.nameIndex].store (definition.defaultValue);
    }

    void set (EffectParam::Index index, float value) { storage[(size_t) index].store (value); }
    float get (EffectParam::Index index) const { return storage[(size_t) index].load(); }

    std::array<std::atomic<float>, EffectParam::count> storage {};
    EffectValues values {};
};

// Runs an effect over a long signal in consecutive blocks, as the processor would.
template <typename Effect>
void processInBlocks (Effect& effect, juce::AudioBuffer<float>& signal, const EffectValues& values,
                      int numChannels = 2, double bpm = 120.0, int blockSize = 256)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        effect.process (block, values, EffectContext { numChannels, length, bpm });
    }
}
