// Labels: none
#include "helpers/MidiFileBytes.h"
#include "render/StandardMidiFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace
{
using namespace midibytes;

// Builds MIDI files byte by byte in memory, passes them to StandardMidiFile::read and checks what
// comes back: either a song with its events timed in seconds and an end time, or no song and an
// error text. Good and damaged files sit in tables whose rows go through readBytes one at a time,
// and noteOnTimes reduces a song to the starts of its notes for comparison. Two more tests check
// the order of events that share a tick and how long a dense tempo map takes to read.
StandardMidiFile::Reading readBytes (const Bytes& bytes) { return StandardMidiFile::read (bytes.data(), bytes.size()); }

// Collects note starts in the order the song holds them. JUCE's isNoteOn() is false for a note-on
// with velocity 0, so the running-status row, which ends a note that way, yields two times and not
// three.
std::vector<double> noteOnTimes (const StandardMidiFile::Song& song)
{
    std::vector<double> times;
    for (const auto* event : song.events)
        if (event->message.isNoteOn())
            times.push_back (event->message.getTimeStamp());
    return times;
}
} // namespace

// clang-format off
TEST (RenderMidiFile, PlaysWhatTheFileHoldsAtItsTimes)
{
    struct Case
    {
        const char* name;
        Bytes file;
        std::vector<double> noteOns;
        // The end of the whole song in seconds, which can lie well after the last note: it counts
        // silence up to the End of Track, and the longest track decides.
        double endSeconds;
    };
    // Times follow from ticks, division and tempo. In the tempo map row, four beats at 0.5 s and
    // two at 1 s put the note at 4.0 s, and one more beat ends the song at 5.0 s. In the SMPTE
    // row, 0xe7 is -25 as a signed byte and 0x28 is 40, so 1000 ticks make one second. Without an
    // End of Track the last event sets the end: 480 + 960 ticks are 1.5 s.
    const Case cases[] = {
        { "type 0", header (0, 1, 480) + noteTrack(), { 0.5 }, 1.0 },
        { "an unknown chunk before the track", header (0, 1, 480) + chunk ("Junk", text ("anything at all")) + noteTrack(), { 0.5 }, 1.0 },
        { "an unknown chunk after the track", header (0, 1, 480) + noteTrack() + chunk ("XFIH", Bytes (40, 7)), { 0.5 }, 1.0 },
        { "a longer header", header (1, 1, 480, 10) + noteTrack(), { 0.5 }, 1.0 },
        { "a RIFF MIDI file", riff (header (0, 1, 480) + noteTrack()), { 0.5 }, 1.0 },
        { "silence to the End of Track", header (0, 1, 480) + track (at (0, { 0x90, 60, 100 }) + at (480, { 0x80, 60, 0 }) + endOfTrack (480 * 19)), { 0.0 }, 10.0 },
        { "the longest track's end",
          header (1, 2, 480) + noteTrack() + track (endOfTrack (480 * 7)), { 0.5 }, 3.5 },
        { "a tempo map in its own track",
          header (1, 2, 480) + track (tempo (0, 500000) + tempo (4 * 480, 1000000) + endOfTrack (0))
              + track (at (6 * 480, { 0x90, 57, 90 }) + at (480, { 0x80, 57, 0 }) + endOfTrack (0)), { 4.0 }, 5.0 },
        { "running status", header (0, 1, 96) + track (at (96, { 0x90, 60, 100 }) + at (96, { 62, 100 }) + at (96, { 60, 0 }) + endOfTrack (0)), { 0.5, 1.0 }, 1.5 },
        { "SMPTE time, 25 frames of 40 ticks", header (0, 1, 0xe728) + track (at (1000, { 0x90, 60, 100 }) + at (1000, { 0x80, 60, 0 }) + endOfTrack (0)), { 1.0 }, 2.0 },
        { "system exclusive and text events are passed over",
          header (0, 1, 480) + track (at (0, { 0xf0, 3, 0x7e, 0x7f, 0xf7 }) + at (0, { 0xff, 0x01, 2, 'h', 'i' }) + at (480, { 0x90, 60, 100 }) + endOfTrack (480)), { 0.5 }, 1.0 },
        { "no End of Track", header (0, 1, 480) + track (at (480, { 0x90, 60, 100 }) + at (960, { 0x80, 60, 0 })), { 0.5 }, 1.5 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto reading = readBytes (c.file);
        EXPECT_TRUE (reading.song.has_value()) << reading.error;
        // The song may only be dereferenced when there is one; moving on instead of asserting lets
        // the remaining rows still run.
        if (! reading.song.has_value())
            continue;
        const auto times = noteOnTimes (*reading.song);
        EXPECT_EQ (times.size(), c.noteOns.size());
        // The loop below indexes both lists by the same counter, so unequal lengths must stop
        // here.
        if (times.size() != c.noteOns.size())
            continue;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR (times[i], c.noteOns[i], 1.0e-9) << "note " << i;
        EXPECT_NEAR (reading.song->endSeconds, c.endSeconds, 1.0e-9);
    }
}

// A file that writes the next note's start before the last note's end, at the same tick, means
// the notes to follow each other: the end goes first, or it would cut the new note off.
TEST (RenderMidiFile, ANoteEndingWhereTheNextStartsEndsFirst)
{
    // The two ends are written differently on purpose: the first note stops with a 0x80 event, the
    // second with a velocity 0 note-on. Both must come out as note-offs.
    const auto file = header (0, 1, 480)
        + track (at (0, { 0x90, 60, 100 }) + at (480, { 0x90, 60, 90 }) + at (0, { 0x80, 60, 0 }) + at (480, { 0x90, 60, 0 }) + endOfTrack (0));
    const auto reading = readBytes (file);
    ASSERT_TRUE (reading.song.has_value()) << reading.error;

    juce::StringArray order;
    // Whatever is not a note-on is labelled "off", so an extra event in the song, such as an End
    // of Track, would lengthen the string and fail the comparison.
    for (const auto* event : reading.song->events)
        order.add (juce::String (event->message.getTimeStamp(), 1) + (event->message.isNoteOn() ? " on" : " off"));
    EXPECT_EQ (order.joinIntoString (", "), "0.0 on, 0.5 off, 0.5 on, 1.0 off");
}

TEST (RenderMidiFile, DamagedFilesAreRefusedNamingWhy)
{
    // One note-on plus maximumEvents more gives one event over the limit. The added events use
    // running status, so each takes three bytes: a delta of 0, the key, and a velocity that
    // alternates between 0 and 100.
    const auto tooMany = [&] {
        auto events = at (0, { 0x90, 60, 100 });
        for (int i = 0; i < StandardMidiFile::maximumEvents; ++i)
            append (events, { 0, 60, (juce::uint8) (i & 1 ? 100 : 0) });
        return header (0, 1, 480) + track (events + endOfTrack (0));
    };

    // Kept in a variable because the row that cuts it short needs two iterators into the same
    // vector. The header is 14 bytes, so keeping 11 leaves three of the six bytes of its body.
    const auto wholeHeader = header (0, 1, 480);

    struct Case
    {
        const char* name;
        Bytes file;
        // A part of the error text, enough to show that the file was refused for this reason and
        // not for another.
        const char* says;
    };
    // Each row breaks one thing. The empty row passes a size of 0 with a pointer that may be null.
    // The truncated rows declare more bytes than follow, such as 400 with 20 present. 0xe928 has a
    // first byte of -23, a frame rate that is refused, while 0xe700 has a valid rate of 25 but no
    // ticks in a frame.
    const Case cases[] = {
        { "empty", {}, "not a Standard MIDI File" },
        { "text", text ("this is not a MIDI file"), "not a Standard MIDI File" },
        { "a track before any header", noteTrack() + header (0, 1, 480), "not a Standard MIDI File" },
        { "a header cut short", Bytes (wholeHeader.begin(), wholeHeader.begin() + 11), "ends inside its MThd header" },
        { "a header of 4 bytes", text ("MThd") + bigEndian (4, 4) + Bytes { 0, 0, 0, 1 } + noteTrack(), "MThd header is 4 bytes" },
        { "type 2", header (2, 1, 480) + noteTrack(), "type 2" },
        { "type 7", header (7, 1, 480) + noteTrack(), "type 7" },
        { "no tracks", header (0, 0, 480), "no tracks" },
        { "division 0", header (0, 1, 0) + noteTrack(), "division is 0" },
        { "SMPTE with no ticks a frame", header (0, 1, 0xe700) + noteTrack(), "0 ticks per frame" },
        { "SMPTE at 23 frames", header (0, 1, 0xe928) + noteTrack(), "23 frames per second" },
        { "tempo 0", header (0, 1, 480) + track (tempo (0, 0) + at (0, { 0x90, 60, 100 }) + endOfTrack (480)), "tempo of 0" },
        { "a tempo of 2 bytes", header (0, 1, 480) + track (at (0, { 0xff, 0x51, 2, 7, 0xa1 }) + endOfTrack (0)), "tempo event of 2 bytes" },
        { "a track longer than the file", header (0, 1, 480) + text ("MTrk") + bigEndian (400, 4) + Bytes (20, 0), "track 1 is truncated" },
        { "a track ending inside an event", header (0, 1, 480) + track (at (0, { 0x90, 60 })), "track 1 is truncated" },
        { "a second track cut off", header (1, 2, 480) + noteTrack() + text ("MTrk") + bigEndian (12, 4) + Bytes (3, 0), "track 2 is truncated" },
        { "fewer tracks than the header lists", header (1, 3, 480) + noteTrack() + noteTrack(), "lists 3 tracks but the file holds 2" },
        { "data before any status", header (0, 1, 480) + track (at (0, { 60, 100 }) + endOfTrack (0)), "before any status byte" },
        { "a delta time of five bytes", header (0, 1, 480) + track (Bytes { 0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100 }), "longer than four bytes" },
        { "an event cut short by a status", header (0, 1, 480) + track (at (0, { 0x90, 60, 0x80, 60, 0 }) + endOfTrack (0)), "cut short" },
        { "a real-time status byte", header (0, 1, 480) + track (at (0, { 0xf8 }) + endOfTrack (0)), "0xf8 has no meaning" },
        { "a RIFF file of another kind", text ("RIFF") + littleEndian32 (4) + text ("WAVE"), "not a RIFF MIDI file" },
        { "a RIFF MIDI file without data", text ("RIFF") + littleEndian32 (12) + text ("RMID") + text ("INFO") + littleEndian32 (0), "without its data chunk" },
        { "more events than a song needs", tooMany(), "more than 2000000 events" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto reading = readBytes (c.file);
        EXPECT_FALSE (reading.song.has_value());
        EXPECT_TRUE (reading.error.contains (c.says)) << reading.error;
        // The message must stay on one line whatever bytes the file held.
        EXPECT_FALSE (reading.error.containsAnyOf ("\r\n")) << reading.error;
    }
}

// A tempo change at every tick among as many notes: the events must be timed in one pass, not
// by walking the tempo map again for each (that took most of a minute for this file).
TEST (RenderMidiFile, ADenseTempoMapIsReadInOnePass)
{
    constexpr int count = 100000;
    Bytes tempos, notes;
    // A tempo event takes seven bytes here: one of delta, three of type and length, three of
    // tempo. A note-on and its note-off take four each, hence eight per step below.
    tempos.reserve (count * 7);
    notes.reserve (count * 8);
    double expectedSeconds = 0.0, secondsPerTick = 0.5 / 960;
    std::vector<double> expected;
    for (int i = 0; i < count; ++i)
    {
        const auto microseconds = (juce::uint32) (400000 + (i % 1000) * 100);
        append (tempos, tempo (i == 0 ? 0 : 1, microseconds));
        append (notes, at (i == 0 ? 0 : 1, { 0x90, 48 + i % 24, 90 }) + at (0, { 0x80, 48 + i % 24, 0 }));
        // The tick just passed lasted as long as the previous tempo says, so the time moves on
        // before secondsPerTick takes the new value. Note 1 is therefore at 400000 / 960000000 s,
        // about 0.417 ms, and note 2 comes 400100 / 960000000 s later.
        if (i > 0)
            expectedSeconds += secondsPerTick;
        secondsPerTick = microseconds / (1.0e6 * 960);
        expected.push_back (expectedSeconds);
    }
    const auto file = header (1, 2, 960) + track (tempos + endOfTrack (0)) + track (notes + endOfTrack (0));

    // The clock starts after the file is built, so only the reading is measured.
    const auto started = std::chrono::steady_clock::now();
    const auto reading = readBytes (file);
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE (reading.song.has_value()) << reading.error;

    const auto times = noteOnTimes (*reading.song);
    ASSERT_EQ (times.size(), expected.size());
    // 997 has no factor in common with the 1000-step tempo cycle, so the samples fall at different
    // points of it. The last note is not on this stride and is checked separately; it carries the
    // sum of all the steps before it.
    for (size_t i = 0; i < times.size(); i += 997)
        EXPECT_NEAR (times[i], expected[i], 1.0e-6) << "note " << i;
    EXPECT_NEAR (times.back(), expected.back(), 1.0e-6);
    // Well under a second here; ten allow for a loaded machine and the sanitizers.
    EXPECT_LT (seconds, 10.0);
}
