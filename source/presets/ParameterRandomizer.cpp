/*
 * Walks the table rows in their fixed order, draws a number for each row that is not a fine
 * tuning, scales it to the row's range and writes it to the parameter state by id.
 */
#include "presets/ParameterRandomizer.h"

#include "parameters/ParametersData.h"
#include "parameters/ParameterWrites.h"
#include "parameters/PluginParameters.h"
#include "presets/ProgramLayout.h"

#include <algorithm>

namespace ParameterRandomizer
{
namespace
{
// Rows are recognised by address, so tableRows() must point at the original array elements, not at
// copies.
bool isFineTune (const ParametersData* row)
{
    return row == &oscGenParData[0][OscRow::fine] || row == &oscGenParData[1][OscRow::fine];
}

bool isMasterVolume (const ParametersData* row) { return row == &AlgorithmParData[AlgorithmRow::masterVolume]; }

void write (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::var& value)
{
    ParameterWrites::setPlainValue (state, id, (double) value);
}
} // namespace

void randomize (juce::AudioProcessorValueTreeState& state, const std::vector<juce::String>& excluded, juce::Random& random)
{
    for (const auto* row : ProgramLayout::tableRows())
    {
        // Skipped before the draw, so fine tunings use up no random number.
        if (isFineTune (row))
            continue;

        const auto r = random.nextFloat();
        const juce::String id (row->id);

        if (std::find (excluded.begin(), excluded.end(), id) != excluded.end())
            continue;

        // The width is scaled in single precision and the start added in double precision; presets
        // made this way depend on the exact rounding.
        const auto width = (float) (row->maxValue - row->minValue);
        // For a range of -1 to 1 and r = 0.25, the width is 2 and the value -0.5.
        const auto value = (float) (row->minValue + (double) (r * width));
        write (state, id, (double) value);

        if (isMasterVolume (row))
            write (state, id, row->defaultValue);
    }

    write (state, monoSynth_str, 0);
}

void updateExclusions (std::vector<juce::String>& excluded, const juce::String& id, bool add)
{
    if (add)
    {
        excluded.push_back (id);
        return;
    }

    // One entry goes per call, so an id added twice stays excluded until it is removed twice.
    const auto found = std::find (excluded.begin(), excluded.end(), id);
    if (found != excluded.end())
        excluded.erase (found);
}
} // namespace ParameterRandomizer
