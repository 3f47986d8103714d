#pragma once

#include "effects/EffectContext.h"
#include "effects/SampleGuards.h"

#include <juce_dsp/juce_dsp.h>

// Runs a stereo juce::dsp processor over a node buffer in place: in pieces no longer than the
// prepared block size (which bounds the processor's own buffers), with a silent stand-in for
// channel 1 in a mono host, and restarting the processor if its feedback overflowed.
template <typename Processor>
void processStereoInPieces (Processor& processor, juce::AudioBuffer<float>& nodeBuffer, const EffectContext& context,
                            int maximumBlockSize, juce::AudioBuffer<float>& silentSecondChannel) noexcept
{
    const auto numChannels = juce::jmin (context.numChannels, nodeBuffer.getNumChannels(), 2);
    const auto numSamples = juce::jmin (context.numSamples, nodeBuffer.getNumSamples());

    if (numChannels <= 0 || numSamples <= 0 || maximumBlockSize <= 0)
        return;

    for (int start = 0; start < numSamples; start += maximumBlockSize)
    {
        const auto length = juce::jmin (maximumBlockSize, numSamples - start);
        float* channels[2] { nodeBuffer.getWritePointer (0, start), nullptr };

        if (numChannels > 1)
        {
            channels[1] = nodeBuffer.getWritePointer (1, start);
        }
        else
        {
            silentSecondChannel.clear (0, 0, length);
            channels[1] = silentSecondChannel.getWritePointer (0);
        }

        juce::dsp::AudioBlock<float> block (channels, 2, (size_t) length);
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));

        if (replaceNonFinite (channels, numChannels, length))
            processor.reset();
    }
}
