/*
 * Adds to each input sample the same input once more and an interpolated older one, taken from a
 * one-second ring per channel. process sets the LFO for the block, copies the whole dry block into
 * the rings and only then overwrites the node buffer, so output never feeds back. The channels
 * share one write index, one delay glide and one LFO. Until prepare has sized the rings, process
 * leaves the buffer unchanged.
 */
#include "effects/CombFilterEffect.h"

#include <cmath>
#include <limits>

void CombFilterEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    combDelaySmoother.reset ((int) std::floor (0.5 * spec.sampleRate));

    combSize = (int) spec.sampleRate;
    for (auto& buffer : combBuffers)
        buffer.assign ((size_t) combSize, 0.0f);
    combWriteIndex = 0;

    lfo.setParamaters (spec);
}

void CombFilterEffect::reset() noexcept
{
    for (auto& buffer : combBuffers)
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    combWriteIndex = 0;
    // A glide under way jumps to its target; the LFO is left running.
    combDelaySmoother.setCurrentAndTargetValue (combDelaySmoother.getTargetValue());
}

void CombFilterEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values,
                                const EffectContext& context) noexcept
{
    if (combSize <= 0)
        return;

    const auto rate = values[EffectParam::combFilterSync]->load() < 0.5f
        ? values[EffectParam::combFilterLfoFreq]->load()
        : tempoSyncedRate (context.bpm, values[EffectParam::combFilterLfoFreqSync]->load());
    lfo.updateForBlock (rate, (int) values[EffectParam::combFilterLfoWave]->load());

    const auto numChannels = juce::jmin (context.numChannels, 2, nodeBuffer.getNumChannels());
    const auto numSamples = context.numSamples;
    float* channels[2] {};

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = nodeBuffer.getWritePointer (ch);

    // The write loop moves combWriteIndex past the block, so the read loop needs the index where
    // the block began.
    const auto blockStart = combWriteIndex;

    for (int n = 0; n < numSamples; ++n)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            combBuffers[(size_t) ch][(size_t) combWriteIndex] = channels[ch][n];

        combWriteIndex = (combWriteIndex + 1) % combSize;
    }

    combDelaySmoother.setTargetValue (values[EffectParam::combFilterDelay]->load());
    const auto depth = values[EffectParam::combFilterDepth]->load();

    for (int n = 0; n < numSamples; ++n)
    {
        const auto delayKnob = combDelaySmoother.getNextValue();
        // Knob 5, depth 0.5 and an LFO value of 1 give 10 * 5 * 1.5 = 75 samples. The floor of 0
        // keeps the read point from running ahead of sample n into later input that the ring
        // already holds.
        const auto delay = std::max ((float) (10.0 * delayKnob * (1.0 + depth * lfo.processSample())), 0.0f);

        auto readPosition = (float) (blockStart + n) - delay;

        if (readPosition >= (float) combSize)
            readPosition -= (float) combSize;

        // A read point before the start of the ring wraps by exactly its length; one less would
        // lengthen the delay by a sample every time the ring wraps.
        if (readPosition < 0.0f)
            readPosition += (float) combSize;

        // Rounding can turn a tiny negative position into exactly combSize, say 48000; i0 is then
        // held at 47999 and frac becomes 1, which gives slot 0 the full weight.
        const auto i0 = juce::jlimit (0, combSize - 1, (int) readPosition);
        const auto i1 = (i0 + 1) % combSize;
        const auto frac = readPosition - (float) i0;
        const auto current = (blockStart + n) % combSize;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto& history = combBuffers[(size_t) ch];
            const auto x = channels[ch][n];
            auto y = x + history[(size_t) current] + history[(size_t) i0] * (1.0f - frac) + history[(size_t) i1] * frac;

            if (! std::isfinite (y))
            {
                // Three times a sample near the float limit: saturate rather than overflow.
                const auto wide = (double) x + history[(size_t) current] + (double) history[(size_t) i0] * (1.0f - frac)
                    + (double) history[(size_t) i1] * frac;
                constexpr auto largest = (double) std::numeric_limits<float>::max();
                y = (float) juce::jlimit (-largest, largest, wide);
            }

            channels[ch][n] = y;
        }
    }
}
