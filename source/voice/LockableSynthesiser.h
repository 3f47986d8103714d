#pragma once

#include "parameters/VoiceCount.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The synthesiser of the plug-in's voices.
//
// The voice rebuild needs to hold juce::Synthesiser's render lock (which it keeps to itself)
// across exchanging the voice set.
//
// With more than one voice the set is a pool built once (allocation is the message thread's
// business): notes use as many voices as "Voices" says, read at every note and block, so a change
// of the count needs no rebuild. When every voice the count allows sounds, the note that gives
// way (see VoiceStealing) fades out over about 2 ms on its own voice while the new note starts at
// once on a spare one, so a steal never clicks. With a single voice (mono) the note is handed
// over on that voice, which is how the glide from note to note works.
class LockableSynthesiser : public juce::Synthesiser
{
public:
    LockableSynthesiser() = default;

    // Every note the count allows, and a spare for each of them to fade out on: a whole chord
    // struck again while every voice sounds steals as many voices at once.
    static constexpr int poolSize = 2 * VoiceCount::maxVoices;

    const juce::CriticalSection& getLock() const noexcept { return lock; }

    // Exchanges the whole voice set with `otherVoices`, allocating and freeing nothing, so it may
    // run under the lock. Call with the lock held.
    void swapVoices (juce::OwnedArray<juce::SynthesiserVoice>& otherVoices) noexcept { voices.swapWith (otherVoices); }

    // The raw value of "Voices"; without it a pool plays every voice it holds.
    void followVoiceCount (const std::atomic<float>* count) noexcept { voiceCount = count; }

    // How many notes may sound at once now.
    int getVoiceLimit() const noexcept;

    // Voices that sound and are not fading out for a steal.
    int getNumSoundingNotes() const noexcept;

protected:
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound*, int midiChannel, int midiNoteNumber,
                                           bool stealIfNoneAvailable) const override;
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;

private:
    bool isPool() const noexcept { return voices.size() > 1; }
    // Fades out sounding notes, as the stealing order picks them, until at most `limit` are left.
    // The sounding voices are passed in `sounding` (with room for every voice of the pool).
    void fadeOutBeyond (int limit, juce::SynthesiserVoice** sounding, int numSounding) const noexcept;
    int collectSounding (juce::SynthesiserVoice** sounding, juce::SynthesiserSound* sound) const noexcept;

    const std::atomic<float>* voiceCount = nullptr;
    int appliedLimit = -1; // the count the audio thread last saw; a smaller one fades notes out

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockableSynthesiser)
};
