#include "effects/PhaserEffect.h"

#include "effects/SampleGuards.h"

#include <cmath>
#include <limits>

namespace
{
float wetProportion (float mixValue) noexcept { return (mixValue + 1.0f) * 0.5f; }
} // namespace

void PhaserEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    maximumBlockSize = (int) spec.maximumBlockSize;
    silentSecondChannel.setSize (1, maximumBlockSize);
    silentSecondChannel.clear();

    phaser.prepare (spec);
    phaser.reset();
}

void PhaserEffect::reset()
{
    phaser.reset();
}

void PhaserEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context)
{
    phaser.setRate (values[EffectParam::phaserRate]->load());
    phaser.setDepth (values[EffectParam::phaserDepth]->load());
    phaser.setMix (wetProportion (values[EffectParam::phaserMix]->load()));
    phaser.setFeedback (values[EffectParam::phaserFeedback]->load());
    // Below 20 Hz the phaser holds its sweep at the bottom of its range.
    phaser.setCentreFrequency (values[EffectParam::phaserDecay]->load());

    const auto numChannels = juce::jmin (context.numChannels, nodeBuffer.getNumChannels(), 2);
    const auto numSamples = juce::jmin (context.numSamples, nodeBuffer.getNumSamples());

    if (numChannels <= 0 || numSamples <= 0 || maximumBlockSize <= 0)
        return;

    // Chunks never exceed the prepared block size, which bounds the phaser's own buffers.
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
        phaser.process (juce::dsp::ProcessContextReplacing<float> (block));

        if (replaceNonFinite (channels, numChannels, length))
            phaser.reset();
    }
}
