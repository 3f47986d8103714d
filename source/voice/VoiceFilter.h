#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Four one-pole low-passes in series with resonant feedback around the first stage. The voices
// use it per path; the distortion and the decimator use it as a post-filter.
class VoiceFilter
{
public:
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2
    };

    double cutoff = 0.99; // normalised coefficient; process() clamps it to [0.01, 0.99]
    double resonance = 0.3;
    int type = lowPass;
    double feedback = 30.3;
    double stages[4] {};

    VoiceFilter() { calculateFeedback(); }

    // The voices call this every sample while an envelope moves the cutoff; the division is
    // repeated only when the cutoff or the resonance has changed since the last call.
    void calculateFeedback() noexcept
    {
        if (cutoff == feedbackCutoff && resonance == feedbackResonance)
            return;

        feedbackCutoff = cutoff;
        feedbackResonance = resonance;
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

        // Tests in order of likelihood rather than a switch: a jump table costs more than the
        // well-predicted first comparison in the voices' sample loop.
        if (type == lowPass)
            return s3;
        if (type == highPass)
            return x - s3;
        if (type == bandPass)
            return s0 - s3;
        return 0.0;
    }

private:
    // The cutoff and resonance the current feedback was computed from (NaN: not yet computed).
    double feedbackCutoff = std::numeric_limits<double>::quiet_NaN();
    double feedbackResonance = std::numeric_limits<double>::quiet_NaN();
};
