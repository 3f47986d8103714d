#pragma once

#include "effects/EffectContext.h"
#include "parameters/ParametersData.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <atomic>

// The 65 effect parameter values a test owns, each starting at its default, handed to an effect
// unit exactly as the processor hands it the parameters' raw values.
struct EffectValuesFixture
{
    EffectValuesFixture()
    {
        for (size_t i = 0; i < rawValues.size(); ++i)
            values[i] = &rawValues[i];

        for (const auto& definition : effectParameterDefinitions)
            rawValues[(size_t) definition.nameIndex].store (definition.defaultValue);
    }

    void set (EffectParam::Index index, float value) { rawValues[(size_t) index].store (value); }
    float get (EffectParam::Index index) const { return rawValues[(size_t) index].load(); }

    // Every parameter at the lower (0) or upper (1) end of its range, or anywhere in between,
    // snapped to its step as the host would leave it.
    void setAllToProportion (float proportion)
    {
        for (const auto& definition : effectParameterDefinitions)
            setToProportion (definition, proportion);
    }

    void randomise (juce::Random& random)
    {
        for (const auto& definition : effectParameterDefinitions)
            setToProportion (definition, random.nextFloat());
    }

    void setToProportion (const EffectParameterDefinition& definition, float proportion)
    {
        const juce::NormalisableRange<float> range (definition.minValue, definition.maxValue,
                                                    definition.interval, definition.skew);
        rawValues[(size_t) definition.nameIndex].store (range.snapToLegalValue (range.convertFrom0to1 (proportion)));
    }

    std::array<std::atomic<float>, EffectParam::count> rawValues {};
    EffectValues values {};

    JUCE_DECLARE_NON_COPYABLE (EffectValuesFixture)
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
