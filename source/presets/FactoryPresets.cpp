/*
 * Builds the factory programs from the rows of the parameter table and writes them out as a bank
 * file. Each program takes its table values and mono switch straight from its row, while its
 * effect values start at the defaults and are then partly overwritten from the row. The routing is
 * the same fixed chain for every program.
 */
#include "presets/FactoryPresets.h"

#include "parameters/ParametersData.h"
#include "presets/PresetBankFile.h"
#include "presets/PresetStore.h"
#include "presets/ProgramLayout.h"

namespace FactoryPresets
{
const juce::String bankName { "Factory" };

namespace
{
// Effect node numbers of the routing network.
enum Node
{
    in = 0,
    reverb = 1,
    delay = 2,
    chorus = 3,
    out = 11
};

// Indexed by node number, so the chain runs left to right: in at 100, chorus (3) at 250, delay (2)
// at 400, reverb (1) at 650, out (11) at 900.
constexpr int factoryNodeX[QuorlSynthProgram::numNodes] = { 100, 650, 400, 250, 160, 270, 380, 490, 600, 710, 820, 900 };
constexpr int factoryNodeY[QuorlSynthProgram::numNodes] = { 100, 100, 100, 100, 200, 200, 200, 200, 200, 200, 200, 100 };

// The factory rows hold delay, reverb and chorus settings in table columns of their own; those
// columns drive the effect parameters that make the sound.
struct ColumnOverride
{
    EffectParam::Index effect;
    int column;
};

// clang-format off
constexpr ColumnOverride columnOverrides[] = {
    { EffectParam::delayDryWet, 80 },    { EffectParam::delayTime, 81 },      { EffectParam::delayTimeSync, 82 },
    { EffectParam::delayFeedback, 83 },  { EffectParam::delaySync, 84 },      { EffectParam::reverbWetLevel, 85 },
    { EffectParam::reverbRoomSize, 86 }, { EffectParam::reverbDamping, 87 },  { EffectParam::reverbWidth, 88 },
    { EffectParam::chorusMix, 89 },      { EffectParam::chorusDepth, 90 },    { EffectParam::chorusRate, 91 },
    { EffectParam::chorusFeedback, 92 }, // the old chorus phase column, not its feedback column
};
// clang-format on

std::vector<float> effectDefaults()
{
    // Starts at zero so that an effect without a definition still has a value.
    std::vector<float> defaults ((size_t) EffectParam::count, 0.0f);
    for (const auto& definition : effectParameterDefinitions)
        defaults[(size_t) definition.nameIndex] = definition.defaultValue;
    return defaults;
}
} // namespace

void applyFactoryRouting (QuorlSynthProgram& program)
{
    // Clears every old connection but keeps the matrix size, so the program must already have rows
    // and columns for all nodes.
    for (auto& row : program.connections)
        std::fill (row.begin(), row.end(), 0);

    // The first index is the source, the second the destination. Only switches are set here;
    // connectionLevels stay as they were.
    program.connections[in][chorus] = 1;
    program.connections[chorus][delay] = 1;
    program.connections[delay][reverb] = 1;
    program.connections[reverb][out] = 1;

    program.nodeX.assign (std::begin (factoryNodeX), std::end (factoryNodeX));
    program.nodeY.assign (std::begin (factoryNodeY), std::end (factoryNodeY));
}

QuorlSynthProgram createFactoryProgram (int index)
{
    // Checked in debug builds only; callers must pass 0 to 48.
    jassert (juce::isPositiveAndBelow (index, NUM_OF_DEFAULT_PRESET));
    const auto& row = param[index];

    QuorlSynthProgram program ("Factory " + juce::String (index + 1));
    program.setTableValues ({ row.begin(), row.begin() + ProgramLayout::numTableColumns });
    program.effectValues = effectDefaults();
    applyFactoryRouting (program);
    program.mono = row[ProgramLayout::monoColumn] != 0.0f;

    // Has to follow the assignment of the defaults, which replaces the whole vector. For example,
    // column 81 becomes delayTime; effects not listed keep their default.
    for (const auto& o : columnOverrides)
        program.effectValues[(size_t) o.effect] = row[(size_t) o.column];

    return program;
}

std::vector<QuorlSynthProgram> createFactoryPrograms()
{
    std::vector<QuorlSynthProgram> programs;
    programs.reserve (NUM_OF_DEFAULT_PRESET);
    for (int i = 0; i < NUM_OF_DEFAULT_PRESET; ++i)
        programs.push_back (createFactoryProgram (i));
    return programs;
}

bool writeFactoryBank (const juce::File& folder)
{
    // Replaces any factory bank already in the folder.
    return PresetBankFile::write (folder.getChildFile (PresetStore::factoryBankFileName), createFactoryPrograms());
}
} // namespace FactoryPresets
