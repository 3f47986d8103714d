#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The synthesiser has a single sound that every note and channel plays.
class SynthSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
