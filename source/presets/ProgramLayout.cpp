/*
 * Flattens the nested parameter tables into one list of row pointers, built on the first call of
 * tableRows() and shared by later calls. A row's position is its column in a program's table
 * values, so reordering the appends would send stored values to other parameters.
 */
#include "presets/ProgramLayout.h"

namespace ProgramLayout
{
namespace
{
std::vector<const ParametersData*> buildTableRows()
{
    std::vector<const ParametersData*> rows;
    // Takes the table by reference because the pointers must refer to the lasting rows, not to a
    // copy gone after the call.
    const auto append = [&rows] (const std::vector<ParametersData>& table) {
        for (const auto& row : table)
            rows.push_back (&row);
    };

    for (const auto& table : envAmpParData)
        append (table);
    for (const auto& table : envFilterParData)
        append (table);
    for (const auto& table : fiterParData)
        append (table);
    for (const auto& table : oscGenParData)
        append (table);
    for (const auto& path : LFOParData)
        for (const auto& table : path)
            append (table);
    append (DelayParData);
    append (ReverbParData);
    append (ChorusFlangerParData);
    append (AlgorithmParData);

    jassert ((int) rows.size() == numTableColumns);
    return rows;
}
} // namespace

const std::vector<const ParametersData*>& tableRows()
{
    static const auto rows = buildTableRows();
    return rows;
}
} // namespace ProgramLayout
