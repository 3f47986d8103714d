#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's whole content so that a crash or a full disk mid-write leaves either the old
// or the new content, never a mix: the bytes go to a hidden file beside the target, which is then
// renamed over it.
//
// A target that is a symbolic link is written through it: the link stays and the file it points
// to gets the new content. The new file keeps the old one's permissions, and a file nobody may
// write to is left alone.
namespace AtomicFileWriter
{
// Creates missing parent folders. On failure the target is untouched and the result says why.
juce::Result replace (const juce::File& target, const void* data, size_t numBytes);

// The same, as true or false.
bool replaceContent (const juce::File& target, const void* data, size_t numBytes);

// The file a write to `target` lands in: `target` itself, or where its links lead.
juce::File resolveLinks (const juce::File& target);
} // namespace AtomicFileWriter
