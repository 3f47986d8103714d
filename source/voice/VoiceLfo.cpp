#include "voice/VoiceLfo.h"

#include "parameters/ParametersData.h"

#include <cmath>

namespace
{
// The shapes divide by 3.14 rather than pi, so the saws overshoot ±1 very slightly at the ends of
// a cycle; existing sounds depend on that overshoot.
float sineWave (float x) { return std::sin (x); }
float sawWave (float x) { return (float) (x / 3.14); }
float triangleWave (float x) { return (float) (-std::abs (x) / 3.14); }
float squareWave (float x) { return x < 0.0f ? -1.0f : 1.0f; }
float inverseSawWave (float x) { return (float) (x / -3.14); }
} // namespace

void VoiceLfo::setParamaters (juce::dsp::ProcessSpec spec)
{
    constexpr LfoOscillator::Generator shapes[numWaveforms] { sineWave, sawWave, triangleWave, squareWave, inverseSawWave };

    for (size_t i = 0; i < waveOscillators.size(); ++i)
    {
        waveOscillators[i].initialise (shapes[i]);
        waveOscillators[i].prepare (spec);
    }
}

void VoiceLfo::updateForBlock (float rateHz, int rateSyncIndex, bool tempoSynced, int waveform,
                               float wholeNotesPerSecond) noexcept
{
    waveIndex = juce::jlimit (0, numWaveforms - 1, waveform);

    auto rate = (double) rateHz;
    if (tempoSynced)
        rate = wholeNotesPerSecond / syncValues[(size_t) juce::jlimit (0, (int) syncValues.size() - 1, rateSyncIndex)];

    waveOscillators[(size_t) waveIndex].setFrequency ((float) rate);
}
