#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <optional>
#include <string>

// JUCE's LV2 hosting reads the user's ~/.lv2 as it starts, and of two bundles with the same URI
// the LV2 library keeps the first it read: an installed QuorlSynth would play instead of the
// bundle asked for. The format therefore starts with HOME naming a folder that does not exist;
// bundles are then found by their own paths only.
inline std::unique_ptr<juce::LV2PluginFormat> makeLv2FormatWithoutUserBundles()
{
    const auto* home = std::getenv ("HOME");
    const std::optional<std::string> savedHome = home != nullptr ? std::optional<std::string> (home) : std::nullopt;
    const auto nowhere = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("no-home", {}, false);
    setenv ("HOME", nowhere.getFullPathName().toRawUTF8(), 1);
    auto lv2 = std::make_unique<juce::LV2PluginFormat>();
    if (savedHome)
        setenv ("HOME", savedHome->c_str(), 1);
    else
        unsetenv ("HOME");
    return lv2;
}
