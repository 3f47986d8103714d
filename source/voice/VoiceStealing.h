#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Which sounding note gives way when a new one finds every voice in use.
//
// A note already released goes first (the oldest of them: it has faded furthest), then the oldest
// note held only by the sustain pedal, then the oldest held note. The lowest and the highest held
// notes are spared as long as anything else can go, as juce::Synthesiser does, so a bass line and a
// melody survive a busy chord.
namespace VoiceStealing
{
// `candidates` are the voices that sound and are not already fading; none may be null. Returns
// null only when `count` is 0.
juce::SynthesiserVoice* chooseVoiceToSteal (juce::SynthesiserVoice* const* candidates, int count) noexcept;
} // namespace VoiceStealing
