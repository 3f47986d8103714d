#include "effects/DecimatorEffect.h"

#include <cmath>
#include <limits>

void DecimatorEffect::reset()
{
    for (auto& filter : postFilters)
        filter.reset();
}

void DecimatorEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context)
{
    const auto cutoff = values[EffectParam::cutoffDecimator]->load() / 20000.0f;

    for (auto& filter : postFilters)
        if (cutoff > 0.001f)
            filter.setCutoff (cutoff);

    const auto step = 1.0f / std::pow (2.0f, values[EffectParam::bitDecimator]->load());
    const auto holdLength = juce::jmax (1, (int) values[EffectParam::rateDecimator]->load());

    const auto numChannels = juce::jmin (context.numChannels, nodeBuffer.getNumChannels(), (int) postFilters.size());
    const auto numSamples = juce::jmin (context.numSamples, nodeBuffer.getNumSamples());

    // A resonant peak can lift a signal near the float limit beyond it; the double result is
    // clamped so that it converts to the largest float instead of infinity.
    constexpr auto largest = (double) std::numeric_limits<float>::max();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = nodeBuffer.getWritePointer (ch);

        for (int n = 0; n < numSamples; ++n)
        {
            samples[n] -= std::fmod (samples[n], step);

            // Groups restart at every block start.
            if (const auto positionInGroup = n % holdLength; positionInGroup != 0)
                samples[n] = samples[n - positionInGroup];
        }

        auto& filter = postFilters[(size_t) ch];

        for (int n = 0; n < numSamples; ++n)
            samples[n] = (float) juce::jlimit (-largest, largest, filter.process (samples[n]));
    }
}
