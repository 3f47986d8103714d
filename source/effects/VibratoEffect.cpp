/*
 * Bends pitch by writing the input into a circular history and reading it back at a distance that
 * an LFO varies. Each sample is written first, then one LFO step sets a read position that both
 * channels share, and the output interpolates between two neighbouring samples. prepare sizes the
 * history; write position and contents persist between blocks.
 */
#include "effects/VibratoEffect.h"

#include <cmath>

void VibratoEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    lfo.setParamaters (spec);

    vibratoSize = (int) (5.0 * spec.sampleRate);
    for (auto& buffer : vibratoBuffers)
        buffer.assign ((size_t) vibratoSize, 0.0f);
    vibratoWriteIndex = 0;
}

void VibratoEffect::reset() noexcept
{
    for (auto& buffer : vibratoBuffers)
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    vibratoWriteIndex = 0;
}

void VibratoEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values,
                             const EffectContext& context) noexcept
{
    // Before prepare there is no history to index, so the signal passes through unchanged.
    if (vibratoSize <= 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    lfo.updateForBlock (values[EffectParam::vibratoLfoFreq]->load(), (int) values[EffectParam::vibratoLfoWave]->load());
    const auto width = values[EffectParam::vibratoWidth]->load();

    // Both channels, even in a mono host.
    const auto numChannels = juce::jmin (2, nodeBuffer.getNumChannels());
    float* channels[2] {};

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = nodeBuffer.getWritePointer (ch);

    const auto size = (float) vibratoSize;
    auto writeIndex = vibratoWriteIndex;

    for (int n = 0; n < context.numSamples; ++n)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            vibratoBuffers[(size_t) ch][(size_t) writeIndex] = channels[ch][n];

        // With width 0.5 and the LFO at 1 this is -150; at -1 it is -50.
        const auto offset = (float) ((lfo.processSample() * width + 1.0) * -100.0);
        // fmod keeps the sign of its dividend, so the size is added first to keep it positive. At
        // size 240000, write index 10 and offset -150, the position is 239859.
        const auto readPosition = std::fmod ((float) writeIndex + offset + size - 1.0f, size);
        const auto i0 = juce::jlimit (0, vibratoSize - 1, (int) std::floor (readPosition));
        // The neighbour of the last slot is slot 0.
        const auto i1 = (i0 + 1) % vibratoSize;
        const auto frac = readPosition - (float) i0;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto& history = vibratoBuffers[(size_t) ch];
            const auto a = history[(size_t) i0];
            const auto b = history[(size_t) i1];
            auto out = a + frac * (b - a);

            // Neighbours of opposite sign near the float limit overflow the difference only.
            if (! std::isfinite (out))
                out = (float) (a + frac * ((double) b - a));

            channels[ch][n] = out;
        }

        if (++writeIndex >= vibratoSize)
            writeIndex = 0;
    }

    vibratoWriteIndex = writeIndex;
}
