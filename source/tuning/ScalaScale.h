#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// A scale as a Scala ".scl" file gives it: a description and the pitches of degrees 1..n above the
// unison, in cents. The last pitch is the period after which the scale repeats (2/1 in most).
struct ScalaScale
{
    juce::String description;
    std::vector<double> cents; // never empty; its last entry, the period, lies above 0

    int size() const noexcept { return (int) cents.size(); }
    double periodCents() const noexcept { return cents.back(); }

    // Cents of any degree, counting whole periods up and down from degree 0 (the unison).
    double centsOfDegree (long long degree) const noexcept;

    struct Reading; // defined below, once the type is complete

    // Pitches are cents when they hold a ".", otherwise ratios ("n/d" or a whole number); text
    // after a value is a comment. Blank lines after the description are skipped.
    static Reading read (const juce::String& text);

    // Twelve equal steps of 100 cents, for a keyboard map loaded without a scale.
    static ScalaScale twelveToneEqual();
};

struct ScalaScale::Reading
{
    std::optional<ScalaScale> scale;
    juce::String error; // names the line; empty when `scale` is set
};
