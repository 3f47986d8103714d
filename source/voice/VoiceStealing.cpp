/*
 * Picks the voice to give up by trying stricter groups first and returning at the first that has a
 * member. oldest() makes each such pass with a different test, and its null result means moving on
 * to the next group.
 */
#include "voice/VoiceStealing.h"

namespace VoiceStealing
{
namespace
{
// Also true when the key is up but the sustain or sostenuto pedal holds the note, so the pedalled
// pass has to ask isKeyDown() itself.
bool isHeld (const juce::SynthesiserVoice& voice) noexcept { return ! voice.isPlayingButReleased(); }

template <typename Accept>
juce::SynthesiserVoice* oldest (juce::SynthesiserVoice* const* candidates, int count, Accept&& accept) noexcept
{
    juce::SynthesiserVoice* found = nullptr;
    for (int i = 0; i < count; ++i)
        if (accept (*candidates[i]) && (found == nullptr || candidates[i]->wasStartedBefore (*found)))
            found = candidates[i];
    return found;
}
} // namespace

juce::SynthesiserVoice* chooseVoiceToSteal (juce::SynthesiserVoice* const* candidates, int count) noexcept
{
    if (count <= 0)
        return nullptr;

    if (auto* released = oldest (candidates, count, [] (const juce::SynthesiserVoice& v) { return ! isHeld (v); }))
        return released;

    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;
    // Every candidate is held by now, as a released one would have been returned. With notes 40,
    // 52 and 67, low is 40 and top is 67, leaving 52 to take.
    for (int i = 0; i < count; ++i)
    {
        auto* voice = candidates[i];
        const auto note = voice->getCurrentlyPlayingNote();
        if (low == nullptr || note < low->getCurrentlyPlayingNote())
            low = voice;
        if (top == nullptr || note > top->getCurrentlyPlayingNote())
            top = voice;
    }

    // Compares voices, not notes: a second voice doubling the lowest note can still be taken.
    const auto unprotected = [low, top] (const juce::SynthesiserVoice& v) { return &v != low && &v != top; };
    if (auto* pedalled = oldest (candidates, count, [&] (const juce::SynthesiserVoice& v) { return unprotected (v) && ! v.isKeyDown(); }))
        return pedalled;
    if (auto* held = oldest (candidates, count, unprotected))
        return held;

    // Only the outer notes are left: the bass is kept.
    return top != low ? top : low;
}
} // namespace VoiceStealing
