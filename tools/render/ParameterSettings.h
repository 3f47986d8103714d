#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// One --set NAME=VALUE: a parameter named as the host lists it, and a value as its text field takes it.
struct ParameterSetting
{
    juce::String name;
    juce::String value;
};

namespace ParameterSettings
{
// A VST3 host hands texts to the plug-in in 128 UTF-16 units; anything longer would be cut unseen.
constexpr int maximumTextLength = 128;

// Reads "NAME=VALUE"; on a mistake returns nothing and sets `error` to a one-line message.
std::optional<ParameterSetting> parse (const juce::String& argument, juce::String& error);

// Finds every setting's parameter and the value its text names, then sets them in order, as a
// host does (a gesture around each change). On a mistake nothing is set and the one-line message
// is returned.
juce::String apply (juce::AudioProcessor& plugin, const std::vector<ParameterSetting>& settings);
} // namespace ParameterSettings
