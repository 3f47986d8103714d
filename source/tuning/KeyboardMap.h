#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Which scale degree each MIDI key plays and where the scale is anchored, as a Scala ".kbm" file
// gives it. Without one, the keys run through the scale in order from note 60, and note 69 sounds
// at 440 Hz.
struct KeyboardMap
{
    static constexpr int unmapped = -1;

    int mapSize = 0; // 0: every key plays the next degree
    int firstNote = 0; // keys outside first..last do not sound
    int lastNote = 127;
    int middleNote = 60; // plays the first entry of the mapping (degree 0 without one)
    int referenceNote = 69;
    double referenceFrequency = 440.0;
    int formalOctaveDegree = 0; // degrees between repeats of the mapping; 0: the scale's size
    std::vector<int> degrees; // mapSize entries, `unmapped` for "x" and for entries left out
    std::vector<int> entryLines; // the line of each written entry, for messages
    int referenceNoteLine = 0;

    struct Reading; // defined below, once the type is complete

    static Reading read (const juce::String& text);
};

struct KeyboardMap::Reading
{
    std::optional<KeyboardMap> map;
    juce::String error; // names the line; empty when `map` is set
};
