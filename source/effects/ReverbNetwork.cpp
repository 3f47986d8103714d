/*
 * Adds reverb to a stereo block in place. The two channels are summed into one input, which feeds
 * eight parallel combs per channel; each channel's comb sum then passes through four all-passes in
 * series and is mixed with the dry signal. processStereo cuts the block into runs of at most
 * runLength samples, and processRun takes one run through all stages. setSampleRate derives
 * runLength from the line lengths, so the two must change together. Parameter changes set ramp
 * targets, which processRun follows sample by sample, while the input gain switches at once.
 */
#include "effects/ReverbNetwork.h"

#include <algorithm>

namespace
{
// juce::Reverb's tunings at 44.1 kHz and its spread between the channels.
constexpr short combTunings[] { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;

bool isFrozen (float freezeMode) noexcept { return freezeMode >= 0.5f; }

// JUCE_UNDENORMALISE, spelled out: the sound depends on these two roundings.
inline float undenormalised (float x) noexcept
{
    // A value far below the resolution of a float near 0.1 is lost in the sum, so 1e-20 comes back
    // as 0. That stops a decaying tail from circulating as denormals. Compiling with
    // floating-point reassociation could cancel the pair and remove the effect.
    x += 0.1f;
    x -= 0.1f;
    return x;
}

// Copies numSamples samples of a circular buffer starting at `start` into `run`, or back.
void copyOut (const std::vector<float>& buffer, int start, float* run, int numSamples) noexcept
{
    // Splits the stretch at the end of the buffer: with 225 samples, start 200 and a run of 100,
    // 25 come from the end and 75 from the front. This needs start below the size and a run no
    // longer than the buffer.
    const auto first = std::min (numSamples, (int) buffer.size() - start);
    std::copy_n (buffer.data() + start, first, run);
    std::copy_n (buffer.data(), numSamples - first, run + first);
}

void copyIn (std::vector<float>& buffer, int start, const float* run, int numSamples) noexcept
{
    const auto first = std::min (numSamples, (int) buffer.size() - start);
    std::copy_n (run, first, buffer.data() + start);
    std::copy_n (run + first, numSamples - first, buffer.data());
}

int advanced (int index, int numSamples, int size) noexcept
{
    // One subtraction is enough because a run is never longer than the line: index 200 plus 100 in
    // a line of 225 gives 75.
    index += numSamples;
    return index >= size ? index - size : index;
}
} // namespace

void ReverbNetwork::DelayLine::setSize (int newSize)
{
    if (newSize != size())
    {
        index = 0;
        buffer.assign ((size_t) std::max (0, newSize), 0.0f);
    }
    else
    {
        // The index can stay where it is, since a line full of zeros sounds the same from any
        // position.
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }
}

ReverbNetwork::ReverbNetwork()
{
    // Targets come first because SmoothedValue::reset, called in setSampleRate, jumps to the
    // current target. Processing therefore starts at the default settings without a ramp.
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void ReverbNetwork::setParameters (const Parameters& newParameters) noexcept
{
    const float wetScaleFactor = 3.0f;
    const float dryScaleFactor = 2.0f;

    const float wet = newParameters.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParameters.dryLevel * dryScaleFactor);
    // Width moves the wet signal between a channel's own output and the other's. With wet at 1.5,
    // width 1 gives gains of 1.5 and 0, and width 0 gives 0.75 and 0.75, which makes the wet part
    // mono.
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    gain = isFrozen (newParameters.freezeMode) ? 0.0f : 0.015f;
    // Must precede updateDamping, which reads the stored parameters.
    parameters = newParameters;
    updateDamping();
}

void ReverbNetwork::updateDamping() noexcept
{
    const float roomScaleFactor = 0.28f;
    const float roomOffset = 0.7f;
    const float dampScaleFactor = 0.4f;

    if (isFrozen (parameters.freezeMode))
    {
        // Undamped and with unity feedback, each comb writes back what it reads. As the input gain
        // is 0 too, the sound in the lines is held.
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * dampScaleFactor);
        // Room size 0.5 gives 0.84 and room size 1 gives 0.98, still below 1, so the tail dies
        // away unless frozen.
        feedback.setTargetValue (parameters.roomSize * roomScaleFactor + roomOffset);
    }
}

void ReverbNetwork::setSampleRate (double sampleRate)
{
    const int intSampleRate = (int) sampleRate;
    // Starts at the stack buffers' size and shrinks to the shortest line. At 44.1 kHz that line
    // has 225 samples, so 128 stands; at 22.05 kHz it has 112, which becomes the run length.
    runLength = longestRun;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto spread = channel == 0 ? 0 : stereoSpread;

        for (int i = 0; i < numCombs; ++i)
        {
            auto& comb = combs[(size_t) channel][(size_t) i];
            comb.line.setSize ((intSampleRate * (combTunings[i] + spread)) / 44100);
            comb.last = 0.0f;
            runLength = std::min (runLength, comb.line.size());
        }

        for (int i = 0; i < numAllPasses; ++i)
        {
            auto& line = allPasses[(size_t) channel][(size_t) i];
            line.setSize ((intSampleRate * (allPassTunings[i] + spread)) / 44100);
            runLength = std::min (runLength, line.size());
        }
    }
    // A step of 0 would keep the loop in processStereo from advancing.
    runLength = std::max (1, runLength);

    const double smoothTime = 0.01;
    damping.reset (sampleRate, smoothTime);
    feedback.reset (sampleRate, smoothTime);
    dryGain.reset (sampleRate, smoothTime);
    wetGain1.reset (sampleRate, smoothTime);
    wetGain2.reset (sampleRate, smoothTime);
}

void ReverbNetwork::reset() noexcept
{
    // Clears the sound but leaves the line positions and the parameter ramps alone.
    for (auto& channel : combs)
    {
        for (auto& comb : channel)
        {
            comb.last = 0.0f;
            std::fill (comb.line.buffer.begin(), comb.line.buffer.end(), 0.0f);
        }
    }

    for (auto& channel : allPasses)
        for (auto& line : channel)
            std::fill (line.buffer.begin(), line.buffer.end(), 0.0f);
}

void ReverbNetwork::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += runLength)
        processRun (left + start, right + start, std::min (runLength, numSamples - start));
}

void ReverbNetwork::processRun (float* left, float* right, int numSamples) noexcept
{
    float input[longestRun], dampings[longestRun], keeps[longestRun], feedbacks[longestRun];
    float outLeft[longestRun], outRight[longestRun];

    for (int n = 0; n < numSamples; ++n)
        input[n] = (left[n] + right[n]) * gain;

    for (int n = 0; n < numSamples; ++n)
    {
        // The ramps advance once per sample here, and both channels read the stored values.
        // Advancing them inside runCombs would give the second channel later values.
        dampings[n] = damping.getNextValue();
        keeps[n] = 1.0f - dampings[n];
        feedbacks[n] = feedback.getNextValue();
    }

    runCombs (0, input, dampings, keeps, feedbacks, outLeft, numSamples);
    runCombs (1, input, dampings, keeps, feedbacks, outRight, numSamples);

    for (int i = 0; i < numAllPasses; ++i)
    {
        runAllPass (allPasses[0][(size_t) i], outLeft, numSamples);
        runAllPass (allPasses[1][(size_t) i], outRight, numSamples);
    }

    for (int n = 0; n < numSamples; ++n)
    {
        const float dry = dryGain.getNextValue();
        const float wet1 = wetGain1.getNextValue();
        const float wet2 = wetGain2.getNextValue();

        // Each output line reads its own dry sample before overwriting it, so working in place is
        // possible.
        left[n] = outLeft[n] * wet1 + outRight[n] * wet2 + left[n] * dry;
        right[n] = outRight[n] * wet1 + outLeft[n] * wet2 + right[n] * dry;
    }
}

// The eight combs of a channel side by side, each on a copy of the stretch of its line the run
// reads and rewrites, so the loop has no wrap and eight independent recursions to overlap.
void ReverbNetwork::runCombs (int channel, const float* input, const float* dampings, const float* keeps,
                              const float* feedbacks, float* output, int numSamples) noexcept
{
    auto& channelCombs = combs[(size_t) channel];
    float lines[numCombs][longestRun];
    float last[numCombs];

    for (int i = 0; i < numCombs; ++i)
    {
        copyOut (channelCombs[(size_t) i].line.buffer, channelCombs[(size_t) i].line.index, lines[i], numSamples);
        last[i] = channelCombs[(size_t) i].last;
    }

    for (int n = 0; n < numSamples; ++n)
    {
        float sum = 0;
        for (int i = 0; i < numCombs; ++i)
        {
            const float delayed = lines[i][n];
            // A one-pole low-pass inside the feedback loop: more damping keeps more of the
            // previous value, so high frequencies fade sooner.
            last[i] = undenormalised ((delayed * keeps[n]) + (last[i] * dampings[n]));
            // Written to the slot just read, so it returns after exactly one line length.
            lines[i][n] = undenormalised (input[n] + (last[i] * feedbacks[n]));
            sum += delayed;
        }
        output[n] = sum;
    }

    for (int i = 0; i < numCombs; ++i)
    {
        auto& line = channelCombs[(size_t) i].line;
        // The index must still be the one copyOut used, so the samples go back before it advances.
        copyIn (line.buffer, line.index, lines[i], numSamples);
        line.index = advanced (line.index, numSamples, line.size());
        channelCombs[(size_t) i].last = last[i];
    }
}

void ReverbNetwork::runAllPass (DelayLine& line, float* samples, int numSamples) noexcept
{
    const auto first = std::min (numSamples, line.size() - line.index);
    float* const pieces[] { line.buffer.data() + line.index, line.buffer.data() };
    // The second length is 0 when the run doesn't reach the end of the line.
    const int lengths[] { first, numSamples - first };

    for (int piece = 0; piece < 2; ++piece)
    {
        auto* delayed = pieces[piece];
        for (int n = 0; n < lengths[piece]; ++n)
        {
            const float buffered = delayed[n];
            const float x = samples[n];
            delayed[n] = undenormalised (x + (buffered * 0.5f));
            samples[n] = buffered - x;
        }
        samples += lengths[piece];
    }

    line.index = advanced (line.index, numSamples, line.size());
}
