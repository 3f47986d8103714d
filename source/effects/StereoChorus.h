#pragma once

#include "effects/LinearDelayLine.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// juce::dsp::Chorus<float> for two channels, step for step: its sine oscillator with the 50 ms rate
// ramp, the depth, feedback and mix ramps, its delay line (as LinearDelayLine) and its linear
// dry/wet mix in the same order of operations. It differs only in how the work is done: the sine
// is called directly rather than through a std::function, the line's steps are inline, and the dry
// signal is kept in a plain buffer instead of a FIFO. A test holds it to juce::dsp::Chorus sample
// for sample.
class StereoChorus
{
public:
    StereoChorus();

    void setRate (float newRateHz) noexcept;
    void setDepth (float newDepth) noexcept;
    void setCentreDelay (float newDelayMs) noexcept;
    void setFeedback (float newFeedback) noexcept;
    void setMix (float newMix) noexcept;

    // Allocates: the line and the block buffers.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Two channels in place, at most the prepared block size.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    static constexpr int numChannels = 2;

    void update() noexcept;
    void updateMixer() noexcept;
    void resetMixer() noexcept;
    void runOscillator (float* values, int numSamples) noexcept;

    LinearDelayLine delay;

    // The oscillator (juce::dsp::Oscillator<float>'s block processing).
    juce::SmoothedValue<float> oscillatorFrequency { 440.0f };
    float oscillatorSampleRate = 48000.0f;
    juce::dsp::Phase<float> oscillatorPhase;

    juce::SmoothedValue<float> oscVolume;
    std::array<juce::SmoothedValue<float>, numChannels> feedbackVolume;
    std::array<float, numChannels> lastOutput {};

    // The dry/wet mixer (juce::dsp::DryWetMixer<float>, linear rule, no latency).
    float mixerMix = 1.0f;
    double mixerSampleRate = 44100.0;
    juce::SmoothedValue<float> dryVolume, wetVolume;

    std::vector<float> delayTimes;
    std::array<std::vector<float>, numChannels> drySamples;

    double sampleRate = 44100.0;
    float rate = 1.0f, depth = 0.25f, feedback = 0.0f, mix = 0.5f, centreDelay = 7.0f;

    static constexpr float maxDepth = 1.0f, maxCentreDelayMs = 100.0f, oscVolumeMultiplier = 0.5f,
                           maximumDelayModulation = 20.0f;
};
