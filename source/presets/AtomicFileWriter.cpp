#include "presets/AtomicFileWriter.h"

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

bool writeAndSync (const juce::File& file, const void* data, size_t numBytes)
{
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    if (numBytes > 0 && ! out.write (data, numBytes))
        return false;

    out.flush(); // also syncs the file to disk
    return out.getStatus().wasOk();
}
} // namespace

bool replaceContent (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (target.getParentDirectory().createDirectory().failed())
        return false;

    const auto temporary = siblingTemporaryFile (target);
    if (writeAndSync (temporary, data, numBytes) && temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}
} // namespace AtomicFileWriter
