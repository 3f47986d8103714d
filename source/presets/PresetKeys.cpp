/*
 * Fixes the order of a preset's property names and turns a flat run of numbers in that order into
 * a program. The constructor fills the key groups first, then joins them into one list;
 * programFromValues consumes its numbers group by group in the same sequence, so a change to one
 * order needs the same change in the other. Each number is narrowed to a finite float, and
 * switches and positions then go on to whole numbers. Unison values stay outside the list and are
 * converted one at a time.
 */
#include "presets/PresetKeys.h"

#include "parameters/RoutingParameters.h"
#include "presets/ProgramLayout.h"

#include <cmath>
#include <limits>

namespace
{
float finiteFloat (double value)
{
    // A value beyond the float range would reach the parameters as infinity.
    const auto narrowed = (float) value;
    return std::isfinite (narrowed) ? narrowed : 0.0f;
}

int truncateToInt (float value)
{
    if (! std::isfinite (value))
        return 0;

    constexpr auto lowest = (float) std::numeric_limits<int>::min();
    // INT_MAX itself rounds up to 2^31 as a float, and casting that back to int would be
    // undefined.
    constexpr auto highest = 2147483520.0f; // the largest float below 2^31
    return (int) juce::jlimit (lowest, highest, value);
}
} // namespace

float unisonFromStored (int path, int row, double value)
{
    // Out-of-range indices pick the nearest definition instead of reading past the table.
    const auto& definition = unisonParData[juce::jlimit (0, 1, path)][(size_t) juce::jlimit (0, QuorlSynthProgram::numUnisonValues - 1, row)];
    if (! std::isfinite (value))
        return (float) definition.defaultValue;

    const auto clamped = juce::jlimit (definition.minValue, definition.maxValue, value);
    return (float) (definition.kind == 1.0f ? std::trunc (clamped) : clamped);
}

PresetKeys::PresetKeys()
    : mono (monoSynth_str)
{
    for (int path = 0; path < 2; ++path)
        for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
            unison[path][row] = unisonParData[path][(size_t) row].id;

    for (const auto* row : ProgramLayout::tableRows())
        table.emplace_back (row->id);

    for (const auto& effectId : valueTreeNames)
        effects.emplace_back (effectId);

    for (int s = 0; s < numNodes; ++s)
    {
        for (int d = 0; d < numNodes; ++d)
        {
            levels[s][d] = RoutingParameters::levelId (s, d);
            switches[s][d] = RoutingParameters::switchId (s, d);
        }
    }

    for (int i = 0; i < numNodes; ++i)
    {
        nodeX[i] = RoutingParameters::nodeXId (i);
        nodeY[i] = RoutingParameters::nodeYId (i);
    }

    values = table;
    values.push_back (mono);
    values.insert (values.end(), effects.begin(), effects.end());

    // All levels come before the first switch, row by row: within its block, pair (s, d) sits at s
    // * numNodes + d.
    for (const auto& matrix : { &levels, &switches })
        for (const auto& row : *matrix)
            values.insert (values.end(), std::begin (row), std::end (row));

    for (int i = 0; i < numNodes; ++i)
    {
        values.push_back (nodeX[i]);
        values.push_back (nodeY[i]);
    }
}

const PresetKeys& presetKeys()
{
    static const PresetKeys keys;
    return keys;
}

QuorlSynthProgram programFromValues (const juce::String& name, const std::vector<double>& values)
{
    const auto& k = presetKeys();
    jassert (values.size() == k.values.size());

    QuorlSynthProgram program (name);
    auto next = values.begin();
    // Where assertions are compiled out, a short list fills the remaining fields with 0 rather
    // than reading past its end.
    const auto read = [&] { return next != values.end() ? finiteFloat (*next++) : 0.0f; };

    std::vector<float> table;
    table.reserve (k.table.size());
    for (size_t i = 0; i < k.table.size(); ++i)
        table.push_back (read());
    program.setTableValues (table);

    // Any nonzero float switches mono on, so 0.5 counts as on, while NaN has already become 0 and
    // counts as off.
    program.mono = read() != 0.0f;

    for (size_t i = 0; i < k.effects.size(); ++i)
        program.effectValues[i] = read();

    for (auto& row : program.connectionLevels)
        for (auto& level : row)
            level = read();

    for (auto& row : program.connections)
        for (auto& connection : row)
            connection = truncateToInt (read());

    // x and y alternate here, matching the pairs pushed by the constructor.
    for (int i = 0; i < PresetKeys::numNodes; ++i)
    {
        program.nodeX[(size_t) i] = truncateToInt (read());
        program.nodeY[(size_t) i] = truncateToInt (read());
    }

    return program;
}
