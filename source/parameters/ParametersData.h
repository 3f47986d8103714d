#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <string>
#include <vector>

// One row of a parameter definition table. The numeric fields hold float literals widened to
// double on purpose: parameters are created from them as floats, and presets, hosts and tests
// depend on the exact values that result.
struct ParametersData
{
    const char* id;
    const char* name;
    double minValue;
    double maxValue;
    double defaultValue;
    float kind; // 0 continuous, 1 integer-valued, 2 choice list; also the step of the range
    const char* unit; // may be null
};

// Synthesiser parameter tables. Per-path tables are indexed [path][row]; path 2 identifiers carry
// the suffix "2" (LFOs the prefix "_2").
extern const std::vector<ParametersData> envAmpParData[2];
extern const std::vector<ParametersData> envFilterParData[2];
extern const std::vector<ParametersData> fiterParData[2];
extern const std::vector<ParametersData> oscGenParData[2];
extern const std::vector<ParametersData> LFOParData[2][4];
extern const std::vector<ParametersData> DelayParData;
extern const std::vector<ParametersData> ReverbParData;
extern const std::vector<ParametersData> ChorusFlangerParData;
extern const std::vector<ParametersData> AlgorithmParData;

// Unison of each path, created after all of the above so the older parameters keep their places.
extern const std::vector<ParametersData> unisonParData[2];

// Choice lists and labels.
extern const juce::StringArray syncValuesString;
extern const juce::StringArray midiNote;
extern const juce::StringArray interpolationItemsUI;
extern const juce::StringArray LFOWaveName;
extern const juce::StringArray LFOWaveStringArray;
extern const juce::StringArray waveChoice_str;
extern const juce::StringArray distChoicesStr;
extern const std::string filterType[3];
extern const juce::String LFO_type_String[4];
extern const juce::String waveOscName[5];
extern const juce::String monoSynth_str;
extern const juce::String EffectConnStr;
extern const juce::String EffectConnVolStr;
extern const juce::String EffectCoordXStr;
extern const juce::String EffectCoordYStr;
extern const juce::String pluginPresetFileCheckName;
extern const juce::StringArray valueTreeNames;

// Note lengths in whole notes behind the entries of syncValuesString.
extern const std::array<double, 12> syncValues;

// Indices into valueTreeNames: the order in which programs store the effect values, and the
// index of each effect parameter's raw value pointer in the processor.
namespace EffectParam
{
enum Index : int
{
    chorusRate = 0,
    chorusDepth,
    chorusDelay,
    chorusFeedback,
    chorusMix,
    reverbRoomSize,
    reverbDamping,
    reverbWetLevel,
    reverbDryLevel,
    reverbWidth,
    delayDryWet, // 10
    delayTime,
    delayTimeSync,
    delayFeedback,
    delaySync,
    phaserDepth, // 15
    phaserFeedback,
    phaserMix,
    phaserDecay,
    phaserRate,
    distMode, // 20
    distDrive,
    distMix,
    distThreshold,
    pitchValue,
    rateDecimator, // 25
    bitDecimator,
    combFilterDelay,
    repeaterDivide,
    pitchSlideValue,
    lfoFreq, // 30
    lfoDepth,
    lfoWaveType,
    lfoSync,
    lfoSyncFreq,
    repeatFadeOut, // 35
    filterApplyEffect,
    tremoloWave,
    tremoloFreq,
    tremoloDepth,
    ringLfoWave, // 40
    ringLfoFreq,
    ringDepth,
    vibratoWidth,
    vibratoLfoFreq,
    vibratoLfoWave, // 45
    vibratoInterpolation,
    tremoloSync,
    tremoloFreqSync,
    ringMusicalSet,
    ringMusicalNote, // 50
    ringMusicalOctave,
    ringMusicalFine,
    pitchMusicalSet,
    pitchMusicalOctave,
    pitchMusicalFine, // 55
    reverbInst,
    effectDryWet,
    combFilterLfoWave,
    combFilterDepth,
    combFilterLfoFreq, // 60
    combFilterLfoFreqSync,
    combFilterSync,
    cutoffDecimator,
    distCutoff,
    count // 65
};
}

// How one effect parameter is created by the processor. Rows are in creation order, which
// differs from the valueTreeNames index order.
struct EffectParameterDefinition
{
    enum class Type
    {
        floating,
        integer,
        boolean,
        choice
    };

    int nameIndex; // into valueTreeNames
    Type type;
    float minValue;
    float maxValue;
    float defaultValue; // choice: default index; boolean: 0 or 1
    const juce::StringArray* choices; // choice only
    float interval; // 0: continuous
    float skew; // 1: linear
};

extern const std::vector<EffectParameterDefinition> effectParameterDefinitions;

constexpr int numEffectNodes = 12;
