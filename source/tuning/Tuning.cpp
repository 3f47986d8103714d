/*
 * Builds a table of 128 key frequencies from a scale text and a keyboard-map text. Each text is
 * parsed on its own first; the map is then checked against the scale, which its reader does not
 * see. After that each key is turned into a scale degree, the degree into cents, and the distance
 * in cents from the reference key into a frequency. The first problem found ends the work with an
 * error and no tuning.
 */
#include "tuning/Tuning.h"

#include "tuning/TuningFileText.h"

#include <cmath>

namespace
{
// Rounds toward minus infinity, where plain C++ division rounds toward zero; `b` must be positive.
// For -1 and 12 it gives -((1 + 11) / 12) = -1, not 0.
long long floorDivide (long long a, long long b) noexcept
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The scale degree a key plays, or nothing for a key the map leaves silent.
std::optional<long long> degreeOfKey (const KeyboardMap& map, int octaveDegrees, int key)
{
    const auto offset = (long long) key - map.middleNote;
    // Without entries the keys follow the degrees one for one; returning here also keeps the
    // division below from dividing by zero.
    if (map.mapSize == 0)
        return offset;

    // Rounding down keeps the index within the map below the middle note too: with 12 entries,
    // offset -1 gives repeat -1 and index -1 + 12 = 11.
    const auto repeat = floorDivide (offset, map.mapSize);
    const auto entry = map.degrees[(size_t) (offset - repeat * map.mapSize)];
    if (entry == KeyboardMap::unmapped)
        return std::nullopt;
    return entry + repeat * octaveDegrees;
}
} // namespace

Tuning::Building Tuning::fromTexts (const juce::String& scaleText, const juce::String& mapText)
{
    // Only this path leaves `standard` true, which lets the voices compute the twelve-tone formula
    // themselves.
    if (scaleText.isEmpty() && mapText.isEmpty())
        return { Tuning(), {} };

    auto scaleReading = scaleText.isEmpty() ? ScalaScale::Reading { ScalaScale::twelveToneEqual(), {} }
                                            : ScalaScale::read (scaleText);
    if (! scaleReading.scale.has_value())
        return { std::nullopt, scaleReading.error };

    auto mapReading = mapText.isEmpty() ? KeyboardMap::Reading { KeyboardMap(), {} } : KeyboardMap::read (mapText);
    if (! mapReading.map.has_value())
        return { std::nullopt, mapReading.error };

    const auto& scale = *scaleReading.scale;
    const auto& map = *mapReading.map;

    // clang-format off
    // An entry may name the scale's size: that degree is the period, which the scale holds.
    for (size_t e = 0; e < map.degrees.size(); ++e)
        if (map.degrees[e] > scale.size())
            return { std::nullopt, TuningFileText::problem ("Keyboard map", map.entryLines[e],
                                                            "degree " + juce::String (map.degrees[e]) + " lies past the scale's period, degree "
                                                                + juce::String (scale.size())) };
    // clang-format on

    // clang-format off
    const auto octaveDegrees = map.formalOctaveDegree > 0 ? map.formalOctaveDegree : scale.size();
    // The map's first and last notes play no part here, so a key outside them can still set the
    // pitch.
    const auto referenceDegree = degreeOfKey (map, octaveDegrees, map.referenceNote);
    if (! referenceDegree.has_value())
        return { std::nullopt, TuningFileText::problem ("Keyboard map", map.referenceNoteLine,
                                                        "the reference note " + juce::String (map.referenceNote)
                                                            + " is a key the map leaves unmapped") };
    const auto referenceCents = scale.centsOfDegree (*referenceDegree);
    // clang-format on

    Tuning tuning;
    tuning.keys.standard = false;
    for (int key = 0; key < TuningKeys::numKeys; ++key)
    {
        // Cents relative to the reference, divided as the twelve-tone formula divides semitones:
        // a 12-step scale written in cents then gives that formula's frequencies to the bit.
        const auto degree = degreeOfKey (map, octaveDegrees, key);
        const auto frequency = degree.has_value()
            ? map.referenceFrequency * std::pow (2.0, (scale.centsOfDegree (*degree) - referenceCents) / 1200.0)
            : 0.0;
        // The 0.0 of an unmapped key falls below the lowest frequency, and an infinite or NaN
        // result fails too.
        const auto inRange = frequency >= lowestFrequency && frequency <= highestFrequency;
        const auto played = key >= map.firstNote && key <= map.lastNote;

        // A key outside the map's first and last notes keeps its frequency but does not sound.
        tuning.keys.frequencies[(size_t) key] = inRange ? frequency : 0.0;
        tuning.keys.sounds[(size_t) key] = degree.has_value() && inRange && played;
    }

    tuning.description = scale.description;
    tuning.scaleText = scaleText;
    tuning.mapText = mapText;
    return { std::move (tuning), {} };
}
