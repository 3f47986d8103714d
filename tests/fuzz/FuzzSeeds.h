#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

// The fuzzers start from real files: when QUORLSYNTH_FUZZ_SEEDS names a folder, a fuzzer writes
// its seed inputs there before fuzzing (the test passes the same folder as the corpus).
template <typename Writer>
void writeSeedsOnRequest (Writer&& writeSeeds)
{
    if (const auto* folder = std::getenv ("QUORLSYNTH_FUZZ_SEEDS"))
    {
        const juce::File seeds (juce::String::fromUTF8 (folder));
        if (seeds.createDirectory())
            writeSeeds (seeds);
    }
}

// The processor keeps its preset store in a new folder of its own, not beside the fuzzer.
inline juce::File useFreshPresetStore (const juce::String& prefix)
{
    const auto store = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile (prefix + juce::String (juce::Time::currentTimeMillis()));
    store.createDirectory();
    setenv ("QUORLSYNTH_PRESET_DIR", store.getFullPathName().toRawUTF8(), 1);
    return store;
}

// Finding a value the readers should never let through stops the fuzzer with the input saved.
inline void fuzzCheck (bool condition)
{
    if (! condition)
        __builtin_trap();
}
