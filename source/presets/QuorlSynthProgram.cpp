/*
 * Flattens a program's table fields into one row of floats and fills them again from such a row.
 * Both directions run through the same field visitor, so the column order lives in one place: it
 * is handed either a reader that appends to the row or a writer that consumes the row from the
 * front. What the visitor does not name, such as unison, routing and node positions, stays outside
 * the row, and setTableValues() leaves it as it was.
 */
#include "presets/QuorlSynthProgram.h"

#include "parameters/ParametersData.h"

QuorlSynthProgram::QuorlSynthProgram (const juce::String& programName)
    : name (programName),
      effectValues ((size_t) numEffectValues, 0.0f),
      connections ((size_t) numNodes, std::vector<int> ((size_t) numNodes, 0)),
      connectionLevels ((size_t) numNodes, std::vector<float> ((size_t) numNodes, 0.95f)),
      nodeX ((size_t) numNodes, 0),
      nodeY ((size_t) numNodes, 0)
{
    for (int path = 0; path < 2; ++path)
        for (int row = 0; row < numUnisonValues; ++row)
            unisonValues[path][row] = (float) unisonParData[path][(size_t) row].defaultValue;
}

namespace
{
// Visits the table fields in column order together with the length each must have.
template <typename Program, typename Visitor>
void forEachTableField (Program& program, Visitor&& visit)
{
    // The order of these visits is the column order; moving one shifts the columns after it, for
    // reading and writing alike.
    for (int path = 0; path < 2; ++path)
        visit (program.envAmpValues[path], envAmpParData[path].size());
    for (int path = 0; path < 2; ++path)
        visit (program.envFilterValues[path], envFilterParData[path].size());
    for (int path = 0; path < 2; ++path)
        visit (program.filterValues[path], fiterParData[path].size());
    for (int path = 0; path < 2; ++path)
        visit (program.oscGenValues[path], oscGenParData[path].size());

    // Each LFO occupies five columns: its four values, then its entry of the path's sync list.
    for (int path = 0; path < 2; ++path)
    {
        for (int lfo = 0; lfo < 4; ++lfo)
        {
            // One less than the LFO's table, since syncEntry() takes the fifth column; counting it
            // here too would push the later columns along by one.
            visit (program.lfoValues[path][lfo], LFOParData[path][lfo].size() - 1);
            visit.syncEntry (program.lfoSyncValues[path], (size_t) lfo);
        }
    }

    visit (program.delayValues, DelayParData.size());
    visit (program.reverbValues, ReverbParData.size());
    visit (program.chorusValues, ChorusFlangerParData.size());
    visit (program.algorithmValues, AlgorithmParData.size());
}

float valueOrZero (const std::vector<float>& values, size_t index)
{
    return index < values.size() ? values[index] : 0.0f;
}

struct TableReader
{
    std::vector<float>& out;

    void operator() (const std::vector<float>& field, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            out.push_back (valueOrZero (field, i));
    }

    void syncEntry (const std::vector<float>& field, size_t index) { out.push_back (valueOrZero (field, index)); }
};

struct TableWriter
{
    const std::vector<float>& in;
    size_t next = 0;

    // `next` moves on even past the end, so a row of 98 values leaves the last two columns at 0.
    float take() { return valueOrZero (in, next++); }

    void operator() (std::vector<float>& field, size_t count)
    {
        field.clear();
        for (size_t i = 0; i < count; ++i)
            field.push_back (take());
    }

    void syncEntry (std::vector<float>& field, size_t index)
    {
        // The four LFOs of a path share this list, so it is emptied at the first one only; the
        // visitor must therefore reach index 0 before the others.
        if (index == 0)
            field.clear();
        field.push_back (take());
    }
};
} // namespace

std::vector<float> QuorlSynthProgram::getTableValues() const
{
    std::vector<float> values;
    values.reserve (100);
    TableReader reader { values };
    forEachTableField (*this, reader);
    return values;
}

void QuorlSynthProgram::setTableValues (const std::vector<float>& values)
{
    TableWriter writer { values };
    forEachTableField (*this, writer);
}
