#include "effects/ReverbEffect.h"

namespace
{
// The reverb's comb and all-pass network amplifies by up to a few thousand and keeps what it
// is fed: an overflow inside it would leave it producing NaN for good. Samples beyond this are
// far above any signal the network carries, so limiting them changes nothing audible.
constexpr float largestReverbInput = 1.0e30f;
} // namespace

void ReverbEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    reverb.setSampleRate (spec.sampleRate);
}

void ReverbEffect::reset() noexcept
{
    reverb.reset();
}

void ReverbEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values,
                            const EffectContext& context) noexcept
{
    parameters.roomSize = values[EffectParam::reverbRoomSize]->load();
    parameters.damping = values[EffectParam::reverbDamping]->load();
    parameters.wetLevel = values[EffectParam::reverbWetLevel]->load();
    parameters.dryLevel = values[EffectParam::reverbDryLevel]->load();
    parameters.width = values[EffectParam::reverbWidth]->load();
    reverb.setParameters (parameters);

    if (nodeBuffer.getNumChannels() < 2)
        return;

    auto* left = nodeBuffer.getWritePointer (0);
    auto* right = nodeBuffer.getWritePointer (1);

    for (auto* channel : { left, right })
        juce::FloatVectorOperations::clip (channel, channel, -largestReverbInput, largestReverbInput, context.numSamples);

    reverb.processStereo (left, right, context.numSamples);
}
