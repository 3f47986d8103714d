#include "voice/LockableSynthesiser.h"

#include "voice/SynthVoice.h"
#include "voice/VoiceStealing.h"

namespace
{
// Voices other than the synthesiser's own (a test's stand-ins) cannot fade; they are cut.
SynthVoice* fadingVoice (juce::SynthesiserVoice* voice) noexcept { return dynamic_cast<SynthVoice*> (voice); }

bool isFading (juce::SynthesiserVoice* voice) noexcept
{
    auto* synthVoice = fadingVoice (voice);
    return synthVoice != nullptr && synthVoice->isFadingOut();
}

void fadeOut (juce::SynthesiserVoice* voice) noexcept
{
    if (auto* synthVoice = fadingVoice (voice))
        synthVoice->fadeOutForSteal();
    else
        voice->stopNote (0.0f, false);
}
} // namespace

int LockableSynthesiser::getVoiceLimit() const noexcept
{
    if (! isPool())
        return voices.size();
    if (voiceCount == nullptr)
        return voices.size();
    return juce::jmin (voices.size(), VoiceCount::fromStored (voiceCount->load (std::memory_order_relaxed)));
}

int LockableSynthesiser::collectSounding (juce::SynthesiserVoice** sounding, juce::SynthesiserSound* sound) const noexcept
{
    auto count = 0;
    for (auto* voice : voices)
        if (voice->isVoiceActive() && (sound == nullptr || voice->canPlaySound (sound)) && ! isFading (voice) && count < poolSize)
            sounding[count++] = voice;
    return count;
}

int LockableSynthesiser::getNumSoundingNotes() const noexcept
{
    juce::SynthesiserVoice* sounding[poolSize];
    return collectSounding (sounding, nullptr);
}

void LockableSynthesiser::fadeOutBeyond (int limit, juce::SynthesiserVoice** sounding, int numSounding) const noexcept
{
    while (numSounding > juce::jmax (0, limit))
    {
        auto* victim = VoiceStealing::chooseVoiceToSteal (sounding, numSounding);
        fadeOut (victim);
        for (int i = 0; i < numSounding; ++i)
        {
            if (sounding[i] == victim)
            {
                sounding[i] = sounding[--numSounding];
                break;
            }
        }
    }
}

juce::SynthesiserVoice* LockableSynthesiser::findFreeVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber,
                                                            bool stealIfNoneAvailable) const
{
    if (! isPool())
        return juce::Synthesiser::findFreeVoice (sound, midiChannel, midiNoteNumber, stealIfNoneAvailable);

    const juce::ScopedLock sl (lock);

    juce::SynthesiserVoice* sounding[poolSize];
    const auto numSounding = collectSounding (sounding, sound);
    const auto limit = getVoiceLimit();
    if (numSounding >= limit)
    {
        if (! stealIfNoneAvailable)
            return nullptr;
        fadeOutBeyond (limit - 1, sounding, numSounding);
    }

    // The first voice at rest, as juce::Synthesiser takes it: while nothing is stolen the notes
    // land on the voices they always did.
    for (auto* voice : voices)
        if (! voice->isVoiceActive() && voice->canPlaySound (sound))
            return voice;

    // Every spare is still fading (many chords struck within 2 ms): the fade nearest its end is cut.
    SynthVoice* nearestEnd = nullptr;
    for (auto* voice : voices)
        if (auto* synthVoice = fadingVoice (voice); synthVoice != nullptr && synthVoice->isFadingOut()
            && (nearestEnd == nullptr || synthVoice->getFadeSamplesLeft() < nearestEnd->getFadeSamplesLeft()))
            nearestEnd = synthVoice;
    return nearestEnd != nullptr ? nearestEnd : juce::Synthesiser::findVoiceToSteal (sound, midiChannel, midiNoteNumber);
}

void LockableSynthesiser::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    // Only a smaller count can leave more notes sounding than it allows: a note never starts
    // beyond the count.
    if (isPool())
    {
        const auto limit = getVoiceLimit();
        if (limit < appliedLimit)
        {
            juce::SynthesiserVoice* sounding[poolSize];
            fadeOutBeyond (limit, sounding, collectSounding (sounding, nullptr));
        }
        appliedLimit = limit;
    }

    juce::Synthesiser::renderVoices (outputAudio, startSample, numSamples);
}
