#include "effects/DelayEffect.h"

#include <cmath>
#include <limits>

namespace
{
// What enters the line stays within half the float range: the line interpolates between
// neighbouring samples, and the difference of two opposite extremes must not overflow.
constexpr double lineLimit = 0.5 * (double) std::numeric_limits<float>::max();
} // namespace

void DelayEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    delayLine.setMaximumDelayInSamples ((int) (5.0 * spec.sampleRate));
    reset();
}

void DelayEffect::reset() noexcept
{
    delayLine.reset();
    delayLastOut = {};
    delaySmoothedTime = 0.0f;
}

float DelayEffect::targetTimeSeconds (const EffectValues& values, double bpm) noexcept
{
    if (values[EffectParam::delaySync]->load() < 0.5f)
        return values[EffectParam::delayTime]->load();

    const auto index = juce::jlimit (0, (int) syncValues.size() - 1, (int) values[EffectParam::delayTimeSync]->load());
    return (float) (syncValues[(size_t) index] * 4.0 / (bpm / 60.0));
}

void DelayEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values,
                           const EffectContext& context) noexcept
{
    const auto target = targetTimeSeconds (values, context.bpm);
    const auto feedback = values[EffectParam::delayFeedback]->load();
    const auto wet = values[EffectParam::delayDryWet]->load();
    const auto maximumDelay = (float) delayLine.getMaximumDelayInSamples();
    const auto numChannels = juce::jmin (context.numChannels, 2, nodeBuffer.getNumChannels());

    // The glide and the last outputs in locals for the block: stores into the samples could
    // otherwise alias them.
    float* channels[2] {};
    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = nodeBuffer.getWritePointer (ch);
    auto smoothedTime = delaySmoothedTime;
    auto lastOut = delayLastOut;

    for (int n = 0; n < context.numSamples; ++n)
    {
        smoothedTime = (float) (smoothedTime + 0.001 * (target - smoothedTime));
        const auto delayInSamples = (float) (smoothedTime * sampleRate);

        // The line clamps the delay itself; doing it here keeps its range assertion quiet.
        const auto delay = juce::jlimit (0.0f, maximumDelay, delayInSamples);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* samples = channels[ch];
            const auto x = samples[n];
            auto fed = (x + lastOut[(size_t) ch]) * feedback;

            if (! (std::abs (fed) <= (float) lineLimit))
                fed = (float) juce::jlimit (-lineLimit, lineLimit, ((double) x + lastOut[(size_t) ch]) * feedback);

            delayLine.pushSample (ch, fed);
            const auto y = delayLine.popSample (ch, delay);
            lastOut[(size_t) ch] = y;
            samples[n] = y * wet + x * (1.0f - wet);
        }
    }

    delaySmoothedTime = smoothedTime;
    delayLastOut = lastOut;
}
