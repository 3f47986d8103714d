#pragma once

#include <juce_core/juce_core.h>

// The bytes of a file in the banks' folder, read through RegularFileReader so that no entry there
// can stall or swamp the plug-in, in the terms the bank code reports to the player.
namespace BankFileBytes
{
// The largest bank file read or written: about 3 800 presets like the factory ones. A bigger file
// is no bank this plug-in made, and parsing it would hold the host for a long time.
constexpr size_t maximumBankBytes = 64 * 1024 * 1024;

struct Read
{
    enum class Status
    {
        ok,
        missing, // nothing of that name
        notRegularFile, // a folder, a FIFO, a device or a socket
        tooLarge, // more bytes than were asked for at most
        unreadable // no permission, or an error while reading
    };

    Status status = Status::missing;
    juce::MemoryBlock bytes;

    bool ok() const noexcept { return status == Status::ok; }
};

// The whole file, refused as tooLarge when it holds more than `maximumBytes`.
Read readWhole (const juce::File& file, size_t maximumBytes = maximumBankBytes);

// The file's first `numBytes` bytes (fewer when it is shorter).
Read readStart (const juce::File& file, size_t numBytes);
} // namespace BankFileBytes
