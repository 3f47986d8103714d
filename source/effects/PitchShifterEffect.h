#pragma once

#include "effects/EffectContext.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// The "PitchShift" node: two read heads half a window apart sweep a one-second input history at
// a speed set by the pitch ratio; triangular windows crossfade them so that each head is silent
// at the moment it jumps.
class PitchShifterEffect
{
public:
    PitchShifterEffect() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Processes channels [0, context.numChannels) of the node buffer in place.
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context);

    static constexpr double semitoneRatio = 1.0594630943592953;
    static constexpr float windowMs = 100.0f;

private:
    void processSection (float* const* channels, int numChannels, int numSamples, bool passThrough, double octaves) noexcept;

    std::array<std::vector<float>, 2> history;
    int historySize = 0;
    int writeIndex = 0;
    std::array<double, 2> headPhases { 0.0, 0.5 }; // in windows, 0..1
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchShifterEffect)
};
