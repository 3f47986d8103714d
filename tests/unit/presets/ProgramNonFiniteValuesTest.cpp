// Labels: none
#include "core/PluginProcessor.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/SignalAnalysis.h"
#include "helpers/TemporaryFolder.h"
#include "parameters/EffectParameters.h"
#include "parameters/ParameterWrites.h"
#include "parameters/RoutingParameters.h"
#include "presets/PresetStore.h"
#include "presets/ProgramLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

// A program built in code (by the randomizer, a bank reader, a future import) may carry NaN or an
// infinity. Choosing it must leave those parameters where they were, so the voice and the effects
// never see such a value, and the rest of the program still applies.
namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();

// Each test gets its own processor and its own preset folder. The member initialisers run before
// SetUp, so previousFolder still reads the variable's old value, which TearDown puts back.
class ProgramNonFiniteValues : public ::testing::Test
{
protected:
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthNonFinite");
    juce::String previousFolder = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});
    std::unique_ptr<QuorlSynthAudioProcessor> processor;

    void SetUp() override
    {
        folder.createDirectory();
        // The variable must be set before the processor is built on the next line, because a new
        // processor looks for its bank there.
        setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<QuorlSynthAudioProcessor>();
        ProcessorHarness::resetToFactoryBank (*processor);
        processor->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        // The processor goes first, while its folder and the variable that names it are still in
        // place.
        processor.reset();
        setenv (PresetStore::folderVariable, previousFolder.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    float raw (const juce::String& id) const { return processor->getValueTreeState().getRawParameterValue (id)->load(); }
    // ASSERT_TRUE returns from this helper only, so after a failed write the test is marked failed
    // but carries on.
    void set (const juce::String& id, double value) { ASSERT_TRUE (ParameterWrites::setPlainValue (processor->getValueTreeState(), id, value)); }
};

// Finds the position of a parameter in the program's table values by its id. An unknown id records
// a failure and returns 0, which keeps the caller's index valid.
size_t tableIndexOf (const juce::String& id)
{
    const auto& rows = ProgramLayout::tableRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (id == rows[i]->id)
            return i;
    ADD_FAILURE() << "no table row " << id;
    return 0;
}
} // namespace

TEST_F (ProgramNonFiniteValues, ThoseParametersKeepTheirValuesAndTheSoundStaysFinite)
{
    // The program as captured plays "q" at 0.2; the player then moves everything below.
    set ("q", 0.2);
    auto program = ProcessorHarness::captureCurrentProgram (*processor, "Non-finite");

    // Where each value sits in the program: a table row, an effect value, or a routing level.
    enum class Field
    {
        table,
        effect,
        level
    };
    // One bad value in the program and the good value the parameter holds beforehand. The effect
    // index is read only for Field::effect; the other entries carry a 0 there.
    struct Poisoned
    {
        Field field;
        int effect;
        juce::String id;
        float programValue;
        double valueBefore;
    };
    // The cases cover NaN and both infinities, and each of the three places a program stores
    // values in.
    const std::vector<Poisoned> poisoned {
        { Field::table, 0, "cutoff", notANumber, 0.37 },
        { Field::table, 0, "volumegen", infinity, 0.6 },
        { Field::table, 0, "attackEnvAmp", -infinity, 0.05 },
        { Field::effect, EffectParam::distDrive, EffectParameters::id (EffectParam::distDrive), notANumber, 42.0 },
        { Field::effect, EffectParam::delayTime, EffectParameters::id (EffectParam::delayTime), infinity, 0.3 },
        { Field::level, 0, RoutingParameters::levelId (0, 11), -infinity, 0.45 },
    };

    // This is a copy, so the changed rows reach the program only through setTableValues below.
    // Effect values and levels are written into the program directly.
    auto table = program.getTableValues();
    for (const auto& p : poisoned)
    {
        switch (p.field)
        {
            case Field::table:
                table[tableIndexOf (p.id)] = p.programValue;
                break;
            case Field::effect:
                program.effectValues[(size_t) p.effect] = p.programValue;
                break;
            case Field::level:
                program.connectionLevels[0][11] = p.programValue;
                break;
        }
    }
    program.setTableValues (table);
    ProcessorHarness::appendProgram (*processor, program);
    // Program 0 is "Init", so the program just appended at the end of the bank has the bank's size
    // as its number.
    const auto number = ProcessorHarness::numProgramsInBankOf (*processor);

    for (const auto& p : poisoned)
        set (p.id, p.valueBefore);
    // The values are read back rather than taken from valueBefore, because a write through the
    // parameter's range may round them and the comparison below is exact.
    std::vector<float> before;
    for (const auto& p : poisoned)
        before.push_back (raw (p.id));
    // Moving "q" away from the captured 0.2 makes its return to 0.2 proof that the program was
    // applied.
    set ("q", 0.8);

    processor->setCurrentProgram (number);

    ASSERT_EQ (processor->getCurrentProgram(), number);
    EXPECT_FLOAT_EQ (raw ("q"), 0.2f) << "the program's finite values were not applied";
    for (size_t i = 0; i < poisoned.size(); ++i)
        EXPECT_EQ (raw (poisoned[i].id), before[i]) << poisoned[i].id << " took the program's " << poisoned[i].programValue;

    // A held note through the whole effect network.
    juce::MidiBuffer midi;
    // The note-on goes into the first block only; midi is cleared after that block, so the note
    // stays held for all 40 blocks, 20480 samples or about 0.43 seconds.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    std::vector<float> left;
    for (int b = 0; b < 40; ++b)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        processor->processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_TRUE (analysis::allFinite (std::vector<float> (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + 512)))
                << "block " << b << ", channel " << ch;
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    // Pure silence would pass the finite check too, so the note must also be heard.
    EXPECT_GT (analysis::peak (left), 1.0e-3f) << "the note is silent";
}
