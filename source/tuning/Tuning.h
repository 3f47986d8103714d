#pragma once

#include "tuning/KeyboardMap.h"
#include "tuning/ScalaScale.h"
#include "tuning/TuningKeys.h"

#include <juce_core/juce_core.h>

#include <optional>

// One instance's tuning: the scale and keyboard-map texts it was made from and the frequency of
// every key they give. The texts are kept so a project can carry the tuning without the files.
class Tuning
{
public:
    // Keys whose pitch falls outside this range do not sound (a scale can reach any pitch).
    static constexpr double lowestFrequency = 1.0;
    static constexpr double highestFrequency = 20000.0;

    // Twelve-tone equal temperament from note 69 at 440 Hz, as with no tuning loaded.
    Tuning() = default;

    struct Building; // defined below, once the type is complete

    // An empty scale text means twelve-tone equal temperament, an empty map text the keys in
    // order from note 60 with note 69 at 440 Hz. Both empty gives the standard tuning.
    static Building fromTexts (const juce::String& scaleText, const juce::String& mapText);

    bool isStandard() const noexcept { return keys.standard; }
    const TuningKeys& getKeys() const noexcept { return keys; }
    double frequencyOf (int key) const noexcept { return keys.frequencies[(size_t) juce::jlimit (0, 127, key)]; }
    bool sounds (int key) const noexcept { return keys.sounds[(size_t) juce::jlimit (0, 127, key)]; }

    // The scale's description line ("" for the standard tuning).
    const juce::String& getDescription() const noexcept { return description; }
    const juce::String& getScaleText() const noexcept { return scaleText; }
    const juce::String& getMapText() const noexcept { return mapText; }

private:
    TuningKeys keys = TuningKeys::standardKeys();
    juce::String description, scaleText, mapText;
};

struct Tuning::Building
{
    std::optional<Tuning> tuning;
    juce::String error; // names the file and line; empty when `tuning` is set
};
