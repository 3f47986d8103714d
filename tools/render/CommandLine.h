#pragma once

#include "ParameterSettings.h"

#include <juce_core/juce_core.h>

#include <optional>

// The longest render, asked with --seconds or by a MIDI file's own length.
constexpr double maximumRenderSeconds = 3600.0;

// What the user asked quorlsynth-render to do.
struct RenderOptions
{
    juce::File output;
    juce::File plugin;
    int program = 0;
    juce::File midiFile;
    juce::File scaleFile; // --scl: a Scala scale to play in
    juce::File mapFile; // --kbm: its keyboard map
    std::vector<ParameterSetting> settings; // --set, in the order given
    std::optional<double> seconds;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tail = 2.0;
    bool showHelp = false;
};

// Parses the arguments; on a mistake returns nothing and sets `error` to a one-line message.
std::optional<RenderOptions> parseCommandLine (const juce::StringArray& arguments, juce::String& error);

juce::String usageText();

// The bundle used without --plugin: the installed one, else the one this build produced.
juce::File defaultPluginBundle();
