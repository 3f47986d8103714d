#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <initializer_list>
#include <vector>

// Standard MIDI File bytes built piece by piece, so a test can write exactly the file it needs:
// damaged ones included, which no MIDI writer would produce.
namespace midibytes
{
using Bytes = std::vector<juce::uint8>;

inline Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

inline void append (Bytes& to, const Bytes& more) { to.insert (to.end(), more.begin(), more.end()); }

inline Bytes text (const char* s) { return Bytes (s, s + std::strlen (s)); }

inline Bytes bigEndian (juce::uint32 value, int bytes)
{
    Bytes out;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back ((juce::uint8) (value >> (8 * i)));
    return out;
}

inline Bytes littleEndian32 (juce::uint32 value) { return { (juce::uint8) value, (juce::uint8) (value >> 8), (juce::uint8) (value >> 16), (juce::uint8) (value >> 24) }; }

inline Bytes variableLength (juce::uint32 value)
{
    Bytes out { (juce::uint8) (value & 0x7f) };
    while ((value >>= 7) != 0)
        out.insert (out.begin(), (juce::uint8) (0x80 | (value & 0x7f)));
    return out;
}

inline Bytes chunk (const char* tag, const Bytes& body) { return text (tag) + bigEndian ((juce::uint32) body.size(), 4) + body; }

inline Bytes header (int format, int tracks, int division, int length = 6)
{
    return text ("MThd") + bigEndian ((juce::uint32) length, 4) + bigEndian ((juce::uint32) format, 2) + bigEndian ((juce::uint32) tracks, 2)
        + bigEndian ((juce::uint32) division, 2) + Bytes ((size_t) (length - 6), 0);
}

// One event of a track: its delta time and bytes.
inline Bytes at (juce::uint32 delta, std::initializer_list<int> bytes)
{
    auto out = variableLength (delta);
    for (auto b : bytes)
        out.push_back ((juce::uint8) b);
    return out;
}

inline Bytes tempo (juce::uint32 delta, juce::uint32 microsecondsPerQuarter) { return at (delta, { 0xff, 0x51, 3 }) + bigEndian (microsecondsPerQuarter, 3); }
inline Bytes endOfTrack (juce::uint32 delta) { return at (delta, { 0xff, 0x2f, 0 }); }
inline Bytes track (const Bytes& events) { return chunk ("MTrk", events); }

// A note at beat 1 for one beat, in a file of 480 ticks a quarter at 120 bpm: 0.5 s to 1 s.
inline Bytes noteTrack() { return track (at (480, { 0x90, 60, 100 }) + at (480, { 0x80, 60, 0 }) + endOfTrack (0)); }

inline Bytes riff (const Bytes& midi)
{
    const auto body = text ("RMID") + text ("INFO") + littleEndian32 (3) + Bytes { 'a', 'b', 'c', 0 } + text ("data")
        + littleEndian32 ((juce::uint32) midi.size()) + midi;
    return text ("RIFF") + littleEndian32 ((juce::uint32) body.size()) + body;
}

} // namespace midibytes
