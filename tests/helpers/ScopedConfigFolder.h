#pragma once

#include "helpers/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

// An empty settings folder of its own (QUORLSYNTH_CONFIG_DIR) for as long as this lives, so that
// defaults one test saves (MIDI mappings, the UI size) reach neither the player's own folder nor
// other tests; the folder set before comes back afterwards.
struct ScopedConfigFolder
{
    static constexpr const char* variable = "QUORLSYNTH_CONFIG_DIR";

    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthConfig");
    juce::String previous = juce::SystemStats::getEnvironmentVariable (variable, {});

    ScopedConfigFolder()
    {
        folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedConfigFolder()
    {
        if (previous.isEmpty())
            unsetenv (variable);
        else
            setenv (variable, previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    ScopedConfigFolder (const ScopedConfigFolder&) = delete;
    ScopedConfigFolder& operator= (const ScopedConfigFolder&) = delete;
};
