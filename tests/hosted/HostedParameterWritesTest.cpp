// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"
#include "hosting/PluginOwnState.h"

#include <cmath>
#include <optional>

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

namespace
{
class HostWritesAfterAProgram : public ::testing::TestWithParam<hosted::Format>
{
};

INSTANTIATE_TEST_SUITE_P (Formats, HostWritesAfterAProgram, ::testing::Values (hosted::Format::vst3, hosted::Format::lv2),
                          hosted::formatName);

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

// Master Volume as the plug-in holds it (its saved state), in its own units.
double heldMasterVolume (juce::AudioPluginInstance& plugin)
{
    const auto saved = savedValues (plugin);
    const auto found = saved.find ("volumegen");
    return found != saved.end() ? found->second : -1.0;
}

struct Played
{
    double rms = 0.0;
    double masterVolume = -1.0;
};

// A host as an offline renderer is one: it chooses the program on its own thread, writes Master
// Volume right after (or not at all) and then renders a note on the same thread.
Played playProgramThenWrite (hosted::Format format, const juce::String& programName, std::optional<float> written)
{
    Played played;
    auto plugin = hosted::load (format, 48000.0, 512);
    if (plugin == nullptr)
    {
        ADD_FAILURE() << "the bundle does not load";
        return played;
    }
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);

    const auto index = hosted::programIndexOf (*plugin, programName);
    auto* master = parameterNamed (*plugin, "Master Volume");
    if (index < 0 || master == nullptr)
    {
        ADD_FAILURE() << programName << " or Master Volume is not listed";
        return played;
    }

    plugin->setCurrentProgram (index);
    if (written.has_value())
    {
        master->beginChangeGesture();
        master->setValueNotifyingHost (*written);
        master->endChangeGesture();
    }

    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 512);
    double sum = 0.0;
    juce::int64 counted = 0;
    for (int block = 0; block < 94; ++block) // about a second
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
        buffer.clear();
        plugin->processBlock (buffer, midi);
        if (block < 47) // past the attack and the smoothing
            continue;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        counted += buffer.getNumSamples();
    }
    played.rms = std::sqrt (sum / (double) juce::jmax ((juce::int64) 1, counted));
    played.masterVolume = heldMasterVolume (*plugin);
    return played;
}
} // namespace

// Format wrappers pass a host's write on only when it differs from what the parameter reads back.
// A write right after choosing a program must hold even when it equals the value from before the
// program (here Init's Master Volume, 0.5), which is what the parameters read until the program
// is applied at the first block.
TEST_P (HostWritesAfterAProgram, AWriteRightAfterChoosingAProgramKeepsTheHostsValue)
{
    const auto format = GetParam();
    const juce::String program = "Factory 3";

    const auto plain = playProgramThenWrite (format, program, std::nullopt);
    ASSERT_GT (plain.rms, 0.001);
    ASSERT_GT (plain.masterVolume, 0.0);
    ASSERT_NE (plain.masterVolume, 0.5) << "the program must set Master Volume away from Init's for this to show anything";

    for (const auto volume : { 0.5, 0.25, 1.0 })
    {
        SCOPED_TRACE ("Master Volume " + juce::String (volume));
        const auto played = playProgramThenWrite (format, program, (float) (volume / 2.0)); // its range is 0 to 2
        EXPECT_NEAR (played.masterVolume, volume, 1.0e-4) << "the plug-in holds the program's value, not the host's";
        EXPECT_NEAR (played.rms / plain.rms, volume / plain.masterVolume, 0.02 * volume / plain.masterVolume);
    }
}
