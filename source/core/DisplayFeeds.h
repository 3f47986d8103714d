#pragma once

#include "support/TripleBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// What the editor's displays show of the output: the oscilloscope's newest cycle, the spectrum's
// next block, the clip indicator and the level meter. The audio thread pushes every finished
// block; the editor's timers read on the message thread. Nothing here locks or allocates after
// construction, and each hand-over has one writer and one reader.
class DisplayFeeds
{
public:
    static constexpr int scopeSize = 1024;
    static constexpr int spectrumSize = 1024;
    // The clip frame fades by a fixed step per repaint, so an overshoot beyond this (an infinite
    // one, or one where the step is lost to float rounding) would keep it red for good.
    static constexpr float maximumOvershoot = 10.0f;

    DisplayFeeds();

    // Message thread, while no block runs: the scope restarts its cycle, the meters fall from
    // -100 dB over half a second.
    void prepare (double sampleRate);

    //==============================================================================================
    // Audio thread: the first `numChannels` channels of the output as the host gets it, and the
    // largest amount by which the block exceeded ±1 before it was clipped.
    void push (const juce::AudioBuffer<float>& output, int numChannels, int numSamples, float overshoot) noexcept;

    //==============================================================================================
    // Message thread, one reader per feed.

    // The newest complete cycle of channel 0, tripled, oldest sample first.
    const juce::AudioBuffer<float>& getScopeSnapshot() noexcept;

    bool isSpectrumBlockReady() const noexcept { return nextFFTBlockReady.load (std::memory_order_acquire); }

    // Copies the waiting block of channel 0 (unscaled) into the first spectrumSize floats of
    // `destination` and hands the slot back for the next block. False, and nothing copied, when
    // no block is waiting.
    bool takeSpectrumBlock (float* destination) noexcept;

    float getClipPeak() const noexcept { return clipPeak.load (std::memory_order_relaxed); }

    // Lowers the clip peak by one display step (to 0 at most) and returns the lowered value. An
    // overshoot pushed meanwhile is kept, never overwritten.
    float lowerClipPeak (float step) noexcept;

    float getRmsLevel (int channel) const noexcept { return rmsLevelDisplay[channel].load (std::memory_order_relaxed); }

private:
    void raiseClipPeak (float overshoot) noexcept;
    void feedScope (const float* samples, int numSamples) noexcept;
    void feedSpectrum (const float* samples, int numSamples) noexcept;
    void updateMeters (const juce::AudioBuffer<float>& output, int numChannels, int numSamples) noexcept;

    static juce::AudioBuffer<float> silentScopeCycle();

    juce::AudioBuffer<float> scopeBuffer = silentScopeCycle();
    TripleBuffer<juce::AudioBuffer<float>> scopeSnapshot { silentScopeCycle() };
    int scopeWriteIndex = 0;

    std::atomic<float> clipPeak { 0.0f };

    // The audio thread fills fftData only while nextFFTBlockReady is clear; the reader clears it
    // once it has copied the block.
    float fftFifo[spectrumSize] {};
    int fftFifoIndex = 0;
    float fftData[spectrumSize] {};
    std::atomic<bool> nextFFTBlockReady { false };

    juce::LinearSmoothedValue<float> rmsLevels[2];
    std::atomic<float> rmsLevelDisplay[2] { -100.0f, -100.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayFeeds)
};
