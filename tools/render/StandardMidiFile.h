#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// Reads a Standard MIDI File (type 0 or 1, bare or in a RIFF "RMID" wrapper) into the channel
// events the renderer plays, timed in seconds through the file's tempo map. A MIDI file comes from
// anywhere, so every length and count in it is checked against the bytes there are, and a file
// that cannot be played as written is refused with a line that names why.
namespace StandardMidiFile
{
// Far beyond any song; a larger file is refused before it is read.
constexpr juce::int64 maximumBytes = 32 * 1024 * 1024;
// Channel events and tempo changes together: enough for the densest published files, and a bound
// on the memory a small file full of tiny events could ask for.
constexpr int maximumEvents = 2000000;

struct Song
{
    juce::MidiMessageSequence events; // channel events in playing order, timestamps in seconds
    double endSeconds = 0.0; // the last track's End of Track, where the music ends
    double tempo = 120.0; // the first tempo, in beats per minute
};

struct Reading
{
    std::optional<Song> song;
    juce::String error; // one line; empty when `song` is set
};

Reading read (const void* data, size_t size);
} // namespace StandardMidiFile
