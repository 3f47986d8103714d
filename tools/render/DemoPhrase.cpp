/*
 * Builds the built-in music from notes placed in beats, each stored as a note-on and a note-off in
 * seconds, so that the renderer can treat it like a MIDI file it has read.
 */
#include "DemoPhrase.h"

namespace
{
void addNote (juce::MidiMessageSequence& sequence, int note, double startBeat, double lengthBeats, float velocity)
{
    // At 112 bpm a beat lasts about 0.536 s, so the second bar, at beat 4, starts at about 2.14 s.
    const auto secondsPerBeat = 60.0 / demoTempo;
    sequence.addEvent (juce::MidiMessage::noteOn (1, note, velocity), startBeat * secondsPerBeat);
    sequence.addEvent (juce::MidiMessage::noteOff (1, note), (startBeat + lengthBeats) * secondsPerBeat);
}
} // namespace

juce::MidiMessageSequence makeDemoPhrase()
{
    juce::MidiMessageSequence sequence;

    // A minor - F major - C major - G major, one bar each.
    const int chords[4][3] { { 57, 60, 64 }, { 53, 57, 60 }, { 55, 60, 64 }, { 55, 59, 62 } };
    const int roots[4] { 45, 41, 48, 43 };

    for (int bar = 0; bar < 4; ++bar)
    {
        const auto start = bar * 4.0;
        for (const auto note : chords[bar])
            addNote (sequence, note, start, 3.75, 0.55f);

        addNote (sequence, roots[bar], start, 1.5, 0.9f);
        addNote (sequence, roots[bar], start + 1.5, 0.5, 0.7f);
        addNote (sequence, roots[bar] + 12, start + 2.0, 1.0, 0.8f);
        addNote (sequence, roots[bar], start + 3.0, 1.0, 0.7f);
    }

    const int melody[] { 76, 74, 72, 69, 72, 74, 76, 79, 76, 74, 72, 71 };
    // Twelve notes spread over 15 beats start 1.25 beats apart: the last begins at beat 14.25 and
    // ends at 15.25, inside the fourth bar.
    for (int i = 0; i < 12; ++i)
        addNote (sequence, melody[i], 0.5 + i * (15.0 / 12.0), 1.0, 0.75f);

    sequence.updateMatchedPairs();
    sequence.sort();
    return sequence;
}
