/*
 * Gives each waveform's oscillator its shape and runs the selected one a sample at a time, with
 * helpers that turn a sync choice and a tempo into a rate.
 */
#include "effects/EffectLfo.h"

#include "parameters/ParametersData.h"

namespace
{
constexpr double pi = 3.141592653589793;

float sineWave (float x) { return std::sin (x); }
float squareWave (float x) { return x < 0.0f ? -1.0f : 1.0f; }
// The oscillator passes phases from -pi to pi, so dividing by pi gives a ramp from -1 to 1.
float sawWave (float x) { return (float) (x / pi); }
float inverseSawWave (float x) { return (float) (x / -pi); }
} // namespace

void EffectLfo::setParamaters (const juce::dsp::ProcessSpec& spec)
{
    waveOscillators[sine].initialise (sineWave);
    waveOscillators[square].initialise (squareWave);
    waveOscillators[saw].initialise (sawWave);
    waveOscillators[inverseSaw].initialise (inverseSawWave);

    for (auto& oscillator : waveOscillators)
        oscillator.prepare (spec);
}

void EffectLfo::setFrequency (float rateHz) noexcept
{
    waveOscillators[(size_t) waveIndex].setFrequency (rateHz);
}

void EffectLfo::selectWaveform (int waveform) noexcept
{
    waveIndex = juce::jlimit (0, numWaveforms - 1, waveform);
}

void EffectLfo::updateForBlock (float rateHz, int waveform) noexcept
{
    setFrequency (rateHz);
    selectWaveform (waveform);
}

double EffectLfo::processSample() noexcept
{
    return (double) waveOscillators[(size_t) waveIndex].processSample (0.0f);
}

int syncIndexFromValue (float syncIndexValue) noexcept
{
    return juce::jlimit (0, (int) syncValues.size() - 1, (int) syncIndexValue);
}

float tempoSyncedRate (double bpm, float syncIndexValue) noexcept
{
    // A whole note of four beats lasts 240 / bpm seconds, so a table value of 0.25 at 120 bpm
    // gives 120 / 60 = 2 Hz.
    return (float) (bpm / (syncValues[(size_t) syncIndexFromValue (syncIndexValue)] * 240.0));
}
