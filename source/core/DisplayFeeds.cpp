/*
 * Carries each finished output block from the audio thread to the display readers. push raises the
 * clip peak, feeds channel 0 to the scope and the spectrum, then measures up to two channels for
 * the meters. Scope and spectrum gather samples across blocks of differing length and hand over
 * 1024 at a time, one through a triple buffer, the other through an array guarded by a flag. Clip
 * peak and meter levels are single atomics. Until prepare has set the ramp length, the meters drop
 * at once instead of falling gradually.
 */
#include "core/DisplayFeeds.h"

#include <algorithm>
#include <cmath>

DisplayFeeds::DisplayFeeds()
{
    for (auto& level : rmsLevels)
        level.setCurrentAndTargetValue (-100.0f);
}

juce::AudioBuffer<float> DisplayFeeds::silentScopeCycle()
{
    juce::AudioBuffer<float> cycle (1, scopeSize);
    cycle.clear();
    return cycle;
}

void DisplayFeeds::prepare (double sampleRate)
{
    scopeWriteIndex = 0;

    // At 48 kHz this is 24000 samples, the time a meter takes to fall to a lower level.
    const auto meterRamp = (int) std::floor (0.5 * sampleRate);
    for (auto& level : rmsLevels)
    {
        level.reset (meterRamp);
        level.setCurrentAndTargetValue (-100.0f);
    }
    for (auto& display : rmsLevelDisplay)
        display = -100.0f;
}

//==================================================================================================
void DisplayFeeds::push (const juce::AudioBuffer<float>& output, int numChannels, int numSamples, float overshoot) noexcept
{
    raiseClipPeak (overshoot);

    if (numChannels > 0)
    {
        const auto* samples = output.getReadPointer (0);
        feedScope (samples, numSamples);
        feedSpectrum (samples, numSamples);
    }

    updateMeters (output, numChannels, numSamples);
}

// A failed exchange reloads the shown value, so the loop compares again and stops once a peak at
// least as high is in place.
void DisplayFeeds::raiseClipPeak (float overshoot) noexcept
{
    // NaN compares false and so is never shown.
    const auto peak = overshoot > maximumOvershoot ? maximumOvershoot : overshoot;

    // Raised with compare-and-swap: the oscilloscope lowers the same value from the message thread.
    for (auto shown = clipPeak.load (std::memory_order_relaxed);
         peak > shown && ! clipPeak.compare_exchange_weak (shown, peak, std::memory_order_relaxed);)
    {
    }
}

// From index 1020, a block of 10 writes 3 samples to 1021–1023, publishes the cycle, then writes 7
// to 0–6 and leaves the index at 6.
void DisplayFeeds::feedScope (const float* samples, int numSamples) noexcept
{
    // Written in runs up to the end of the cycle. The index names the last sample written; the
    // cycle is published just before the sample after index 1023.
    for (int i = 0; i < numSamples;)
    {
        if (scopeWriteIndex == scopeSize - 1)
        {
            scopeSnapshot.writing().copyFrom (0, 0, scopeBuffer, 0, 0, scopeBuffer.getNumSamples());
            scopeSnapshot.publish();
        }

        const auto first = scopeWriteIndex == scopeSize - 1 ? 0 : scopeWriteIndex + 1;
        const auto count = juce::jmin (numSamples - i, scopeSize - first);
        auto* scope = scopeBuffer.getWritePointer (0, first);
        for (int k = 0; k < count; ++k)
            scope[k] = samples[i + k] * 3.0f;

        scopeWriteIndex = first + count - 1;
        i += count;
    }
}

void DisplayFeeds::feedSpectrum (const float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        // A full block is handed over only when a further sample arrives. If the reader has not
        // taken the previous one, this block is dropped and gathering starts again, so the audio
        // thread does not wait.
        if (fftFifoIndex == spectrumSize)
        {
            fftFifoIndex = 0;
            if (! nextFFTBlockReady.load (std::memory_order_acquire))
            {
                std::copy (std::begin (fftFifo), std::end (fftFifo), std::begin (fftData));
                nextFFTBlockReady.store (true, std::memory_order_release);
            }
        }

        const auto count = juce::jmin (numSamples - i, spectrumSize - fftFifoIndex);
        std::copy (samples + i, samples + i + count, fftFifo + fftFifoIndex);
        fftFifoIndex += count;
        i += count;
    }
}

void DisplayFeeds::updateMeters (const juce::AudioBuffer<float>& output, int numChannels, int numSamples) noexcept
{
    for (int ch = 0; ch < juce::jmin (numChannels, 2); ++ch)
    {
        auto& smoother = rmsLevels[ch];
        // Moves a running fall on by this block's length before the new level is compared with it.
        smoother.skip (numSamples);

        auto level = -100.0f;
        if (numSamples > 0 && ch < output.getNumChannels() && ! output.hasBeenCleared())
        {
            const auto rms = output.getRMSLevel (ch, 0, numSamples);
            if (rms > 0.0f)
                level = juce::jmax (juce::Decibels::gainToDecibels (rms, -100.0f), -100.0f);
        }

        // A rise shows at once, a drop ramps. Repeating the same target leaves the ramp running; a
        // different one below the current value starts a new half second from there.
        if (level < smoother.getCurrentValue())
            smoother.setTargetValue (level);
        else
            smoother.setCurrentAndTargetValue (level);

        rmsLevelDisplay[ch].store (smoother.getCurrentValue(), std::memory_order_relaxed);
    }
}

//==================================================================================================
const juce::AudioBuffer<float>& DisplayFeeds::getScopeSnapshot() noexcept
{
    scopeSnapshot.takeLatest();
    return scopeSnapshot.reading();
}

bool DisplayFeeds::takeSpectrumBlock (float* destination) noexcept
{
    if (! nextFFTBlockReady.load (std::memory_order_acquire))
        return false;

    std::copy (std::begin (fftData), std::end (fftData), destination);
    // Cleared after the copy, because from here on the audio thread may overwrite fftData.
    nextFFTBlockReady.store (false, std::memory_order_release);
    return true;
}

// A failed exchange reloads peak, so the step comes off any overshoot raised meanwhile. The last
// step may pass 0: 0.05 less 0.1 stores -0.05, and the next call stores 0.
float DisplayFeeds::lowerClipPeak (float step) noexcept
{
    auto peak = clipPeak.load (std::memory_order_relaxed);
    auto lowered = 0.0f;
    do
        lowered = peak > 0.0f ? peak - step : 0.0f;
    while (! clipPeak.compare_exchange_weak (peak, lowered, std::memory_order_relaxed));
    return lowered;
}
