#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

#include <utility>
#include <vector>

// One row of tests/fixtures/parameters.tsv: the parameter catalogue as written down for the
// product, kept apart from the code that creates the parameters.
struct ExpectedParameter
{
    juce::String id, name, type;
    double minValue = 0, maxValue = 0, defaultValue = 0, step = 0, skew = 1;
    juce::StringArray choices;

    // A value in the parameter's own units as a host sees it, 0..1.
    double normalise (double plainValue) const
    {
        const auto proportion = (plainValue - minValue) / (maxValue - minValue);
        return skew == 1.0 ? proportion : std::pow (proportion, skew);
    }

    // The normalised default a host reads: JUCE clamps a default that lies outside its range.
    double normalisedDefault() const { return normalise (juce::jlimit (minValue, maxValue, defaultValue)); }
};

inline std::vector<ExpectedParameter> loadExpectedParameters()
{
    std::vector<ExpectedParameter> rows;
    const auto file = juce::File (QUORLSYNTH_FIXTURES_DIR).getChildFile ("parameters.tsv");
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());

    for (const auto& line : lines)
    {
        if (line.isEmpty() || line.startsWith ("#"))
            continue;

        juce::StringArray cells;
        cells.addTokens (line, "\t", {});
        while (cells.size() < 9)
            cells.add ({});

        ExpectedParameter row;
        row.id = cells[0];
        row.name = cells[1];
        row.type = cells[2];
        row.minValue = cells[3].getDoubleValue();
        row.maxValue = cells[4].getDoubleValue();
        row.defaultValue = cells[5].getDoubleValue();
        row.step = cells[6].getDoubleValue();
        row.skew = cells[7].getDoubleValue();
        if (cells[8].isNotEmpty())
            row.choices.addTokens (cells[8], "|", {});
        rows.push_back (row);
    }
    return rows;
}

// A random value of a parameter in its own units, on its own grid (its step, or whole numbers for
// the switches and choices), so that the plug-in holds exactly that value.
inline double unitsOnGrid (const ExpectedParameter& row, juce::Random& random)
{
    const auto span = row.maxValue - row.minValue;
    const auto step = row.type == "float" ? row.step : 1.0;
    return step > 0.0 ? row.minValue + step * random.nextInt ((int) std::round (span / step) + 1)
                      : row.minValue + span * random.nextDouble();
}

// The effect network's connection switches that route "In" through all ten effects in series to
// "Out" (node s feeds node s + 1 and nothing else), as parameter identifiers and values: every
// effect's audio path then runs.
inline std::vector<std::pair<juce::String, float>> everyEffectInSeries()
{
    std::vector<std::pair<juce::String, float>> switches;
    for (int s = 0; s < 12; ++s)
        for (int d = 0; d < 12; ++d)
            switches.emplace_back ("EFFECTCONN" + juce::String (s) + "-" + juce::String (d), d == s + 1 ? 1.0f : 0.0f);
    return switches;
}
