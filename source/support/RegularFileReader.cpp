#include "support/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Result = RegularFileReader::Result;

Result withOutcome (Result::Outcome outcome)
{
    Result result;
    result.outcome = outcome;
    return result;
}

Result readRegular (const juce::File& file, size_t maximumBytes, bool wholeFileOnly)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return withOutcome (Result::Outcome::missing);

    // Checked before opening, so that nothing but a regular file is ever opened: even a
    // non-blocking open of a device can act on it.
    struct stat before
    {};
    if (::stat (path.toRawUTF8(), &before) != 0)
        return withOutcome (errno == ENOENT || errno == ENOTDIR ? Result::Outcome::missing : Result::Outcome::unreadable);
    if (! S_ISREG (before.st_mode))
        return withOutcome (Result::Outcome::notRegular);

    // The name may be swapped for a pipe between the check and the open: the open must not wait
    // for a writer then, and what was opened is checked again.
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return withOutcome (Result::Outcome::unreadable);

    struct Closer
    {
        int fd;
        ~Closer() { ::close (fd); }
    } closer { fd };

    struct stat opened
    {};
    if (::fstat (fd, &opened) != 0)
        return withOutcome (Result::Outcome::unreadable);
    if (! S_ISREG (opened.st_mode))
        return withOutcome (Result::Outcome::notRegular);
    if (wholeFileOnly && opened.st_size > 0 && (unsigned long long) opened.st_size > maximumBytes)
        return withOutcome (Result::Outcome::tooLarge);

    // One byte past the bound tells a file that grew since it was measured.
    const auto wanted = wholeFileOnly ? maximumBytes + 1 : maximumBytes;
    Result result;
    char chunk[16384];

    while (result.bytes.getSize() < wanted)
    {
        const auto n = ::read (fd, chunk, juce::jmin (sizeof (chunk), wanted - result.bytes.getSize()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return withOutcome (Result::Outcome::unreadable);
        if (n == 0)
            break;
        result.bytes.append (chunk, (size_t) n);
    }

    if (wholeFileOnly && result.bytes.getSize() > maximumBytes)
        return withOutcome (Result::Outcome::tooLarge);

    result.outcome = Result::Outcome::read;
    return result;
}
} // namespace

namespace RegularFileReader
{
Result read (const juce::File& file, size_t maximumBytes) { return readRegular (file, maximumBytes, true); }

Result readStart (const juce::File& file, size_t maximumBytes) { return readRegular (file, maximumBytes, false); }
} // namespace RegularFileReader
