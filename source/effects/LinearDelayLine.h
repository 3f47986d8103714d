#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// juce::dsp::DelayLine<float, Linear>'s arithmetic step for step (the same buffer length, write and
// read positions that step backwards, the same clamp, split and interpolation of the delay), for
// two channels, with its per-sample calls inline and its positions stepped by a comparison instead
// of a division. A delay the same as the last one reuses the split it gave. A test holds it to
// juce::dsp::DelayLine sample for sample.
class LinearDelayLine
{
public:
    static constexpr int numChannels = 2;

    // Also clears the line; allocates.
    void setMaximumDelayInSamples (int maximumDelay)
    {
        totalSize = std::max (4, maximumDelay + 1);
        splitDelay = std::numeric_limits<float>::quiet_NaN(); // the clamp has moved
        for (auto& channel : buffers)
            channel.assign ((size_t) totalSize, 0.0f);
        reset();
    }

    int getMaximumDelayInSamples() const noexcept { return totalSize - 1; }

    void reset() noexcept
    {
        writePositions.fill (0);
        readPositions.fill (0);
        for (auto& channel : buffers)
            std::fill (channel.begin(), channel.end(), 0.0f);
    }

    void setDelay (float newDelay) noexcept
    {
        if (newDelay == splitDelay)
            return;

        splitDelay = newDelay;
        const auto delay = juce::jlimit (0.0f, (float) getMaximumDelayInSamples(), newDelay);
        delayInt = static_cast<int> (std::floor (delay));
        delayFrac = delay - (float) delayInt;
    }

    void pushSample (int channel, float sample) noexcept
    {
        auto& position = writePositions[(size_t) channel];
        buffers[(size_t) channel][(size_t) position] = sample;
        position = stepBack (position);
    }

    // A negative or NaN delay keeps the last one, as the line's popSample() does.
    float popSample (int channel, float delay) noexcept
    {
        if (delay >= 0)
            setDelay (delay);

        return popSample (channel);
    }

    // At the delay last set.
    float popSample (int channel) noexcept
    {
        auto& position = readPositions[(size_t) channel];
        auto index1 = position + delayInt;
        auto index2 = index1 + 1;

        // Both lie below twice the length, so one subtraction is the remainder.
        if (index2 >= totalSize)
        {
            index1 = index1 >= totalSize ? index1 - totalSize : index1;
            index2 -= totalSize;
        }

        const auto* samples = buffers[(size_t) channel].data();
        const auto value1 = samples[index1];
        const auto value2 = samples[index2];

        position = stepBack (position);
        return value1 + delayFrac * (value2 - value1);
    }

private:
    int stepBack (int position) const noexcept { return position == 0 ? totalSize - 1 : position - 1; }

    std::array<std::vector<float>, numChannels> buffers;
    std::array<int, numChannels> writePositions {}, readPositions {};
    int totalSize = 4;
    float splitDelay = std::numeric_limits<float>::quiet_NaN();
    int delayInt = 0;
    float delayFrac = 0.0f;
};
