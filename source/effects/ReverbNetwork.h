#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// juce::Reverb's arithmetic step for step: FreeVerb's comb and all-pass tunings, the same float
// expressions with their undenormalising additions, the same 10 ms parameter ramps. What differs is
// only the order of the work. Every filter reads what it wrote a whole delay line ago, so over a run
// no longer than the shortest line none of them reads its own new samples: each filter can take
// the whole run at once instead of one sample per filter in turn, and its read position wraps once
// per run instead of through a division per sample. The sums of the eight combs of a channel are
// still taken in juce::Reverb's order. A test holds it to juce::Reverb sample for sample.
class ReverbNetwork
{
public:
    using Parameters = juce::Reverb::Parameters;

    ReverbNetwork();

    void setParameters (const Parameters& newParameters) noexcept;

    // Sizes the delay lines (this allocates) and starts the parameter ramps' 10 ms length.
    void setSampleRate (double sampleRate);

    void reset() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;

private:
    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;
    static constexpr int numChannels = 2;
    static constexpr int longestRun = 128;

    struct DelayLine
    {
        std::vector<float> buffer;
        int index = 0;

        void setSize (int size);
        int size() const noexcept { return (int) buffer.size(); }
    };

    struct Comb
    {
        DelayLine line;
        float last = 0.0f;
    };

    void updateDamping() noexcept;
    void processRun (float* left, float* right, int numSamples) noexcept;
    void runCombs (int channel, const float* input, const float* damping, const float* keep,
                   const float* feedback, float* output, int numSamples) noexcept;
    static void runAllPass (DelayLine& line, float* samples, int numSamples) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    int runLength = 1; // the shortest delay line, at most longestRun

    std::array<std::array<Comb, numCombs>, numChannels> combs;
    std::array<std::array<DelayLine, numAllPasses>, numChannels> allPasses;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbNetwork)
};
