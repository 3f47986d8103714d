/*
 * Sets up the LFO's waveform oscillators and renders the selected one in blocks. The oscillator
 * first writes a run of phases, then a loop compiled for that waveform turns them into samples.
 * Only the selected oscillator advances.
 */
#include "voice/VoiceLfo.h"

#include "voice/LfoShapes.h"

#include <algorithm>

namespace
{
// processSample()'s sum with its zero input is kept: it turns a -0 from the waveform into +0.
template <float (*shape) (float)>
void shapeInto (const float* phases, double* samples, int numSamples) noexcept
{
    for (int n = 0; n < numSamples; ++n)
        samples[n] = (double) (0.0f + shape (phases[n]));
}
} // namespace

void VoiceLfo::setParamaters (juce::dsp::ProcessSpec spec)
{
    // The order must match the Waveform enum, because waveIndex picks the oscillator from this
    // array and the shape in renderSamples().
    constexpr LfoOscillator::Generator shapes[numWaveforms] { LfoShapes::sine, LfoShapes::saw, LfoShapes::triangle,
                                                              LfoShapes::square, LfoShapes::inverseSaw };

    for (size_t i = 0; i < waveOscillators.size(); ++i)
    {
        waveOscillators[i].initialise (shapes[i]);
        waveOscillators[i].prepare (spec);
    }
}

void VoiceLfo::renderSamples (double* samples, int numSamples) noexcept
{
    // Bounds the phase buffer on the stack, so any length is rendered in pieces: 300 samples
    // become runs of 128, 128 and 44.
    constexpr int maxRun = 128;
    auto& oscillator = waveOscillators[(size_t) waveIndex];

    for (int start = 0; start < numSamples; start += maxRun)
    {
        const auto length = std::min (maxRun, numSamples - start);
        float phases[maxRun];
        oscillator.advanceInto (phases, length);

        auto* run = samples + start;
        // Choosing the shape once per run lets the compiler inline it into the sample loop.
        switch (waveIndex)
        {
            case sine:
                shapeInto<LfoShapes::sine> (phases, run, length);
                break;
            case saw:
                shapeInto<LfoShapes::saw> (phases, run, length);
                break;
            case triangle:
                shapeInto<LfoShapes::triangle> (phases, run, length);
                break;
            case square:
                shapeInto<LfoShapes::square> (phases, run, length);
                break;
            case inverseSaw:
                shapeInto<LfoShapes::inverseSaw> (phases, run, length);
                break;
            default:
                std::fill (run, run + length, 0.0);
                break;
        }
    }
}

void VoiceLfo::renderSamplesTimes (float amount, double* samples, int numSamples) noexcept
{
    if (amount == 0)
    {
        // The phase must still move on, or the LFO would resume at the wrong place once the amount
        // rises above 0.
        skipSamples (numSamples);
        std::fill (samples, samples + numSamples, 0.0);
        return;
    }

    renderSamples (samples, numSamples);
    for (int n = 0; n < numSamples; ++n)
        samples[n] = samples[n] * amount;
}
