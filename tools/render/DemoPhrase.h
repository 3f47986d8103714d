#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Four bars at 112 bpm that show the instrument off: a bass line under a chord progression with
// a short melody on top. Timestamps are in seconds.
juce::MidiMessageSequence makeDemoPhrase();

constexpr double demoTempo = 112.0;
