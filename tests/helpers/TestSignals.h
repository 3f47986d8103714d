#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Stereo inputs for the effect tests. A test's expected numbers hold for exactly the samples it was
// written against, so every caller names its own generator (and so its seed), length and level.
namespace testSignals
{
// Uniform noise in [-amplitude, amplitude): the left channel is drawn in full, then the right.
inline juce::AudioBuffer<float> noise (juce::Random& random, int numSamples, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (ch, n, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// The same from a generator of its own: noise (juce::Random (7), 8000).
inline juce::AudioBuffer<float> noise (juce::Random&& random, int numSamples, float amplitude = 1.0f)
{
    return noise (random, numSamples, amplitude);
}

// `level` on every sample of both channels.
inline juce::AudioBuffer<float> constant (float level, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, numSamples);
    return buffer;
}

// Zeros, in a buffer that also says it has been cleared (hasBeenCleared()).
inline juce::AudioBuffer<float> silence (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    return buffer;
}
} // namespace testSignals
