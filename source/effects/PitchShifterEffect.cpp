/*
 * Shifts pitch by writing the input to a ring buffer and reading it back through two moving,
 * crossfaded heads. Each block is cut into sections, and processSection stores a whole section
 * before either head reads from it. The write index and head phases carry over between sections
 * and blocks, so the sweep continues without a break. prepare must come first, as it sizes the
 * history.
 */
#include "effects/PitchShifterEffect.h"

#include <cmath>
#include <limits>

namespace
{
// Only inputs near the float limit can round past it; they stay at the largest float.
float clampToFiniteRange (float value) noexcept
{
    constexpr auto largest = std::numeric_limits<float>::max();
    return juce::jlimit (-largest, largest, value);
}
} // namespace

void PitchShifterEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // One second of samples, ten times the 100 ms window that the heads sweep.
    historySize = (int) spec.sampleRate;

    for (auto& channelHistory : history)
        channelHistory.assign ((size_t) historySize, 0.0f);

    writeIndex = 0;
    headPhases = { 0.0, 0.5 };
}

void PitchShifterEffect::reset()
{
    for (auto& channelHistory : history)
        std::fill (channelHistory.begin(), channelHistory.end(), 0.0f);

    writeIndex = 0;
    headPhases = { 0.0, 0.5 };
}

void PitchShifterEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context)
{
    // Also bounded by the two histories, which keeps the channel array in the loop below from
    // overrunning.
    const auto numChannels = juce::jmin (context.numChannels, nodeBuffer.getNumChannels(), (int) history.size());
    const auto numSamples = juce::jmin (context.numSamples, nodeBuffer.getNumSamples());

    if (numChannels <= 0 || numSamples <= 0 || historySize <= 0)
        return;

    const auto pitchValue = values[EffectParam::pitchValue]->load();
    const auto musical = values[EffectParam::pitchMusicalSet]->load() > 0.5f;
    const auto octave = values[EffectParam::pitchMusicalOctave]->load();
    const auto fine = values[EffectParam::pitchMusicalFine]->load();
    const auto slide = values[EffectParam::pitchSlideValue]->load();

    // Musical mode adds 2^(steps/12) - 1 octaves for the fine steps, so +12 steps is one octave.
    const auto octaves = musical ? (double) octave + std::pow (semitoneRatio, (double) fine) - 1.0
                                 : (double) pitchValue;
    const auto shiftIsZero = musical ? (octave == 0.0f && fine == 0.0f) : pitchValue == 0.0f;
    const auto passThrough = slide == 0.0f && shiftIsZero;

    // Sections no longer than the history keep every read position inside it.
    for (int start = 0; start < numSamples; start += historySize)
    {
        float* channels[2] {};

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch] = nodeBuffer.getWritePointer (ch, start);

        processSection (channels, numChannels, juce::jmin (historySize, numSamples - start), passThrough, octaves);
    }
}

void PitchShifterEffect::processSection (float* const* channels, int numChannels, int numSamples,
                                         bool passThrough, double octaves) noexcept
{
    // Kept because writeIndex moves past the section while it is stored, and the reads are placed
    // relative to the section's first sample.
    const auto blockStart = writeIndex;

    for (int n = 0; n < numSamples; ++n)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            history[(size_t) ch][(size_t) writeIndex] = channels[ch][n];
            // The input now lives in the history, and the cleared buffer collects the sum of both
            // heads.
            channels[ch][n] = 0.0f;
        }

        writeIndex = (writeIndex + 1) % historySize;
    }

    // Unshifted sound needs its own path, because heads that stand still have gain 0. The history
    // has been filled by now, so a later shift finds real past input.
    if (passThrough)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int n = 0; n < numSamples; ++n)
                channels[ch][n] += history[(size_t) ch][(size_t) ((blockStart + n) % historySize)];

        return;
    }

    const auto ratio = std::pow (2.0, octaves);
    // Phase is the head's delay in windows. One octave up gives ratio 2 and -10 / sampleRate per
    // sample: the delay shrinks from 100 ms to 0 in 100 ms, which reads at double speed. Shifting
    // down makes the delay grow instead.
    const auto phaseStep = (float) ((1.0 - ratio) * 1000.0 / windowMs) / sampleRate;
    const auto size = (float) historySize;

    for (auto& storedPhase : headPhases)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            // A head that does not move sits at the start of its window, where its gain is 0.
            auto phase = 0.0;

            if (phaseStep != 0.0)
            {
                phase = storedPhase + phaseStep;

                if (phase > 1.0)
                    phase -= 1.0;

                if (phase < 0.0)
                    phase += 1.0;

                storedPhase = phase;
            }

            // Triangle that peaks at mid-window. The heads stay half a window apart, so their
            // gains add up to 1: phases 0.25 and 0.75 both give 0.5.
            const auto gain = 2.0 * (phase < 0.5 ? phase : 1.0 - phase);

            // At 44100 Hz, phase 0.5 is a delay of 2205 samples.
            auto readPosition = (float) ((double) (blockStart + n) - phase * sampleRate * windowMs / 1000.0);

            // A section is no longer than the history, so the position is below twice its length
            // and one subtraction is enough.
            if (readPosition >= size)
                readPosition -= size;

            if (readPosition <= 0.0f)
                readPosition = readPosition + size - 1.0f;

            const auto i0 = (int) readPosition;
            // The neighbour of the last slot is slot 0.
            const auto i1 = (i0 + 1) % historySize;
            const auto frac = readPosition - (float) i0;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto& channelHistory = history[(size_t) ch];
                const auto interpolated = clampToFiniteRange (channelHistory[(size_t) i1] * frac
                                                              + channelHistory[(size_t) i0] * (1.0f - frac));
                channels[ch][n] = clampToFiniteRange (channels[ch][n] + (float) (interpolated * gain));
            }
        }
    }
}
