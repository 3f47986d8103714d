// Labels: threaded
#include "core/PluginProcessor.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryFolder.h"
#include "parameters/ParameterWrites.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFile.h"
#include "presets/ProgramLayout.h"
#include "presets/ProgramParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// A processor whose store folder is a fresh temporary folder.
class ProgramTest : public ::testing::Test
{
protected:
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthProgramTest");
    juce::String previousFolder = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});
    std::unique_ptr<QuorlSynthAudioProcessor> processor;

    // The bank is left empty and the processor unprepared. Tests that need the factory programs or
    // audio set those up themselves.
    void SetUp() override
    {
        folder.createDirectory();
        setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<QuorlSynthAudioProcessor>();
    }

    void TearDown() override
    {
        processor.reset();
        setenv (PresetStore::folderVariable, previousFolder.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    float raw (const juce::String& id) const { return processor->getValueTreeState().getRawParameterValue (id)->load(); }

    // Reads the parameters themselves, in the processor's order, and converts each to its plain
    // value. Two results can therefore be compared index by index, even between two instances. The
    // cast relies on every parameter being a RangedAudioParameter.
    std::vector<float> allRawValues() const
    {
        std::vector<float> values;
        for (auto* parameter : processor->getParameters())
            values.push_back (static_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
        return values;
    }
};

// The effect route of the factory programs as source and destination pairs: 0 to 3 to 2 to 1 to
// 11.
constexpr int chainEdges[][2] = { { 0, 3 }, { 3, 2 }, { 2, 1 }, { 1, 11 } };

// Direction matters: (0, 3) is an edge of the chain, (3, 0) is not.
bool isChainEdge (int s, int d)
{
    for (const auto& edge : chainEdges)
        if (edge[0] == s && edge[1] == d)
            return true;
    return false;
}
} // namespace

//==================================================================================================
TEST_F (ProgramTest, WithoutABankTheHostSeesOnlyInit)
{
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getProgramName (0), "Init");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_TRUE (folder.getChildFile ("Factory.json").existsAsFile());
    // The bank file is created along with the processor but stays empty until something is saved,
    // which counts as a bank without programs.
    EXPECT_EQ (folder.getChildFile ("Factory.json").getSize(), 0);
}

TEST_F (ProgramTest, FactoryResetBuildsAndWritesTheBankWithoutTouchingParameters)
{
    processor->setCurrentProgram (0);
    // Taken before the reset, to show that building the bank applies none of its programs.
    const auto before = allRawValues();

    ProcessorHarness::resetToFactoryBank (*processor);

    ASSERT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 49);
    EXPECT_EQ (processor->getNumPrograms(), 50); // "Init", then all 49
    EXPECT_EQ (processor->getProgramName (0), "Init");
    for (int k = 1; k <= 49; ++k)
        EXPECT_EQ (processor->getProgramName (k), "Factory " + juce::String (k));
    // With 49 programs in the bank the last valid number is 49, and a number past it gives an
    // empty name.
    EXPECT_EQ (processor->getProgramName (50), "");

    EXPECT_EQ (allRawValues(), before);
    EXPECT_EQ (processor->getCurrentProgram(), 0);

    // A new instance finds the bank on disk.
    QuorlSynthAudioProcessor second;
    ASSERT_EQ (ProcessorHarness::numProgramsInBankOf (second), 49);
    // Index 48 is the last program, so a bank cut short on disk would show here.
    EXPECT_EQ (ProcessorHarness::programsOf (second)[48].getTableValues(), ProcessorHarness::programsOf (*processor)[48].getTableValues());
}

TEST_F (ProgramTest, FactoryProgramsCarryTheRoutingAndTheOldEffectColumns)
{
    ProcessorHarness::resetToFactoryBank (*processor);

    // Effect parameters whose values come from the factory table, each with its column there.
    const std::pair<const char*, int> overridden[] = {
        { "DELAYDREYWETDELAY", 80 },
        { "DELAYTIMEDELAY", 81 },
        { "DELAYTIMEDELAYSYNC", 82 },
        { "DELAYFEEDBACKDELAY", 83 },
        { "DELAYSYNC", 84 },
        { "REVERBWETLEVEL", 85 },
        { "REVERBROOMSIZE", 86 },
        { "REVERBDAMPING", 87 },
        { "REVERBWIDTH", 88 },
        { "CHORUSMIX", 89 },
        { "CHORUSDEPTH", 90 },
        { "CHORUSRATE", 91 },
        { "CHORUSFEEDBACK", 92 },
    };

    for (int i = 0; i < 49; ++i)
    {
        SCOPED_TRACE (i);
        const auto& program = ProcessorHarness::programsOf (*processor)[(size_t) i];
        const auto& row = param[i];

        const auto table = program.getTableValues();
        // A table row has 101 columns. The first 100 are the table values; column 100 is the mono
        // switch, which the program keeps as a separate bool.
        EXPECT_EQ (table, std::vector<float> (row.begin(), row.begin() + 100));
        EXPECT_EQ (program.mono, row[100] != 0.0f);

        for (const auto& [id, column] : overridden)
            EXPECT_EQ (program.effectValues[(size_t) valueTreeNames.indexOf (id)], row[(size_t) column]) << id;

        // These four effect parameters take the same value in every factory program, whatever the
        // row says.
        EXPECT_EQ (program.effectValues[(size_t) valueTreeNames.indexOf ("REVERBDRYLEVEL")], 0.5f);
        EXPECT_EQ (program.effectValues[(size_t) valueTreeNames.indexOf ("CHORUSDELAY")], 1.0f);
        EXPECT_EQ (program.effectValues[(size_t) valueTreeNames.indexOf ("DISTCUTOFF")], 20000.0f);
        EXPECT_EQ (program.effectValues[(size_t) valueTreeNames.indexOf ("EFFECTDRYWET")], 1.0f);

        // All 144 pairs are checked, so a connection beyond the chain fails as well as a missing
        // one. The level is 0.95 for each pair, connected or not.
        for (int s = 0; s < 12; ++s)
        {
            for (int d = 0; d < 12; ++d)
            {
                EXPECT_EQ (program.connections[(size_t) s][(size_t) d], isChainEdge (s, d) ? 1 : 0);
                EXPECT_EQ (program.connectionLevels[(size_t) s][(size_t) d], 0.95f);
            }
        }

        EXPECT_EQ (program.nodeX, (std::vector<int> { 100, 650, 400, 250, 160, 270, 380, 490, 600, 710, 820, 900 }));
        EXPECT_EQ (program.nodeY, (std::vector<int> { 100, 100, 100, 100, 200, 200, 200, 200, 200, 200, 200, 100 }));
    }
}

// clang-format off
TEST (FactoryTable, FirstTwoRowsAreTheOriginalSounds)
{
    // The row is built in column order: 4 envelopes of 6 values fill columns 0 to 23, 2 groups of
    // 3 fill 24 to 29, 2 groups of 5 fill 30 to 39, then come 40 zeros up to column 79 and 21
    // values for 80 to 100.
    std::vector<float> neutral;
    for (int envelope = 0; envelope < 4; ++envelope)
        neutral.insert (neutral.end(), { 0.01f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f });
    for (int path = 0; path < 2; ++path)
        neutral.insert (neutral.end(), { 0.99f, 0.3f, 0.0f });
    for (int path = 0; path < 2; ++path)
        neutral.insert (neutral.end(), { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f });
    neutral.insert (neutral.end(), 40, 0.0f);
    neutral.insert (neutral.end(), { 0.0f, 0.5f, 0.0f, 0.2f, 0.0f, 0.0f, 0.2f, 0.2f, 0.2f, 0.0f, 0.1f, 10.0f, 0.0f, 0.1f, 0.0f,
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f });
    // Checked before the comparison, so that a miscounted group above shows up as a wrong size and
    // not as a puzzling difference.
    ASSERT_EQ (neutral.size(), 101u);
    EXPECT_EQ (param[0], neutral);
    // clang-format on

    // clang-format off
    auto second = neutral;
    for (const auto& [column, value] : std::vector<std::pair<int, float>> {
             { 1, 0.59f }, { 2, 1.0f }, { 3, 0.01f }, { 9, 0.01f }, { 30, 0.0f }, { 31, 4.0f }, { 36, 1.0f },
             { 37, -2.0f }, { 95, 0.345719f }, { 99, 1.5f }, { 100, 1.0f } })
        second[(size_t) column] = value;
    EXPECT_EQ (param[1], second);
}
// clang-format on

TEST (FactoryTable, DesignedRowsAreDistinctAndInsideEveryRange)
{
    const auto& rows = ProgramLayout::tableRows();

    // Rows 0 and 1 are pinned value by value in the test above and are left out here, since not
    // all of their values lie in range: row 0 stores 0 for "oscsync", which is clamped to 1 when
    // the program is applied.
    for (int i = 2; i < NUM_OF_DEFAULT_PRESET; ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_EQ (param[i].size(), 101u);

        // The layout's rows and the table's columns share one order, so c indexes both. The mono
        // column is checked on its own further down.
        for (size_t c = 0; c < rows.size(); ++c)
        {
            const auto& row = *rows[c];
            const auto value = param[i][c];
            EXPECT_GE (value, (float) row.minValue) << row.id;
            EXPECT_LE (value, (float) row.maxValue) << row.id;
            // A row whose kind is not 0 holds a whole number, so a fraction there would be a
            // mistake in the table.
            if (row.kind != 0.0f)
            {
                EXPECT_EQ (value, std::round (value)) << row.id;
            }
        }

        // The delay time drives an effect parameter that ends at one second.
        EXPECT_LE (param[i][81], 1.0f);
        // Any value other than 0 would switch mono on, but the table is held to exactly 0 or 1.
        EXPECT_TRUE (param[i][100] == 0.0f || param[i][100] == 1.0f);

        // Comparing with the earlier rows is enough to reach each pair once, and it includes rows
        // 0 and 1.
        for (int j = 0; j < i; ++j)
            EXPECT_NE (param[i], param[j]) << "same as row " << j;
    }
}

//==================================================================================================
TEST_F (ProgramTest, ApplyingAProgramWritesParametersAndReroutesTheNextBlock)
{
    ProcessorHarness::resetToFactoryBank (*processor);
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // One block with the starting parameters sets up the direct route from 0 to 11. The chain
    // expected later lacks that edge, so the change of route is visible.
    processor->processBlock (buffer, midi);
    ASSERT_EQ (ProcessorHarness::effectMatrixOf (*processor)[0][11], 1);

    processor->setCurrentProgram (1);

    EXPECT_EQ (processor->getCurrentProgram(), 1);
    EXPECT_EQ (raw ("oscsync"), 1.0f); // stored 0, clamped to the range
    EXPECT_EQ (raw ("EFFECTCONN0-3"), 1.0f);
    EXPECT_EQ (raw ("EFFECTCONN0-11"), 0.0f);
    EXPECT_EQ (raw ("XCOORD1"), 650.0f);
    EXPECT_EQ (raw ("YCOORD4"), 200.0f);
    // Choosing a program only writes the parameters and marks the routing as changed. The effect
    // matrix follows in the next processBlock, which is why it is checked after that call.
    EXPECT_TRUE (ProcessorHarness::routingDirtyOf (*processor).load());

    processor->processBlock (buffer, midi);

    for (int s = 0; s < 12; ++s)
        for (int d = 0; d < 12; ++d)
            EXPECT_EQ (ProcessorHarness::effectMatrixOf (*processor)[(size_t) s][(size_t) d], isChainEdge (s, d) ? 1 : 0) << s << "-" << d;

    // In a plain chain each node after the first has exactly one input. Node 0 is the start and
    // nodes 4 to 10 are not connected, so they have none.
    for (int node = 0; node < 12; ++node)
        EXPECT_EQ (ProcessorHarness::effectCountsOf (*processor)[(size_t) node].inputs, (node == 3 || node == 2 || node == 1 || node == 11) ? 1 : 0) << node;

    // Program numbers are one ahead of table rows because of "Init", so program 2 is row 1 of the
    // factory table.
    processor->setCurrentProgram (2);
    EXPECT_EQ (raw ("syhthMono"), 1.0f);
    EXPECT_EQ (raw ("waveselect"), 4.0f);
    EXPECT_EQ (raw ("ocatave2"), -2.0f);
    // The value passes through the parameter's normalised range, so it may come back slightly
    // rounded.
    EXPECT_NEAR (raw ("ring"), 0.345719f, 1e-6f);
    EXPECT_FLOAT_EQ (raw ("volumegen"), 1.5f);
    EXPECT_FLOAT_EQ (raw ("releaseEnvAmp2"), 0.01f);
}

TEST_F (ProgramTest, InitAndNumbersOutsideTheBankChangeNothing)
{
    ProcessorHarness::resetToFactoryBank (*processor);
    // Starting from program 3 rather than 0 tells an ignored number apart from one that falls back
    // to "Init".
    processor->setCurrentProgram (3);
    // This edit differs from what program 3 stores, so applying program 3 again by accident would
    // be noticed too.
    ParameterWrites::setPlainValue (processor->getValueTreeState(), "cutoff", 0.123);
    const auto before = allRawValues();

    // These are "Init", the first number past the 49 programs, a negative number and one far
    // outside.
    for (int number : { 0, 50, -1, 1000 })
    {
        processor->setCurrentProgram (number);
        EXPECT_EQ (processor->getCurrentProgram(), 3);
        EXPECT_EQ (allRawValues(), before);
    }
}

TEST_F (ProgramTest, CapturedProgramRecreatesEveryParameterInAnotherInstance)
{
    ProcessorHarness::resetToFactoryBank (*processor);
    processor->setCurrentProgram (20);
    processor->randomizeParam();
    // These writes put known values into a connection, its level, a node position, a mode and the
    // mono switch, so each of these kinds is covered whatever the randomizer picks.
    ParameterWrites::setPlainValue (processor->getValueTreeState(), "EFFECTCONN4-7", 1);
    ParameterWrites::setPlainValue (processor->getValueTreeState(), "PAREFFECTCONNVOL4-7", 0.3);
    ParameterWrites::setPlainValue (processor->getValueTreeState(), "XCOORD7", 1234);
    ParameterWrites::setPlainValue (processor->getValueTreeState(), "DISTMODE", 5);
    ParameterWrites::setPlainValue (processor->getValueTreeState(), "syhthMono", true);

    ProcessorHarness::appendProgram (*processor, ProcessorHarness::captureCurrentProgram (*processor, "Mine"));
    // The bank has to be on disk before the next instance is built, because that instance loads it
    // while being constructed.
    processor->writePresetToFileJSON();

    QuorlSynthAudioProcessor other;
    // The 49 factory programs plus the captured one make 50, and "Mine" is the last, so its number
    // is 50 as well.
    ASSERT_EQ (ProcessorHarness::numProgramsInBankOf (other), 50);
    EXPECT_EQ (other.getProgramName (50), "Mine");
    other.setCurrentProgram (50);

    // Applying a program goes through each parameter's normalised range, as host automation does;
    // for a random value that round trip can move the last bit of the float (0.5979778 in 0.1..2
    // comes back one step higher), so equality here is to within float rounding.
    const auto expected = allRawValues();
    const auto& parameters = other.getParameters();
    // The loop below indexes expected by the other instance's parameters, so the test stops here
    // if the sizes differ.
    ASSERT_EQ ((size_t) parameters.size(), expected.size());
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = static_cast<juce::RangedAudioParameter*> (parameters[i]);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), expected[(size_t) i]) << parameter->paramID;
    }
}

TEST_F (ProgramTest, EachInstanceWritesOnlyTheBankItLoaded)
{
    ASSERT_TRUE (PresetBankFile::write (folder.getChildFile ("Lead.json"), { QuorlSynthProgram ("L1"), QuorlSynthProgram ("L2") }));
    ASSERT_TRUE (PresetBankFile::write (folder.getChildFile ("Pad.json"), { QuorlSynthProgram ("P1") }));

    // Both instances use the same store folder and differ only in the bank they load from it.
    QuorlSynthAudioProcessor other;
    processor->setAndGetPresetJson ("Lead");
    other.setAndGetPresetJson ("Pad");

    ProcessorHarness::appendProgram (*processor, QuorlSynthProgram ("L3"));
    processor->writePresetToFileJSON();
    // Programs are counted from 1 here, so this removes "P1" and leaves the bank empty.
    ProcessorHarness::removeProgram (other, 1);
    other.writePresetToFileJSON();

    // Lead gains "L3" and Pad loses its only program. If either save had gone to the other's file,
    // or to a shared one, the sizes would not be 3 and 0.
    EXPECT_EQ (PresetBankFile::read (folder.getChildFile ("Lead.json")).size(), 3u);
    EXPECT_EQ (PresetBankFile::read (folder.getChildFile ("Pad.json")).size(), 0u);
}

TEST_F (ProgramTest, SavingIntoTheLegacyBankKeepsItsPresets)
{
    const auto legacy = folder.getChildFile ("QuorlSynthPresetsV3.json");
    // The presets carry nothing but a name, and they still have to load as programs.
    legacy.replaceWithText ("{ \"Presets\": [ { \"PresetName\": \"Old 1\" }, { \"PresetName\": \"Old 2\" } ] }");

    processor->setAndGetPresetJson ("QuorlSynthPresetsV3");
    ASSERT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 2);

    ProcessorHarness::appendProgram (*processor, ProcessorHarness::captureCurrentProgram (*processor, "New"));
    processor->writePresetToFileJSON();
    // Loading the bank again makes the checks below look at what was written to the file, not at
    // what was still in memory.
    processor->setAndGetPresetJson ("QuorlSynthPresetsV3");

    ASSERT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 3);
    // The old presets keep their order and the new one goes to the end.
    EXPECT_EQ (processor->getProgramName (1), "Old 1");
    EXPECT_EQ (processor->getProgramName (3), "New");
}

TEST_F (ProgramTest, BankNamesWithPathsStayInsideTheStoreFolder)
{
    const auto outside = folder.getParentDirectory().getChildFile ("escaped.json");
    // Removes a file that an earlier run may have left, so that its existence later can only come
    // from this test.
    outside.deleteFile();

    // Taken literally, this name would lead to the file above, next to the store folder.
    processor->setAndGetPresetJson ("../escaped");
    ProcessorHarness::appendProgram (*processor, QuorlSynthProgram ("x"));
    processor->writePresetToFileJSON();

    EXPECT_FALSE (outside.exists());
    EXPECT_EQ (processor->resourceJsonFile().getParentDirectory(), folder);
    EXPECT_TRUE (processor->resourceJsonFile().existsAsFile());

    // A name with nothing usable keeps the loaded bank.
    const auto loaded = processor->resourceJsonFile();
    // The bank still holds the one program appended above, so a count of 1 shows that it was
    // neither emptied nor replaced.
    processor->setAndGetPresetJson ("..");
    EXPECT_EQ (processor->resourceJsonFile(), loaded);
    EXPECT_EQ (ProcessorHarness::numProgramsInBankOf (*processor), 1);
}

//==================================================================================================
TEST_F (ProgramTest, ExportReproducesTheFactoryTable)
{
    ProcessorHarness::resetToFactoryBank (*processor);
    const auto bank = folder.getChildFile ("Factory.json");
    // With the file gone, its presence after the export proves that the export wrote it.
    bank.deleteFile();

    ProcessorHarness::exportProgramTable (*processor);

    const auto text = folder.getChildFile ("PimSynth.txt").loadFileAsString().toStdString();
    // The text is C++ source that defines the factory table, so the header is compared character
    // by character, including the line that holds a single space.
    const std::string header = "#pragma once\n#define NUM_OF_DEFAULT_PRESET 49\n \nstd::vector<float>param[NUM_OF_DEFAULT_PRESET] = {\n";
    ASSERT_EQ (text.substr (0, header.size()), header);
    // The sizes are unsigned, and subtracting 5 from a shorter text would wrap around in the next
    // line.
    ASSERT_GE (text.size(), 5u);
    EXPECT_EQ (text.substr (text.size() - 5), "}}; \n");
    EXPECT_TRUE (bank.existsAsFile()); // the export also rewrites the bank

    std::istringstream lines (text.substr (header.size()));
    std::string line;
    int row = 0;
    // A line is read before the row count is tested, so whatever follows the 49th row is never
    // parsed as one.
    while (std::getline (lines, line) && row < 49)
    {
        SCOPED_TRACE (row);
        ASSERT_EQ (line.front(), '{');
        // Keeps what stands between the braces: "{0.1,0.2}," has its closing brace at index 8, so
        // 7 characters are taken from index 1, giving "0.1,0.2". Cutting at the first closing
        // brace also handles the last row, which ends in "}}; ".
        line = line.substr (1, line.find ('}') - 1);

        std::istringstream values (line);
        std::string value;
        size_t column = 0;
        while (std::getline (values, value, ','))
        {
            // Stops before a surplus value would be looked up past the end of the table row.
            ASSERT_LT (column, 101u);
            // Each number has exactly six digits after the point, as in 0.345719.
            EXPECT_EQ (value.substr (value.find ('.') + 1).size(), 6u) << value;
            // Rounding to six decimals moves a value by at most 5e-7; the limit leaves a little
            // room for the float conversion.
            EXPECT_NEAR (std::stod (value), param[row][column], 5.1e-7) << "column " << column;
            ++column;
        }
        // The loop accepts rows that are too short, so the number of columns is checked once the
        // row is done.
        EXPECT_EQ (column, 101u);
        ++row;
    }
    // A file that ends early would only end the loop, so the number of rows read has to be checked
    // as well.
    EXPECT_EQ (row, 49);
}

TEST_F (ProgramTest, ExportOfAnEmptyBankWritesNothing)
{
    // No factory reset comes first, so the bank is still as empty as SetUp left it.
    ProcessorHarness::exportProgramTable (*processor);
    EXPECT_FALSE (folder.getChildFile ("PimSynth.txt").exists());
}

//==================================================================================================
// A program change must reach the editor on the message thread, whichever thread the host uses.
class ProgramChangeSignalTest : public ProgramTest, private juce::ChangeListener
{
protected:
    // Ties JUCE's message manager to the fixture. The thread that creates the manager becomes the
    // message thread, which here is the one running the test.
    struct MessageThread
    {
        MessageThread() { juce::MessageManager::getInstance(); }
        ~MessageThread() { juce::MessageManager::deleteInstance(); }
    };

    std::unique_ptr<MessageThread> messageThread;
    int signals = 0;
    bool allOnMessageThread = true;

    // The message manager is made before the processor, so this thread already counts as the
    // message thread while the processor is built. The listener needs the processor's broadcaster
    // and therefore comes last.
    void SetUp() override
    {
        messageThread = std::make_unique<MessageThread>();
        ProgramTest::SetUp();
        ProcessorHarness::resetToFactoryBank (*processor);
        processor->getProgramChangeBroadcaster().addChangeListener (this);
    }

    // Undoes SetUp in reverse: the listener leaves while the broadcaster still exists, and the
    // message manager outlives the processor.
    void TearDown() override
    {
        processor->getProgramChangeBroadcaster().removeChangeListener (this);
        ProgramTest::TearDown();
        messageThread.reset();
    }

    // Counts the signals and remembers a wrong thread: one call from elsewhere turns
    // allOnMessageThread false for the rest of the test.
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++signals;
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
};

TEST_F (ProgramChangeSignalTest, ChangeOnTheMessageThreadIsSignalled)
{
    processor->setCurrentProgram (2);
    // Change messages are delivered asynchronously and no message loop runs in the test, so the
    // pending one is delivered by hand.
    processor->getProgramChangeBroadcaster().dispatchPendingMessages();

    EXPECT_EQ (signals, 1);
    EXPECT_EQ (raw ("waveselect"), 4.0f);
}

// The host's thread only hands the number over (the host hears it back at once); the message
// thread applies the program and signals it.
TEST_F (ProgramChangeSignalTest, ChangeFromAHostThreadIsAppliedAndSignalledOnTheMessageThread)
{
    // Cleared here so that the flag, when it is set again below, can only stem from applying
    // program 2.
    ProcessorHarness::routingDirtyOf (*processor) = false;
    const auto waveBefore = raw ("waveselect");

    std::thread hostThread ([this] { processor->setCurrentProgram (2); });
    // Joining first means that the hand-over is complete, so the checks that nothing was applied
    // yet are not merely too early.
    hostThread.join();

    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_EQ (raw ("waveselect"), waveBefore); // nothing applied on the host's thread
    EXPECT_FALSE (ProcessorHarness::routingDirtyOf (*processor).load());

    EXPECT_TRUE (ProcessorHarness::applyHandedOverProgram (*processor)); // what the message thread's timer does
    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_EQ (raw ("waveselect"), 4.0f);
    EXPECT_EQ (raw ("syhthMono"), 1.0f);
    EXPECT_EQ (raw ("EFFECTCONN0-11"), 0.0f);
    EXPECT_TRUE (ProcessorHarness::routingDirtyOf (*processor).load());

    processor->getProgramChangeBroadcaster().dispatchPendingMessages();
    // One program change gives one signal, although it passed through two threads.
    EXPECT_EQ (signals, 1);
    EXPECT_TRUE (allOnMessageThread);
}

//==================================================================================================
// The same processor with a message thread: the host's calls come in on it, as they do where the
// player's edits are recorded (those of an open editor).
class ProgramTestOnMessageThread : public ProgramTest
{
    // As a member it also lives until after TearDown, which destroys the processor.
    juce::ScopedJuceInitialiser_GUI messageThread; // made before SetUp makes the processor
};

// What a host or a session does for hours: programs and randomizer passes one after another, the
// state saved in between (which writes every parameter into the tree). None of it may pile up
// anything: the state tree and the saved state end as they were after the first round, and with no
// editor open nothing of it is the player's edit, so the undo history stays empty.
TEST_F (ProgramTestOnMessageThread, ProgramsAndRandomizerPassesKeepNoGrowingUndoHistory)
{
    ProcessorHarness::resetToFactoryBank (*processor);

    // Nodes and properties of the whole state tree.
    const std::function<int (const juce::ValueTree&)> treeSize = [&] (const juce::ValueTree& tree) {
        int size = 1 + tree.getNumProperties();
        for (const auto& child : tree)
            size += treeSize (child);
        return size;
    };

    // The size of a saved state can depend on the values in it. Both measurements therefore apply
    // program 1 first, so that only something piled up could make them differ.
    const auto savedWithProgramOne = [this] {
        processor->setCurrentProgram (1);
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return state;
    };

    // Even passes choose a program and odd ones randomize, and each ends with a save. Pass 50, for
    // example, chooses program 1 + 50 % 49 = 2.
    const auto pass = [this] (int number) {
        if (number % 2 == 0)
            processor->setCurrentProgram (1 + number % 49);
        else
            processor->randomizeParam();

        juce::MemoryBlock state;
        processor->getStateInformation (state);
    };

    // The first round lets anything that is created once settle before the sizes are taken. Its 50
    // even passes reach all 49 programs: 0 to 48 give the odd program numbers, 50 to 96 the even
    // ones, and 98 gives program 1 again.
    for (int number = 0; number < 100; ++number)
        pass (number);
    const auto firstState = savedWithProgramOne();
    const auto firstTreeSize = treeSize (processor->getValueTreeState().state);

    for (int number = 0; number < 500; ++number)
        pass (number);

    // The tree size counts nodes and properties but not their values, so it can be compared
    // without going back to program 1.
    EXPECT_EQ (treeSize (processor->getValueTreeState().state), firstTreeSize);
    EXPECT_EQ (savedWithProgramOne().getSize(), firstState.getSize());
    EXPECT_EQ (processor->getPlayerEdits().getNumUndoSteps(), 0u);
    EXPECT_EQ (processor->getPlayerEdits().getBytesUsed(), 0u);
}

// Hosts switch programs and ask for the current one from threads of their own.
TEST_F (ProgramTest, CurrentProgramIsSharedSafelyBetweenHostThreads)
{
    ProcessorHarness::resetToFactoryBank (*processor);

    std::atomic<bool> done { false };
    std::thread hostThread ([&] {
        // The numbers run from 1 to 49 and start over, so each call names a program that exists.
        for (int i = 0; i < 200; ++i)
            processor->setCurrentProgram (1 + i % 49);
        done = true;
    });

    bool everyReadInRange = true;
    // Which number a read returns depends on timing, so only its range is checked; 0 is allowed
    // because the first change may not have arrived yet.
    while (! done.load())
    {
        const auto current = processor->getCurrentProgram();
        everyReadInRange = everyReadInRange && current >= 0 && current <= 49;
    }
    // After the join no more changes can come, so the last one must be current: 199 % 49 is 3,
    // which makes it program 4.
    hostThread.join();

    EXPECT_TRUE (everyReadInRange);
    EXPECT_EQ (processor->getCurrentProgram(), 1 + 199 % 49);
}

// A host edit lands on the parameter only; the program applied again must still win over it,
// however stale the parameter tree is at that moment.
TEST_F (ProgramTest, ProgramReappliedAfterAnEditWins)
{
    ProcessorHarness::resetToFactoryBank (*processor);
    processor->setCurrentProgram (1);
    // Read back after the program was applied, so clamping and rounding are already in these
    // values and the later comparison can be exact.
    const auto programValues = allRawValues();

    auto& parameters = processor->getParameters();
    // The fixed seed gives the same edits in every run.
    juce::Random random (3);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        // The call takes a normalised value, so a random number from 0 to 1 is valid for every
        // parameter whatever its range.
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (random.nextFloat());

        // Program 1 is already the current one. Choosing it again must write all its values and
        // not be skipped as no change.
        processor->setCurrentProgram (1);
        EXPECT_EQ (allRawValues(), programValues);
    }
}
