/*
 * Multiplies the block by a gain that follows an LFO, whose rate is either free or derived from
 * the host tempo. Parameters are read once per block, the LFO once per sample.
 */
#include "effects/TremoloEffect.h"

void TremoloEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    lfo.setParamaters (spec);
}

void TremoloEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values,
                             const EffectContext& context) noexcept
{
    const auto rate = values[EffectParam::tremoloSync]->load() < 0.5f
        ? values[EffectParam::tremoloFreq]->load()
        : tempoSyncedRate (context.bpm, values[EffectParam::tremoloFreqSync]->load());
    lfo.updateForBlock (rate, (int) values[EffectParam::tremoloWave]->load());

    const auto depth = values[EffectParam::tremoloDepth]->load();

    // Both channels, even in a mono host.
    const auto numChannels = juce::jmin (2, nodeBuffer.getNumChannels());
    float* channels[2] {};

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = nodeBuffer.getWritePointer (ch);

    for (int n = 0; n < context.numSamples; ++n)
    {
        // At depth 0.5, LFO values of 1 and -1 give gains of 1 and 0. One value serves both
        // channels, keeping them in phase.
        const auto gain = (float) (lfo.processSample() * depth + (1.0f - depth));

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][n] *= gain;
    }
}
