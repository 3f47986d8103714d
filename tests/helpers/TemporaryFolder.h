#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

// A name in the temporary directory that nothing has yet, for a folder of the calling process
// alone. ctest runs several test programs at once, and two that start together would both find
// the same bare name free before either creates it, then share one folder: one test's bank turned
// up in the other's (99 programs, or 50, where one was saved). The process id keeps their names apart.
inline juce::File nonexistentTemporaryFolder (const juce::String& prefix)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getNonexistentChildFile (prefix + "-" + juce::String (static_cast<int> (::getpid())), "", false);
}
