/*
 * Reads the environment variable on every call and treats an empty value like an unset one.
 */
#include "core/UserConfigFolder.h"

juce::File userConfigFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable ("QUORLSYNTH_CONFIG_DIR", {});
    return overridden.isNotEmpty()
        ? juce::File (overridden)
        : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("QuorlSynth");
}
