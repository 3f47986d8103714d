#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's whole content so that a crash or a full disk mid-write leaves either the old
// or the new content, never a mix: the bytes go to a hidden file beside the target, which is then
// renamed over it.
namespace AtomicFileWriter
{
// Creates missing parent folders. Returns false, leaving the target untouched, when anything fails.
bool replaceContent (const juce::File& target, const void* data, size_t numBytes);
} // namespace AtomicFileWriter
