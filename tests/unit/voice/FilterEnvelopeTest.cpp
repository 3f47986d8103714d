// Labels: none
#include "helpers/SignalAnalysis.h"
#include "helpers/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// What the filter envelope does to a note, as a listener hears it: a saw through a low-pass whose
// cutoff the envelope opens grows brighter over the attack, darkens over the decay and then stays.
namespace
{
constexpr double filterEnvelopeSampleRate = 44100.0;
constexpr double windowSeconds = 0.02;

// How much of a signal is high frequencies: the level of its sample-to-sample differences over
// its own level (2 sin (pi f / fs) for a sine of frequency f).
double brightness (const std::vector<float>& samples)
{
    std::vector<float> differences;
    for (size_t n = 1; n < samples.size(); ++n)
        differences.push_back (samples[n] - samples[n - 1]);
    return analysis::rms (differences) / std::max (1.0e-12, analysis::rms (samples));
}

// A held low saw on path 1 alone with a steady level; the filter envelope moves the cutoff from
// closed to nearly open and back to a tenth of that.
std::vector<double> brightnessOverTime (float attackSeconds, float decaySeconds, float envelopeGain, double seconds)
{
    VoiceTestRig rig (filterEnvelopeSampleRate);
    rig.set ("volumeosc2", 0.0f);
    rig.set ("waveselect", 1.0f); // saw
    rig.set ("attackEnvAmp", 0.01f);
    rig.set ("sustainEnvAmp", 1.0f);
    rig.set ("ftype", 0.0f);
    rig.set ("cutoff", 1.0f);
    rig.set ("attackEnvFlter", attackSeconds);
    rig.set ("decayEnnvFilter", decaySeconds);
    rig.set ("sustainEnvFilter", 0.1f);
    rig.set ("envGainEnvFilter", envelopeGain);
    rig.set ("envVelEnvFilter", 0.01f);
    rig.noteOn (45); // 110 Hz: many harmonics below the open cutoff

    const auto samples = rig.render (seconds);
    std::vector<double> curve;
    for (double from = 0.0; from + windowSeconds <= seconds; from += windowSeconds)
        curve.push_back (brightness (analysis::slice (samples, filterEnvelopeSampleRate, from, from + windowSeconds)));
    return curve;
}

double secondsOfBrightest (const std::vector<double>& curve)
{
    const auto brightest = std::max_element (curve.begin(), curve.end());
    return ((double) (brightest - curve.begin()) + 0.5) * windowSeconds;
}

double at (const std::vector<double>& curve, double seconds) { return curve[(size_t) (seconds / windowSeconds)]; }
} // namespace

TEST (FilterEnvelope, TheSoundIsBrightestAtTheEndOfTheAttackAndSettlesDarkerAfterTheDecay)
{
    struct Case
    {
        float attack;
        float decay;
    };
    for (const auto& c : { Case { 0.2f, 0.3f }, Case { 0.6f, 0.5f }, Case { 1.0f, 0.2f } })
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attack << " s, decay " << c.decay << " s");
        const auto curve = brightnessOverTime (c.attack, c.decay, 1.0f, 2.0);

        EXPECT_NEAR (secondsOfBrightest (curve), c.attack, 0.05);

        const auto start = at (curve, 0.03), peak = at (curve, c.attack);
        const auto sustained = at (curve, c.attack + c.decay + 0.2), later = at (curve, 1.9);
        EXPECT_GT (peak, 2.0 * start) << "the attack does not open the filter";
        EXPECT_LT (at (curve, c.attack * 0.5), peak) << "the attack does not rise";
        EXPECT_LT (at (curve, c.attack + c.decay * 0.5), peak) << "the decay does not close the filter";
        EXPECT_GT (at (curve, c.attack + c.decay * 0.5), sustained) << "the decay does not close the filter";
        EXPECT_LT (sustained, 0.7 * peak);
        EXPECT_NEAR (later, sustained, 0.05 * sustained) << "the sustain does not hold the cutoff";
    }
}

// The envelope's gain scales how far it opens the filter: a smaller gain gives a darker peak.
TEST (FilterEnvelope, ASmallerGainOpensTheFilterLess)
{
    const auto full = brightnessOverTime (0.3f, 0.3f, 1.0f, 1.0);
    const auto half = brightnessOverTime (0.3f, 0.3f, 0.5f, 1.0);
    EXPECT_LT (at (half, 0.3), 0.8 * at (full, 0.3));
}
