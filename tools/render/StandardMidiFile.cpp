/*
 * Turns the bytes of a Standard MIDI File, bare or wrapped in RIFF, into a song whose events are
 * timed in seconds. `readSong` checks the header and passes each track chunk to `readTrack`, which
 * adds events and tempo changes, still in ticks, to one shared `Tracks`. Only when all tracks are
 * in can `Clock` be built, because a tempo change in one track affects the others. The events are
 * then sorted and converted in time order. Malformed input throws `Failure` at whatever depth it
 * is found, and `read` turns that into a message.
 */
#include "StandardMidiFile.h"

#include <algorithm>
#include <vector>

namespace StandardMidiFile
{
namespace
{
struct Failure
{
    juce::String message;
};

// The bytes of one chunk, read front to back; running past the end is a failure naming `what`.
class ByteReader
{
public:
    ByteReader (const juce::uint8* dataToUse, size_t sizeToUse, juce::String whatToUse)
        : data (dataToUse), size (sizeToUse), what (std::move (whatToUse)) {}

    bool atEnd() const noexcept { return position >= size; }
    size_t remaining() const noexcept { return size - position; }
    size_t offset() const noexcept { return position; }

    juce::uint8 byte()
    {
        need (1);
        return data[position++];
    }

    // Returns a pointer into the file's own bytes, not a copy, so it is valid only as long as the
    // caller's data.
    const juce::uint8* bytes (size_t count)
    {
        need (count);
        const auto* start = data + position;
        position += count;
        return start;
    }

    // A variable-length quantity: seven bits a byte, at most four bytes, as the format allows.
    juce::uint32 variableLength()
    {
        // The high bit marks that another byte follows. For example, 0x81 0x48 gives (1 << 7) |
        // 0x48 = 200. Four bytes hold 28 bits, so the shift cannot overflow.
        juce::uint32 value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const auto b = byte();
            value = (value << 7) | (b & 0x7fu);
            if ((b & 0x80) == 0)
                return value;
        }
        throw Failure { what + ": a length or delta time longer than four bytes (at byte " + juce::String ((juce::int64) position) + ")" };
    }

private:
    void need (size_t count)
    {
        // `position` never passes `size`, so the subtraction cannot wrap, while `position + count`
        // could with a huge count.
        if (count > size - position)
            throw Failure { what + " is truncated (it ends inside an event)" };
    }

    const juce::uint8* data;
    size_t size;
    size_t position = 0;
    juce::String what;
};

juce::uint32 bigEndian32 (const juce::uint8* p) { return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]; }
juce::uint32 littleEndian32 (const juce::uint8* p) { return ((juce::uint32) p[3] << 24) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[1] << 8) | p[0]; }
int bigEndian16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }

bool hasTag (const juce::uint8* p, const char* tag) { return std::memcmp (p, tag, 4) == 0; }

struct TimedEvent
{
    juce::uint64 tick;
    juce::uint16 track;
    juce::uint8 bytes[3];
    juce::uint8 size;

    // Files often write a note's start before the previous note's end at the same tick; played in
    // that order, the end would cut off the new note. Within a track, ends go first.
    int rank() const noexcept
    {
        // The low four bits are the channel and are masked off. A note-on with velocity 0 counts
        // as a note end. Controllers and program changes rank with note starts, so the stable sort
        // leaves those in file order.
        const auto type = bytes[0] & 0xf0;
        return (type == 0x80 || (type == 0x90 && bytes[2] == 0)) ? 0 : 1;
    }
};

struct TempoChange
{
    juce::uint64 tick;
    juce::uint32 microsecondsPerQuarter;
};

struct Tracks
{
    std::vector<TimedEvent> events;
    std::vector<TempoChange> tempos;
    // The latest tick reached by a track, which may lie after the last event when End of Track has
    // a delta time of its own.
    juce::uint64 endTick = 0;
};

void readTrack (const juce::uint8* data, size_t size, int trackNumber, Tracks& tracks)
{
    const auto what = "track " + juce::String (trackNumber);
    ByteReader in (data, size, what);
    juce::uint64 tick = 0;
    juce::uint8 runningStatus = 0;

    // The limit covers events and tempo changes of all tracks together, since `tracks` is shared.
    // It is checked before each addition, so the total never exceeds `maximumEvents`.
    const auto countOne = [&] {
        if (tracks.events.size() + tracks.tempos.size() >= (size_t) maximumEvents)
            throw Failure { "more than " + juce::String (maximumEvents) + " events (notes, controllers and tempo changes)" };
    };

    // A track that stops without its End of Track ends at its last event.
    while (! in.atEnd())
    {
        tick += in.variableLength();
        // Offsets in the messages count from the start of this track's data, not from the start of
        // the file.
        const auto eventStart = in.offset();
        auto status = in.byte();

        if (status == 0xff)
        {
            const auto type = in.byte();
            const auto length = in.variableLength();
            const auto* body = in.bytes (length);

            // The delta time before End of Track is already in `tick`, so trailing silence counts
            // towards the song's length. Bytes after it in the chunk are ignored.
            if (type == 0x2f)
                break;

            if (type == 0x51)
            {
                if (length != 3)
                    throw Failure { what + ": a tempo event of " + juce::String (length) + " bytes (it takes 3)" };
                const auto microseconds = ((juce::uint32) body[0] << 16) | ((juce::uint32) body[1] << 8) | body[2];
                if (microseconds == 0)
                    throw Failure { what + ": a tempo of 0 microseconds per quarter note, at which no time passes" };
                countOne();
                tracks.tempos.push_back ({ tick, microseconds });
            }
            continue;
        }

        if (status == 0xf0 || status == 0xf7)
        {
            in.bytes (in.variableLength()); // system exclusive: the synthesizer takes none
            continue;
        }

        // 0xf0, 0xf7 and 0xff were handled above, so this catches only the remaining system bytes.
        if (status >= 0xf0)
            throw Failure { what + ": the status byte 0x" + juce::String::toHexString ((int) status)
                            + " has no meaning in a MIDI file (at byte " + juce::String ((juce::int64) eventStart) + ")" };

        TimedEvent event { tick, (juce::uint16) trackNumber, { 0, 0, 0 }, 0 };
        // Running status: a data byte here means the previous channel status applies again. After
        // 90 3C 64, the bytes 3C 00 make a second 0x90 event; 3C is already its first data byte,
        // so `size` starts at 2 and only 00 is still to be read.
        if (status < 0x80)
        {
            if (runningStatus == 0)
                throw Failure { what + ": a data byte before any status byte (at byte " + juce::String ((juce::int64) eventStart) + ")" };
            event.bytes[1] = status;
            event.size = 2;
            status = runningStatus;
        }
        else
        {
            event.size = 1;
        }

        // Only channel events get this far, so meta and system exclusive events leave the running
        // status as it was.
        runningStatus = status;
        event.bytes[0] = status;
        const auto dataBytes = (status & 0xe0) == 0xc0 ? 1 : 2; // program change and channel pressure take one
        while (event.size < 1 + dataBytes)
        {
            const auto value = in.byte();
            if (value >= 0x80)
                throw Failure { what + ": an event cut short by a status byte (at byte " + juce::String ((juce::int64) eventStart) + ")" };
            event.bytes[event.size++] = value;
        }

        countOne();
        tracks.events.push_back (event);
    }

    tracks.endTick = std::max (tracks.endTick, tick);
}

// Ticks to seconds: metrical time follows the tempo map, walked once in order; SMPTE time is
// frames per second and ticks per frame, whatever the tempo.
class Clock
{
public:
    Clock (int division, std::vector<TempoChange> temposToUse) : tempos (std::move (temposToUse))
    {
        if ((division & 0x8000) != 0)
        {
            // The high byte is the negated frame rate, the low byte the ticks per frame. A
            // division of 0xE728 gives 25 frames of 40 ticks, so one tick is 1 ms.
            const auto framesPerSecond = -(int) (juce::int8) (division >> 8);
            const auto ticksPerFrame = division & 0xff;
            if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
                throw Failure { "the header's SMPTE division names " + juce::String (framesPerSecond) + " frames per second (24, 25, 29 or 30)" };
            if (ticksPerFrame == 0)
                throw Failure { "the header's SMPTE division has 0 ticks per frame, so its times cannot be read" };
            secondsPerSmpteTick = 1.0 / ((framesPerSecond == 29 ? 29.97 : framesPerSecond) * ticksPerFrame);
        }
        else
        {
            if (division == 0)
                throw Failure { "the header's division is 0 ticks per quarter note, so its times cannot be read" };
            ticksPerQuarter = division;
        }

        // Stable, so of several tempo changes at one tick the last one read takes effect: the
        // earlier ones span no ticks and add no time.
        std::stable_sort (tempos.begin(), tempos.end(), [] (const auto& a, const auto& b) { return a.tick < b.tick; });
    }

    // Takes the earliest tempo change even if it comes after tick 0; 500000 microseconds per
    // quarter gives 120 bpm.
    double firstTempo() const { return tempos.empty() ? 120.0 : 60.0e6 / tempos.front().microsecondsPerQuarter; }

    // `tick` may never go back from one call to the next.
    double secondsAt (juce::uint64 tick)
    {
        // A value above zero marks SMPTE time. `ticksPerQuarter` is then still 0, so the tempo
        // arithmetic below must not be reached.
        if (secondsPerSmpteTick > 0.0)
            return (double) tick * secondsPerSmpteTick;

        // Each change passed closes a stretch at the old tempo and adds its length. With 480 ticks
        // per quarter and a change to 250000 at tick 960, tick 1440 is 1.0 s + 0.25 s = 1.25 s.
        // `next` is not rewound, hence the rule that ticks may not go back.
        while (next < tempos.size() && tempos[next].tick <= tick)
        {
            secondsAtChange += secondsBetween (tickAtChange, tempos[next].tick);
            tickAtChange = tempos[next].tick;
            microsecondsPerQuarter = tempos[next].microsecondsPerQuarter;
            ++next;
        }
        return secondsAtChange + secondsBetween (tickAtChange, tick);
    }

private:
    double secondsBetween (juce::uint64 from, juce::uint64 to) const
    {
        // The ticks are unsigned, so `to` must not be less than `from` or the difference would
        // wrap to a huge number.
        return (double) (to - from) * microsecondsPerQuarter / (1.0e6 * ticksPerQuarter);
    }

    std::vector<TempoChange> tempos;
    double secondsPerSmpteTick = 0.0;
    int ticksPerQuarter = 0;
    size_t next = 0;
    juce::uint64 tickAtChange = 0;
    double secondsAtChange = 0.0;
    double microsecondsPerQuarter = 500000.0; // 120 bpm until the file says otherwise
};

// A RIFF "RMID" file holds the Standard MIDI File as its "data" chunk.
std::pair<const juce::uint8*, size_t> unwrapRiff (const juce::uint8* data, size_t size)
{
    if (size < 12 || ! hasTag (data, "RIFF"))
        return { data, size };
    if (! hasTag (data + 8, "RMID"))
        throw Failure { "a RIFF file, but not a RIFF MIDI file (\"RMID\")" };

    size_t position = 12;
    while (size - position >= 8)
    {
        const auto length = (size_t) littleEndian32 (data + position + 4);
        const auto* body = data + position + 8;
        const auto left = size - position - 8;
        if (hasTag (data + position, "data"))
        {
            if (length > left)
                throw Failure { "a RIFF MIDI file whose data chunk is truncated" };
            return { body, length };
        }
        // Beyond this test `length` is less than `left`, so even with the padding byte `position`
        // stays within `size` and the loop's subtraction cannot wrap.
        if (length >= left)
            break;
        position += 8 + length + (length & 1); // RIFF chunks are padded to an even length
    }
    throw Failure { "a RIFF MIDI file without its data chunk" };
}

Song readSong (const juce::uint8* fileData, size_t fileSize)
{
    const auto [data, size] = unwrapRiff (fileData, fileSize);

    if (size < 8 || ! hasTag (data, "MThd"))
        throw Failure { "not a Standard MIDI File (it does not start with an MThd header)" };
    const auto headerLength = (size_t) bigEndian32 (data + 4);
    if (headerLength < 6)
        throw Failure { "the MThd header is " + juce::String ((juce::int64) headerLength) + " bytes long, not 6" };
    // With at least 6 header bytes known to be present, the three 16-bit fields below can be read
    // without further checks. A longer header is accepted and its extra bytes are skipped.
    if (headerLength > size - 8)
        throw Failure { "the file ends inside its MThd header" };

    const auto format = bigEndian16 (data + 8);
    const auto numTracks = bigEndian16 (data + 10);
    const auto division = bigEndian16 (data + 12);
    if (format == 2)
        throw Failure { "MIDI file type 2 (independent patterns) is not supported (only 0 and 1)" };
    if (format > 2)
        throw Failure { "MIDI file type " + juce::String (format) + " is unknown (only 0 and 1 are supported)" };
    if (numTracks == 0)
        throw Failure { "the header lists no tracks" };

    Tracks tracks;
    auto found = 0;
    size_t position = 8 + headerLength;

    // Chunks of other types may stand anywhere and are skipped, as the format asks of a reader.
    while (found < numTracks && size - position >= 8)
    {
        const auto* chunk = data + position;
        const auto length = (size_t) bigEndian32 (chunk + 4);
        const auto left = size - position - 8;
        const auto isTrack = hasTag (chunk, "MTrk");

        // A cut-off track is an error of its own. Another chunk that runs past the end just stops
        // the search, and the track count below then reports what is missing.
        if (length > left)
        {
            if (isTrack)
                throw Failure { "track " + juce::String (found + 1) + " is truncated (its chunk claims "
                                + juce::String ((juce::int64) length) + " bytes, the file holds " + juce::String ((juce::int64) left) + ")" };
            break;
        }

        if (isTrack)
            readTrack (chunk + 8, length, ++found, tracks);
        position += 8 + length;
    }

    if (found < numTracks)
        throw Failure { "the header lists " + juce::String (numTracks) + " tracks but the file holds "
                        + juce::String (found) + " (it may be cut short)" };

    Clock clock (division, std::move (tracks.tempos));

    // Tracks play together: their events are merged by time, track by track at the same tick.
    std::stable_sort (tracks.events.begin(), tracks.events.end(), [] (const auto& a, const auto& b) {
        // The sort key is tick, then track, then rank, so note ends move ahead only within their
        // own track. Events equal in all three keep their file order.
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.track != b.track)
            return a.track < b.track;
        return a.rank() < b.rank();
    });

    Song song;
    song.tempo = clock.firstTempo();
    for (const auto& event : tracks.events)
        song.events.addEvent (juce::MidiMessage (event.bytes, event.size, clock.secondsAt (event.tick)));

    // This must come after the loop: `endTick` is at least as late as the last event, so the clock
    // still moves only forwards.
    song.endSeconds = clock.secondsAt (tracks.endTick);
    return song;
}
} // namespace

Reading read (const void* data, size_t size)
{
    // The result holds either a song or a message. Only `Failure` is caught; other exceptions,
    // such as running out of memory, pass through to the caller.
    try
    {
        return { readSong (static_cast<const juce::uint8*> (data), size), {} };
    }
    catch (const Failure& failure)
    {
        return { std::nullopt, failure.message };
    }
}
} // namespace StandardMidiFile
