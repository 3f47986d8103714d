#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Where `--out` lets the renderer write. The result is renamed into place, which would swap any
// kind of file for a regular one, so only a new file or an old WAV is replaced. A symbolic link
// is written through: its target (a new file or an old WAV) is replaced and the link stays.
struct OutputTarget
{
    juce::File file; // the regular file to replace or create
    juce::String error; // one line; empty when `file` is set

    // `inputs` are the files the render reads, each with the option that named it ("--midi").
    static OutputTarget resolve (const juce::File& requested, const std::vector<std::pair<juce::String, juce::File>>& inputs);
};
