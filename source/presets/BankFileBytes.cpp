#include "presets/BankFileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BankFileBytes
{
namespace
{
Read readAtMost (const juce::File& file, size_t numBytes, bool refuseLonger)
{
    Read result;

    // Non-blocking, so that opening a FIFO nobody writes to returns at once instead of waiting
    // for a writer; what it is is then told by fstat before a byte is read.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        result.status = errno == ENOENT || errno == ENOTDIR ? Read::Status::missing
                        : errno == ENXIO                    ? Read::Status::notRegularFile
                                                            : Read::Status::unreadable;
        return result;
    }

    struct stat info {};
    if (::fstat (fd, &info) != 0)
        result.status = Read::Status::unreadable;
    else if (! S_ISREG (info.st_mode))
        result.status = Read::Status::notRegularFile;
    else if (refuseLonger && (juce::uint64) info.st_size > (juce::uint64) numBytes)
        result.status = Read::Status::tooLarge;
    else
    {
        // One byte more than allowed tells a file that grew since fstat from one that fits.
        const auto wanted = refuseLonger ? numBytes + 1 : numBytes;
        result.bytes.setSize (juce::jmin (wanted, (size_t) info.st_size + 1));
        size_t got = 0;
        result.status = Read::Status::ok;

        while (got < wanted)
        {
            if (got == result.bytes.getSize())
                result.bytes.setSize (juce::jmin (wanted, got * 2 + 4096));

            const auto n = ::read (fd, static_cast<char*> (result.bytes.getData()) + got, result.bytes.getSize() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                result.status = Read::Status::unreadable;
                break;
            }
            if (n == 0)
                break;
            got += (size_t) n;
        }

        if (refuseLonger && got > numBytes)
            result.status = Read::Status::tooLarge;

        result.bytes.setSize (result.status == Read::Status::ok ? got : 0);
    }

    ::close (fd);
    return result;
}
} // namespace

Read readWhole (const juce::File& file, size_t maximumBytes) { return readAtMost (file, maximumBytes, true); }

Read readStart (const juce::File& file, size_t numBytes) { return readAtMost (file, numBytes, false); }
} // namespace BankFileBytes
