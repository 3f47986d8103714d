#include "effects/ChorusEffect.h"

#include "effects/SampleGuards.h"

#include <cmath>
#include <limits>

void ChorusEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    maximumBlockSize = (int) spec.maximumBlockSize;
    silentSecondChannel.setSize (1, maximumBlockSize);
    silentSecondChannel.clear();

    chorus.prepare (spec);
    chorus.reset();
    centreDelaySmoother.reset ((int) std::floor (0.01 * spec.sampleRate));
}

void ChorusEffect::reset()
{
    chorus.reset();
    centreDelaySmoother.setCurrentAndTargetValue (centreDelaySmoother.getTargetValue());
}

void ChorusEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context)
{
    chorus.setRate (values[EffectParam::chorusRate]->load());
    chorus.setDepth (values[EffectParam::chorusDepth]->load());
    centreDelaySmoother.setTargetValue (values[EffectParam::chorusDelay]->load());
    chorus.setCentreDelay (centreDelaySmoother.getNextValue());
    chorus.setFeedback (values[EffectParam::chorusFeedback]->load());
    chorus.setMix (values[EffectParam::chorusMix]->load());

    const auto numChannels = juce::jmin (context.numChannels, nodeBuffer.getNumChannels(), 2);
    const auto numSamples = juce::jmin (context.numSamples, nodeBuffer.getNumSamples());

    if (numChannels <= 0 || numSamples <= 0 || maximumBlockSize <= 0)
        return;

    // Chunks never exceed the prepared block size, which bounds the chorus's own buffers.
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
        chorus.process (juce::dsp::ProcessContextReplacing<float> (block));

        if (replaceNonFinite (channels, numChannels, length))
            chorus.reset();
    }
}
