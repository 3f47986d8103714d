/*
 * Decides which file a render may write for `--out`. `resolve` follows the requested name through
 * its symbolic links, then checks what it reaches: the folder, whether the file is one of the
 * inputs, its kind and its first bytes. It only inspects and changes nothing on disk. A refusal
 * comes back as an `error` beside an empty `file`.
 */
#include "OutputTarget.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// As many as the kernel itself follows before it gives up (ELOOP).
constexpr int maximumLinks = 40;

bool statOf (const juce::File& file, struct stat& info, bool followLink)
{
    const auto path = file.getFullPathName().toRawUTF8();
    return (followLink ? ::stat (path, &info) : ::lstat (path, &info)) == 0;
}

juce::String kindOf (mode_t mode)
{
    if (S_ISDIR (mode)) return "a folder";
    if (S_ISCHR (mode)) return "a character device";
    if (S_ISBLK (mode)) return "a block device";
    if (S_ISFIFO (mode)) return "a FIFO";
    if (S_ISSOCK (mode)) return "a socket";
    return "not a regular file";
}

bool startsLikeWav (const juce::File& file)
{
    juce::FileInputStream in (file);
    char header[12] = {};
    if (! in.openedOk() || in.read (header, sizeof (header)) != (int) sizeof (header))
        return false;
    const auto riff = std::memcmp (header, "RIFF", 4) == 0 || std::memcmp (header, "RF64", 4) == 0 || std::memcmp (header, "RIFX", 4) == 0;
    return riff && std::memcmp (header + 8, "WAVE", 4) == 0;
}

OutputTarget failure (const juce::String& message) { return { {}, message }; }
} // namespace

OutputTarget OutputTarget::resolve (const juce::File& requested, const std::vector<std::pair<juce::String, juce::File>>& inputs)
{
    // The name the user gave, and the file it reaches once its links are followed.
    auto target = requested;
    // Links are followed one at a time with lstat, so a link to a name that does not exist yet
    // still ends at that name, ready to be created. Forty links pass; a forty-first is refused.
    for (int links = 0;; ++links)
    {
        struct stat info
        {};
        if (! statOf (target, info, false) || ! S_ISLNK (info.st_mode))
            break;
        if (links == maximumLinks)
            return failure ("--out " + requested.getFullPathName() + " goes through more than " + juce::String (maximumLinks) + " symbolic links");

        char text[4096];
        const auto length = ::readlink (target.getFullPathName().toRawUTF8(), text, sizeof (text));
        // readlink adds no terminating zero and cuts a long text silently, so a completely filled
        // buffer counts as unreadable.
        if (length <= 0 || (size_t) length >= sizeof (text))
            return failure ("--out " + requested.getFullPathName() + " is a symbolic link that cannot be read");
        // A relative link text starts from the link's own folder: "../b/x.wav" in /a gives
        // /b/x.wav. An absolute one is taken as it stands.
        target = target.getParentDirectory().getChildFile (juce::String::fromUTF8 (text, (int) length));
    }

    const auto name = target == requested ? requested.getFullPathName()
                                          : requested.getFullPathName() + " (a link to " + target.getFullPathName() + ")";

    if (! target.getParentDirectory().isDirectory())
        return failure ("output folder does not exist: " + target.getParentDirectory().getFullPathName());

    struct stat existing
    {};
    if (! statOf (target, existing, false))
        return { target, {} };

    for (const auto& [option, input] : inputs)
    {
        struct stat read
        {};
        // Device and inode identify the file itself, so an input reached by another path or a hard
        // link is still recognised.
        if (input != juce::File() && statOf (input, read, true) && read.st_dev == existing.st_dev && read.st_ino == existing.st_ino)
            return failure ("--out " + name + " is the " + option + " input, which a render must not overwrite");
    }

    if (S_ISDIR (existing.st_mode))
        return failure ("output is a folder, not a file: " + name);
    if (! S_ISREG (existing.st_mode))
        return failure ("--out " + name + " is " + kindOf (existing.st_mode) + ", not a WAV file; it is left alone");
    // An empty file has no content to lose, so it needs no WAV header.
    if (existing.st_size > 0 && ! startsLikeWav (target))
        return failure ("--out " + name + " exists and is not a WAV file; it is left alone (choose another name)");

    return { target, {} };
}
