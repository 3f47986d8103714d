/*
 * Turns a stereo block into a chorus in place. A sine fills one block of delay times, both
 * channels read their delay lines at those times with feedback, and the result is mixed with a
 * copy of the input. The setters store values that update() passes on as ramp targets, so changes
 * glide over 50 ms. The centre delay has no ramp and is read directly by process(). prepare() must
 * run before process(), since it sizes the line and the block buffers.
 */
#include "effects/StereoChorus.h"

#include <algorithm>
#include <cmath>

StereoChorus::StereoChorus()
{
    updateMixer();
    resetMixer();
}

void StereoChorus::setRate (float newRateHz) noexcept
{
    rate = newRateHz;
    update();
}

void StereoChorus::setDepth (float newDepth) noexcept
{
    depth = newDepth;
    update();
}

void StereoChorus::setCentreDelay (float newDelayMs) noexcept
{
    // No update() here: process() reads this value directly, so a change applies from the next
    // block. The upper limit keeps the delay within the length prepare() reserves.
    centreDelay = juce::jlimit (1.0f, maxCentreDelayMs, newDelayMs);
}

void StereoChorus::setFeedback (float newFeedback) noexcept
{
    feedback = newFeedback;
    update();
}

void StereoChorus::setMix (float newMix) noexcept
{
    mix = newMix;
    update();
}

void StereoChorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    // The longest delay is 20 x 1 x 0.5 + 100 = 110 ms, which is 5280 samples at 48 kHz.
    const auto maxPossibleDelay = std::ceil ((maximumDelayModulation * maxDepth * oscVolumeMultiplier + maxCentreDelayMs)
                                             * sampleRate / 1000.0);
    delay.setMaximumDelayInSamples (static_cast<int> (maxPossibleDelay));

    mixerSampleRate = spec.sampleRate;
    for (auto& channel : drySamples)
        channel.assign (spec.maximumBlockSize, 0.0f);
    updateMixer();
    resetMixer();

    oscillatorSampleRate = static_cast<float> (spec.sampleRate);
    delayTimes.assign (spec.maximumBlockSize, 0.0f);
    oscillatorPhase.reset();
    if (oscillatorSampleRate > 0)
        oscillatorFrequency.reset (oscillatorSampleRate, 0.05);

    // Targets first, then reset(): resetting a ramp jumps it to its target, so playback starts at
    // the set values instead of gliding towards them.
    update();
    reset();
}

void StereoChorus::reset() noexcept
{
    lastOutput.fill (0.0f);
    delay.reset();

    oscillatorPhase.reset();
    if (oscillatorSampleRate > 0)
        oscillatorFrequency.reset (oscillatorSampleRate, 0.05);

    resetMixer();

    oscVolume.reset (sampleRate, 0.05);
    for (auto& volume : feedbackVolume)
        volume.reset (sampleRate, 0.05);
}

void StereoChorus::update() noexcept
{
    // Any setter refreshes all the targets; giving a ramp the target it already has leaves it
    // undisturbed.
    oscillatorFrequency.setTargetValue (rate);
    oscVolume.setTargetValue (depth * oscVolumeMultiplier);

    mixerMix = juce::jlimit (0.0f, 1.0f, mix);
    updateMixer();

    for (auto& volume : feedbackVolume)
        volume.setTargetValue (feedback);
}

void StereoChorus::updateMixer() noexcept
{
    dryVolume.setTargetValue (1.0f - mixerMix);
    wetVolume.setTargetValue (mixerMix);
}

void StereoChorus::resetMixer() noexcept
{
    dryVolume.reset (mixerSampleRate, 0.05);
    wetVolume.reset (mixerSampleRate, 0.05);
}

// juce::dsp::Oscillator<float>::process() into a cleared single channel.
void StereoChorus::runOscillator (float* values, int numSamples) noexcept
{
    const auto baseIncrement = juce::MathConstants<float>::twoPi / oscillatorSampleRate;

    if (oscillatorFrequency.isSmoothing())
    {
        for (int i = 0; i < numSamples; ++i)
            values[i] = oscillatorPhase.advance (baseIncrement * oscillatorFrequency.getNextValue())
                - juce::MathConstants<float>::pi;

        // Adding 0.0f turns a negative zero into a positive one, as summing into a cleared buffer
        // does.
        for (int i = 0; i < numSamples; ++i)
            values[i] = 0.0f + std::sin (values[i]);
        return;
    }

    const auto increment = baseIncrement * oscillatorFrequency.getNextValue();
    auto phase = oscillatorPhase;
    for (int i = 0; i < numSamples; ++i)
        values[i] = phase.advance (increment) - juce::MathConstants<float>::pi;
    // Stored back so that the next block continues the sine where this one ended.
    oscillatorPhase = phase;

    for (int i = 0; i < numSamples; ++i)
        values[i] = 0.0f + std::sin (values[i]);
}

namespace
{
// AudioBlock::multiplyBy (SmoothedValue&): one factor per sample while it ramps, else its target.
template <size_t numChannels>
void multiplyBy (juce::SmoothedValue<float>& value, const std::array<float*, numChannels>& channels, int numSamples) noexcept
{
    if (! value.isSmoothing())
    {
        const auto factor = value.getTargetValue();
        for (auto* channel : channels)
            for (int i = 0; i < numSamples; ++i)
                channel[i] *= factor;
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // One step per sample, shared by all channels; stepping per channel would shorten the
        // ramp.
        const auto factor = value.getNextValue();
        for (auto* channel : channels)
            channel[i] *= factor;
    }
}
} // namespace

void StereoChorus::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    jassert (block.getNumChannels() == (size_t) numChannels && numSamples <= (int) delayTimes.size());

    auto* delaySamples = delayTimes.data();
    runOscillator (delaySamples, numSamples);
    multiplyBy<1> (oscVolume, { delaySamples }, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // At the default depth of 0.25 the sine peaks at 0.125, so the delay swings 2.5 ms either
        // side of 7 ms, or 216 to 456 samples at 48 kHz. At depth 1 the swing is 10 ms and the low
        // end, -3 ms, is held at 1 ms.
        auto lfo = juce::jmax (1.0f, maximumDelayModulation * delaySamples[i] + centreDelay);
        delaySamples[i] = static_cast<float> (lfo * sampleRate / 1000.0);
    }

    std::array<float*, numChannels> channels {}, dry {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        channels[(size_t) ch] = block.getChannelPointer ((size_t) ch);
        dry[(size_t) ch] = drySamples[(size_t) ch].data();
        // Copied before the loop below overwrites the block with the delayed signal.
        std::copy_n (channels[(size_t) ch], numSamples, dry[(size_t) ch]);
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = channels[(size_t) ch];
        // The channels run one after the other, so each needs its own ramp; a shared one would
        // already have advanced by a block for the second channel.
        auto& feedbackRamp = feedbackVolume[(size_t) ch];
        auto last = lastOutput[(size_t) ch];

        for (int i = 0; i < numSamples; ++i)
        {
            // The feedback is subtracted, so it returns inverted. It comes from the delayed signal
            // before the mix gains, so the mix setting does not alter it.
            auto output = samples[i] - last;

            delay.pushSample (ch, output);
            delay.setDelay (delaySamples[i]);
            output = delay.popSample (ch);

            samples[i] = output;
            last = output * feedbackRamp.getNextValue();
        }

        // Carries the feedback into the next block.
        lastOutput[(size_t) ch] = last;
    }

    multiplyBy (wetVolume, channels, numSamples);
    multiplyBy (dryVolume, dry, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            channels[(size_t) ch][i] += dry[(size_t) ch][i];
}
