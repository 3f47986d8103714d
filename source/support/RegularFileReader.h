#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Reads the player's own files (settings, banks, tuning files) without trusting what the folder
// holds. A name in a settings or bank folder can be a named pipe, a device or a folder as easily as
// a file: opening a pipe to read waits for a writer that never comes, and a device never ends. Only
// a regular file is opened (a link to one is followed, as every other reader here follows links),
// the open never waits, and no more than the caller's bound is ever read.
namespace RegularFileReader
{
struct Result
{
    enum class Outcome
    {
        read, // `bytes` holds the whole file (or its start, for readStart)
        missing, // nothing by that name
        notRegular, // a pipe, a device, a socket or a folder: left alone, never opened to read
        tooLarge, // larger than the bound: nothing read, so nothing half-read is used
        unreadable // there, but opening or reading it failed
    };

    Outcome outcome = Outcome::missing;
    juce::MemoryBlock bytes;

    bool wasRead() const noexcept { return outcome == Outcome::read; }
};

// The whole file, when it is a regular file of at most `maximumBytes`.
Result read (const juce::File& file, size_t maximumBytes);

// At most the first `maximumBytes` of a regular file of any size.
Result readStart (const juce::File& file, size_t maximumBytes);
} // namespace RegularFileReader
