// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"
#include "hosting/PluginOwnState.h"


// What the plug-in holds, saves and shows after a restore agree, whoever wrote a parameter last:
// the host, a program chosen through the host's program-change parameter, or a restored state.
//
// JUCE's VST3 host keeps its own copy of each value and does not update it from the values a
// plug-in reports while processing, so what the plug-in holds is read here from its saved state,
// and the host's own view is checked after a restore, which makes every host re-read all values.
namespace
{
using Row = hosted::CatalogueRow;

std::vector<Row> ourParameters (juce::AudioPluginInstance& plugin, const std::vector<ExpectedParameter>& expected)
{
    return hosted::catalogueOnHost (plugin, expected);
}

juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == "Program")
            return parameter;
    return nullptr;
}

bool isSwitchOrChoice (const ExpectedParameter& row) { return row.type != "float"; }

// A normalised value on the parameter's own grid, so that the plug-in holds exactly it.
float normalised (const ExpectedParameter& row, double units)
{
    return (float) std::pow ((units - row.minValue) / (row.maxValue - row.minValue), row.skew);
}

float onGrid (const ExpectedParameter& row, juce::Random& random) { return normalised (row, unitsOnGrid (row, random)); }

// The value of every parameter in a saved state, in its own units.
std::map<juce::String, double> savedValues (juce::AudioPluginInstance& plugin)
{
    const auto xml = PluginOwnState::read (plugin);
    std::map<juce::String, double> values;
    if (xml != nullptr)
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");
    return values;
}

void processABlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin.processBlock (buffer, midi);
}

// Every parameter the host shows is the saved value: exactly for switches and choices, within
// float rounding of the normalised range for the rest.
void expectHostShows (const std::vector<Row>& rows, const std::map<juce::String, double>& saved)
{
    int mismatches = 0;
    for (const auto& [row, hosted] : rows)
    {
        const auto expected = normalised (*row, saved.at (row->id));
        const auto tolerance = isSwitchOrChoice (*row) ? 0.0f : 1.0e-5f;
        if (std::abs (hosted->getValue() - expected) > tolerance)
        {
            ++mismatches;
            ADD_FAILURE() << row->id << ": host shows " << hosted->getValue() << ", saved " << expected;
        }
    }
    EXPECT_EQ (mismatches, 0);
}
} // namespace

TEST (HostedParameterWrites, ProgramChosenByTheHostIsSavedAndRestoredWhole)
{
    const auto expected = loadExpectedParameters();
    auto source = hosted::load();
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (48000.0, 256);
    const auto rows = ourParameters (*source, expected);
    auto* program = programParameter (*source);
    ASSERT_NE (program, nullptr);

    // Random values everywhere, then a program through the program-change parameter, then host
    // edits of a few parameters on top of the program, with audio running as in a DAW.
    juce::Random random (11);
    for (const auto& [row, hosted] : rows)
        hosted->setValue (onGrid (*row, random));
    processABlock (*source);
    program->setValue (7.0f / (float) (source->getNumPrograms() - 1));
    ASSERT_EQ (source->getCurrentProgram(), 7);
    processABlock (*source);
    std::map<juce::String, double> edited;
    for (int i = 0; i < 40; ++i)
    {
        const auto& [row, hosted] = rows[(size_t) random.nextInt ((int) rows.size())];
        // An edit that changes the value: a program asked for between blocks reaches the plug-in
        // on its message thread, and a write of the value a parameter already holds never reaches
        // the plug-in at all.
        auto value = onGrid (*row, random);
        while (value == hosted->getValue())
            value = onGrid (*row, random);
        hosted->setValue (value);
        edited[row->id] = hosted->getValue();
    }
    processABlock (*source);

    const auto saved = savedValues (*source);
    // The catalogue's parameters and the voice count appended after them.
    ASSERT_EQ (saved.size(), expected.size() + 1);
    EXPECT_EQ (saved.count ("voices"), 1u);
    for (const auto& [id, value] : edited)
    {
        const auto& row = *std::find_if (expected.begin(), expected.end(), [&key = id] (const auto& r) { return r.id == key; });
        EXPECT_NEAR (normalised (row, saved.at (id)), value, 1.0e-5) << id << ": a host edit after the program is lost";
    }

    juce::MemoryBlock state;
    source->getStateInformation (state);
    auto restored = hosted::load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    expectHostShows (ourParameters (*restored, expected), saved);
    EXPECT_EQ (savedValues (*restored), saved);
}

TEST (HostedParameterWrites, RestoreOverScrambledValuesShowsEveryStoredValue)
{
    const auto expected = loadExpectedParameters();
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    const auto rows = ourParameters (*plugin, expected);

    juce::Random random (5);
    for (const auto& [row, hosted] : rows)
        hosted->setValue (onGrid (*row, random));
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    const auto saved = savedValues (*plugin);

    // Values between a switch's or a choice's steps, as a host or a validator may send them.
    for (const auto& [row, hosted] : rows)
        hosted->setValue (0.2f + 0.6f * random.nextFloat());

    plugin->setStateInformation (state.getData(), (int) state.getSize());
    expectHostShows (rows, saved);
    EXPECT_EQ (savedValues (*plugin), saved);
}
