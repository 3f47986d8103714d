#pragma once

#include <array>
#include <cmath>

// What a voice needs to know of the tuning: the frequency of every MIDI key and whether it sounds.
// A plain value, so the audio thread can take a copy without locking or allocating.
struct TuningKeys
{
    static constexpr int numKeys = 128;

    // The twelve-tone formula the voices have always used; a voice playing a standard tuning
    // computes it itself, so its pitches stay the same to the bit.
    static double standardFrequency (int key) noexcept { return 440.0 * std::pow (2.0, (key - 69) / 12.0); }

    bool standard = true;
    std::array<double, numKeys> frequencies {};
    std::array<bool, numKeys> sounds {};

    static TuningKeys standardKeys() noexcept
    {
        TuningKeys keys;
        for (int key = 0; key < numKeys; ++key)
        {
            keys.frequencies[(size_t) key] = standardFrequency (key);
            keys.sounds[(size_t) key] = true;
        }
        return keys;
    }
};
