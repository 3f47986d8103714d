#pragma once

#include "tuning/TuningKeys.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The synthesiser has a single sound that every channel plays, on every key the tuning lets sound.
class SynthSound : public juce::SynthesiserSound
{
public:
    // `keys` (owned by the audio thread) decides which keys start a note; without it, all do.
    explicit SynthSound (const TuningKeys* keys = nullptr) : tuningKeys (keys) {}

    bool appliesToNote (int note) override
    {
        return tuningKeys == nullptr || note < 0 || note >= TuningKeys::numKeys || tuningKeys->sounds[(size_t) note];
    }
    bool appliesToChannel (int) override { return true; }

private:
    const TuningKeys* tuningKeys = nullptr;
};
