#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// Keeps the voice set (one voice or six) in step with "Monophonic", whoever writes it: the
// editor's switch, a program (the host's, a MIDI program change, the editor's), host automation,
// a restored state.
//
// Building voices allocates, so it happens on the message thread: a write there rebuilds at once;
// a write on any other thread (host automation on the audio thread, a state restored on a host's
// thread) only raises a flag, which a timer on the message thread picks up.
class VoiceSetFollower : private juce::AudioProcessorValueTreeState::Listener, private juce::Timer
{
public:
    struct VoiceSet
    {
        virtual ~VoiceSet() = default;
        virtual bool hasVoices() const = 0;
        virtual bool isMono() const = 0;
        virtual void rebuildVoices (bool mono) = 0;
    };

    VoiceSetFollower (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, VoiceSet& voices);
    ~VoiceSetFollower() override;

    // Rebuilds the voices if they do not match the parameter. The message thread, or a thread that
    // may allocate and is not the audio thread of a live host.
    void follow();

private:
    void parameterChanged (const juce::String&, float) override;
    void timerCallback() override;

    juce::AudioProcessorValueTreeState& state;
    const juce::String parameterId;
    VoiceSet& voices;
    std::atomic<float>* mono = nullptr;
    std::atomic<bool> wanted { false };
    juce::CriticalSection followLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceSetFollower)
};
