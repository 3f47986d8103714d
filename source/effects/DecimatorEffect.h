#pragma once

#include "effects/EffectContext.h"
#include "voice/VoiceFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The "Decimator" node: truncates each sample onto a grid of 2^-bits, holds the first sample of
// every group of R, then smooths the steps with a resonant low-pass per channel.
class DecimatorEffect
{
public:
    DecimatorEffect() = default;

    // The post filters work on a normalised cutoff, so there is nothing rate-dependent to set up.
    void prepare (const juce::dsp::ProcessSpec&) {}
    void reset();

    // Processes channels [0, context.numChannels) of the node buffer in place.
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context);

private:
    // Low-pass, resonance 0.3, cutoff 0.99 until the first block sets it.
    std::array<VoiceFilter, 2> postFilters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecimatorEffect)
};
