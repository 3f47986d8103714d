/*
 * Moves a whole sound between a QuorlSynthProgram and the parameter state. apply() and
 * forEachValue() share one walk over the program, forEachProgramValue(), and differ in what they
 * do with each value: the first writes it to its parameter, the second hands a visitor the
 * parameter and the normalised value. capture() goes the other way with loops of its own, so a
 * value added to the walk has to be added there as well.
 */
#include "presets/ProgramParameters.h"

#include "parameters/EffectParameters.h"
#include "parameters/ParametersData.h"
#include "parameters/ParameterWrites.h"
#include "parameters/RoutingParameters.h"
#include "parameters/VoiceCount.h"
#include "presets/ProgramLayout.h"

#include <cmath>

namespace ProgramParameters
{
namespace
{

struct ParameterWriter
{
    juce::AudioProcessorValueTreeState& state;

    // A program built in code could carry NaN, which no parameter can clamp: such a value is skipped.
    void operator() (const juce::String& id, const juce::var& value) const
    {
        ParameterWrites::setPlainValue (state, id, (double) value);
    }
};

// A matrix with too few rows or columns gives the fallback, so every connection still gets a value
// and none is left over from the previous sound.
template <typename Matrix, typename Value>
Value cell (const Matrix& matrix, int s, int d, Value fallback)
{
    return (size_t) s < matrix.size() && (size_t) d < matrix[(size_t) s].size() ? matrix[(size_t) s][(size_t) d] : fallback;
}

// Past the end this gives a value-initialised element: with 3 effect values, index 3 reads as 0.
template <typename Values>
auto entry (const Values& values, int i) -> typename Values::value_type
{
    return (size_t) i < values.size() ? values[(size_t) i] : typename Values::value_type {};
}

// An ID the state does not know reads as 0, the same as a parameter that is set to 0.
float rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    const auto* raw = state.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : 0.0f;
}

// Every value of `program` by parameter ID, in the order apply() writes them; the routing
// switches inside `aroundSwitches`.
template <typename Write, typename AroundSwitches>
void forEachProgramValue (const QuorlSynthProgram& program, const Write& write, const AroundSwitches& aroundSwitches)
{
    const auto& rows = ProgramLayout::tableRows();
    // Read by row index without a bounds check, so it must hold at least one value for each table
    // row.
    const auto table = program.getTableValues();
    for (size_t i = 0; i < rows.size(); ++i)
        write (rows[i]->id, (double) table[i]);

    write (monoSynth_str, program.mono);
    write (VoiceCount::parameterId, program.voices);

    for (int path = 0; path < 2; ++path)
        for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
            write (unisonParData[path][(size_t) row].id, (double) program.unisonValues[path][row]);

    for (int i = 0; i < valueTreeNames.size(); ++i)
        write (EffectParameters::id (i), (double) entry (program.effectValues, i));

    for (int s = 0; s < QuorlSynthProgram::numNodes; ++s)
        for (int d = 0; d < QuorlSynthProgram::numNodes; ++d)
            write (RoutingParameters::levelId (s, d), (double) cell (program.connectionLevels, s, d, 0.0f));

    // The levels are written first, so a connection being switched on already has its new level.
    // The switch loop is passed as a callable, which lets each caller decide what surrounds it.
    aroundSwitches ([&] {
        for (int s = 0; s < QuorlSynthProgram::numNodes; ++s)
            for (int d = 0; d < QuorlSynthProgram::numNodes; ++d)
                write (RoutingParameters::switchId (s, d), cell (program.connections, s, d, 0));
    });

    for (int i = 0; i < QuorlSynthProgram::numNodes; ++i)
    {
        write (RoutingParameters::nodeXId (i), entry (program.nodeX, i));
        write (RoutingParameters::nodeYId (i), entry (program.nodeY, i));
    }
}
} // namespace

void apply (const QuorlSynthProgram& program, juce::AudioProcessorValueTreeState& state, RoutingChangeSequence& routing)
{
    const ParameterWriter write { state };
    forEachProgramValue (program, write, [&routing] (const auto& writeSwitches) {
        // Lives until the lambda returns, so it spans all the switch writes and none of the other
        // values.
        const RoutingChangeSequence::ScopedChange routingChange (routing);
        writeSwitches();
    });
}

void forEachValue (const QuorlSynthProgram& program, juce::AudioProcessorValueTreeState& state,
                   const std::function<void (juce::RangedAudioParameter&, float normalised)>& visit)
{
    const auto read = [&] (const juce::String& id, const juce::var& value) {
        auto* parameter = state.getParameter (id);
        const auto plain = (float) (double) value;
        // Skipping an unknown ID here means the visitor can be given a reference instead of a
        // pointer.
        if (parameter == nullptr || ! std::isfinite (plain))
            return;

        // As the parameter reads back once apply() has written it: clamped, then on its steps.
        const auto& range = parameter->getNormalisableRange();
        // On a linear range of 0 to 10 in steps of 1, a stored 12 is visited as 1.0 and a stored
        // 3.4 as 0.3.
        const auto normalised = parameter->convertTo0to1 (juce::jlimit (range.start, range.end, plain));
        visit (*parameter, parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised)));
    };
    forEachProgramValue (program, read, [] (const auto& readSwitches) { readSwitches(); });
}

QuorlSynthProgram capture (const juce::String& name, juce::AudioProcessorValueTreeState& state)
{
    QuorlSynthProgram program (name);

    std::vector<float> table;
    // Taken in the same row order that the walk uses for writing, so each captured value goes back
    // to the parameter it came from.
    for (const auto* row : ProgramLayout::tableRows())
        table.push_back (rawValue (state, row->id));
    program.setTableValues (table);

    program.mono = rawValue (state, monoSynth_str) != 0.0f;
    program.voices = VoiceCount::fromStored (rawValue (state, VoiceCount::parameterId));

    for (int path = 0; path < 2; ++path)
        for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
            program.unisonValues[path][row] = rawValue (state, unisonParData[path][(size_t) row].id);

    // Assigned by index, not appended: a newly constructed program must already have a slot for
    // each effect name, and likewise for the matrices and node positions below.
    for (int i = 0; i < valueTreeNames.size(); ++i)
        program.effectValues[(size_t) i] = rawValue (state, EffectParameters::id (i));

    for (int s = 0; s < QuorlSynthProgram::numNodes; ++s)
    {
        for (int d = 0; d < QuorlSynthProgram::numNodes; ++d)
        {
            program.connectionLevels[(size_t) s][(size_t) d] = rawValue (state, RoutingParameters::levelId (s, d));
            program.connections[(size_t) s][(size_t) d] = (int) rawValue (state, RoutingParameters::switchId (s, d));
        }
    }

    for (int i = 0; i < QuorlSynthProgram::numNodes; ++i)
    {
        program.nodeX[(size_t) i] = (int) rawValue (state, RoutingParameters::nodeXId (i));
        program.nodeY[(size_t) i] = (int) rawValue (state, RoutingParameters::nodeYId (i));
    }

    return program;
}
} // namespace ProgramParameters
