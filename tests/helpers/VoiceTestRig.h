#pragma once

#include "core/PluginProcessor.h"
#include "voice/SynthSound.h"
#include "voice/SynthVoice.h"
#include "voice/WaveTables.h"

#include <vector>

// One SynthVoice inside a juce::Synthesiser, reading the real parameters of a processor, so a test
// can set parameters in their own units, play notes and look at the rendered samples.
class VoiceTestRig
{
public:
    explicit VoiceTestRig (double sampleRate = 44100.0, int blockSize = 512);

    // Sets a parameter in its own units (choice parameters take the index).
    void set (const juce::String& id, float value);

    // Stores the value as is, bypassing the parameter's range and rounding.
    void setRaw (const juce::String& id, float value);

    // Values the processor publishes once per block for the voices.
    void publishVolumes (float path1, float path2);
    void publishSync (float path1, float path2);
    void publishRing (float ring);

    void noteOn (int note, float velocity = 1.0f);
    void noteOff (int note, bool allowTailOff = true);
    void pitchWheel (int value);

    // Renders whole blocks covering at least `seconds` and returns channel 0.
    std::vector<float> render (double seconds);
    std::vector<float> renderBlocks (int numBlocks);

    bool voiceIsActive() const { return voice->isVoiceActive(); }
    int playingNote() const { return voice->getCurrentlyPlayingNote(); }

    const double sampleRate;
    const int blockSize;

    QuorlSynthAudioProcessor processor;
    WaveTableList tables;
    juce::Synthesiser synth;
    SynthVoice* voice = nullptr;

private:
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer noMidi;
};
