#pragma once

#include "parameters/VoiceCount.h"
#include "voice/PitchBendRange.h"

#include <juce_core/juce_core.h>

#include <vector>

// One complete sound: a name plus every parameter value in the parameters' own units (not
// normalised), including the effect routing and the node positions of the routing editor.
// Index [0] of every two-element field is oscillator path 1.
struct QuorlSynthProgram
{
    static constexpr int numNodes = 12;
    static constexpr int numEffectValues = 65;
    static constexpr int numUnisonValues = 3;

    // Table fields start empty and are filled by appending in row order; effect values, routing
    // and coordinates come pre-sized.
    explicit QuorlSynthProgram (const juce::String& programName);

    // The 100 table values in column order (see ProgramLayout). A table field that is shorter
    // than its table reads as zeros.
    std::vector<float> getTableValues() const;

    // Replaces the table fields with `values` in column order; missing values become 0.
    void setTableValues (const std::vector<float>& values);

    juce::String name;
    std::vector<float> oscGenValues[2];
    std::vector<float> envAmpValues[2];
    std::vector<float> envFilterValues[2];
    std::vector<float> filterValues[2];
    std::vector<float> lfoValues[2][4]; // rate, rate sync, depth, type
    std::vector<float> lfoSyncValues[2]; // the sync switch of LFO 1..4
    std::vector<float> delayValues;
    std::vector<float> reverbValues;
    std::vector<float> chorusValues;
    std::vector<float> algorithmValues;
    std::vector<float> effectValues; // in valueTreeNames order
    std::vector<std::vector<int>> connections; // [source][destination], 0 or 1
    std::vector<std::vector<float>> connectionLevels; // [source][destination]
    std::vector<int> nodeX;
    std::vector<int> nodeY;
    bool mono = false;
    int pitchBendRange = PitchBendRange::defaultSemitones;
    int voices = VoiceCount::defaultVoices; // how many notes sound at once (unless mono)
    // Each path's unison in unisonParData row order (voices, detune, spread), from the rows'
    // defaults: a program that names none plays one oscillator per path.
    float unisonValues[2][numUnisonValues];
};
