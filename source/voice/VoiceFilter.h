#pragma once

#include <juce_core/juce_core.h>

// Four one-pole low-passes in series with resonant feedback around the first stage. The voices
// use it per path; the distortion and the decimator use it as a post-filter.
class VoiceFilter
{
public:
    enum Type { lowPass = 0, highPass = 1, bandPass = 2 };

    double cutoff = 0.99; // normalised coefficient; process() clamps it to [0.01, 0.99]
    double resonance = 0.3;
    int type = lowPass;
    double feedback = 30.3;
    double stages[4] {};

    VoiceFilter() { calculateFeedback(); }

    void calculateFeedback() noexcept
    {
        feedback = resonance + resonance / (1.0 - juce::jlimit (0.01, 0.99, cutoff));
    }

    void setCutoff (double newCutoff) noexcept
    {
        cutoff = newCutoff;
        calculateFeedback();
    }

    void reset() noexcept { std::fill (std::begin (stages), std::end (stages), 0.0); }

    double process (double x) noexcept
    {
        const auto k = juce::jlimit (0.01, 0.99, cutoff);
        auto& [s0, s1, s2, s3] = stages;
        s0 = s0 + k * ((s0 - s1) * feedback + (x - s0));
        s1 = s1 + k * (s0 - s1);
        s2 = s2 + k * (s1 - s2);
        s3 = s3 + k * (s2 - s3);

        switch (type)
        {
            case lowPass:  return s3;
            case highPass: return x - s3;
            case bandPass: return s0 - s3;
            default:       return 0.0;
        }
    }
};
