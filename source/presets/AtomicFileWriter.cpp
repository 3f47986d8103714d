#include "presets/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFileWriter
{
namespace
{
// Hidden and without the target's extension, so a left-over never shows up in a scan for
// "*.json".
juce::File siblingTemporaryFile (const juce::File& target)
{
    const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return target.getSiblingFile ("." + target.getFileName() + "." + suffix + ".tmp");
}

juce::String systemError() { return juce::String (std::strerror (errno)); }

juce::Result writeAndSync (const juce::File& file, const void* data, size_t numBytes, mode_t mode)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return juce::Result::fail (systemError());

    auto ok = true;
    for (auto* p = static_cast<const char*> (data); ok && numBytes > 0;)
    {
        const auto written = ::write (fd, p, numBytes);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
        {
            p += written;
            numBytes -= (size_t) written;
        }
    }

    // Set on the descriptor: the umask would otherwise decide what others may do with the bank.
    ok = ok && ::fchmod (fd, mode) == 0 && ::fsync (fd) == 0;
    const auto error = ok ? juce::String() : systemError();
    ok = ::close (fd) == 0 && ok;

    return ok ? juce::Result::ok() : juce::Result::fail (error.isNotEmpty() ? error : systemError());
}

// The rename is only durable once the folder holding the new name is on disk too.
void syncFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        (void) ::fsync (fd);
        ::close (fd);
    }
}
} // namespace

juce::File resolveLinks (const juce::File& target)
{
    // A chain of links is followed link by link, so that a link to a file not made yet still
    // names where that file goes; a loop ends after a few steps at the last link.
    auto file = target;
    for (int step = 0; step < 40 && file.isSymbolicLink(); ++step)
    {
        const auto next = file.getNativeLinkedTarget();
        if (next.isEmpty())
            break;
        file = juce::File::isAbsolutePath (next) ? juce::File (next) : file.getParentDirectory().getChildFile (next);
    }
    return file;
}

juce::Result replace (const juce::File& linkOrTarget, const void* data, size_t numBytes)
{
    const auto target = resolveLinks (linkOrTarget);
    if (target == juce::File() || target.isDirectory())
        return juce::Result::fail ("it is not a file");

    mode_t mode = 0644;
    struct stat info
    {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
    {
        // A file marked read-only stays as it is, even for a user (root) whom the system would let
        // write it: renaming over it would silently throw away what its owner meant to keep.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (target.getFullPathName().toRawUTF8(), W_OK) != 0)
            return juce::Result::fail ("the file is read-only");
        mode = info.st_mode & 07777;
    }

    if (const auto made = target.getParentDirectory().createDirectory(); made.failed())
        return made;

    const auto temporary = siblingTemporaryFile (target);
    auto result = writeAndSync (temporary, data, numBytes, mode);

    if (result.wasOk() && ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        result = juce::Result::fail (systemError());

    if (result.failed())
    {
        temporary.deleteFile();
        return result;
    }

    syncFolder (target.getParentDirectory());
    return result;
}

bool replaceContent (const juce::File& target, const void* data, size_t numBytes)
{
    return replace (target, data, numBytes).wasOk();
}
} // namespace AtomicFileWriter
