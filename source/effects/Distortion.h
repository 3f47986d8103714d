#pragma once

#include "effects/EffectContext.h"
#include "voice/VoiceFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// The twelve transfer curves of the distortion, indexed like distChoicesStr.
namespace DistortionCurve
{
enum Mode : int
{
    byPass = 0,
    analogClip1,
    analogClip2,
    hardClip,
    hardAnalog,
    rectifier,
    foldBack,
    nonLinear1,
    squareRoot,
    nonLinear2,
    waveshaper1,
    waveshaper2,
    numModes
};

// drive is 1..100, threshold 0.02..1. Any mode outside 1..11 passes x through. The result is
// finite for every finite x: where a curve's own arithmetic overflows, it is evaluated in a form
// that agrees with it wherever it is finite.
float apply (int mode, float x, float drive, float threshold) noexcept;
} // namespace DistortionCurve

// Waveshaping with a dry/shaped blend, followed by a resonant low-pass per channel.
class DistortionEffect
{
public:
    DistortionEffect() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context) noexcept;

private:
    // Parameter defaults, so that a first block never glides in from values outside the ranges
    // the curves are defined for.
    juce::SmoothedValue<float> driveSmoother { 15.0f };
    juce::SmoothedValue<float> thresholdSmoother { 1.0f };
    juce::SmoothedValue<float> cutoffSmoother { 1.0f };
    std::array<VoiceFilter, 2> filters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionEffect)
};
