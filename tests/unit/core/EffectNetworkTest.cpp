// Labels: none
#include "effects/EffectProcessData.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr float synthLevel = 0.4f;
constexpr float edgeVolume = 0.95f; // every edge's default
constexpr float masterVolume = 0.5f; // "volumegen" default

// A harness whose synthesiser holds one note of constant output.
struct NetworkTest : public ::testing::Test
{
    void SetUp() override
    {
        harness.useConstantVoice (synthLevel);
        harness.set ("TREMOLODEPTH", 0.0f); // the tremolo then passes its input unchanged
    }

    // Renders a warm-up block (edges fade in during their first block), then the block to check.
    juce::AudioBuffer<float> settle()
    {
        harness.renderWithNoteOn (harness.blockSize);
        return harness.render (harness.blockSize);
    }

    ProcessorHarness harness;
};

void expectConstant (const juce::AudioBuffer<float>& buffer, float expected, int channels = 2)
{
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); i += 37)
            ASSERT_NEAR (buffer.getSample (ch, i), expected, 1.0e-5f) << "channel " << ch << " sample " << i;
}
} // namespace

TEST (EffectNodes, TableHoldsTheTwelveNodesInOrder)
{
    const char* names[] { "In", "Reverb", "Delay", "Chorus", "Phasor", "Distortion", "Decimator", "Vibrato", "Tremola", "PitchShift", "CombFilter", "Out" };
    ASSERT_EQ (effectProcessData.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (effectProcessData[(size_t) i].index, i);
        EXPECT_EQ (effectProcessData[(size_t) i].name, names[i]);
    }
    EXPECT_EQ (effectProcessData[1].colour, juce::Colour (0xFF91B2C7));
    EXPECT_EQ (effectProcessData[10].colour, juce::Colour (0xFFFCFFE9));
}

TEST_F (NetworkTest, DefaultRouteFadesInThenCarriesTheSynthAtEdgeVolume)
{
    const auto first = harness.renderWithNoteOn (harness.blockSize);
    EXPECT_NEAR (first.getSample (0, 0), 0.0f, 1.0e-6f); // the new edge starts from silence
    EXPECT_GT (first.getSample (0, harness.blockSize - 1), 0.9f * synthLevel * edgeVolume * masterVolume);

    expectConstant (harness.render (harness.blockSize), synthLevel * edgeVolume * masterVolume);
}

TEST_F (NetworkTest, TwoInputsIntoANodeAreAveraged)
{
    // In -> Tremolo -> Out plus In -> Out: "Out" has two inputs, each at half its edge volume.
    harness.connect (0, 8);
    harness.connect (8, 11);
    const auto viaTremolo = synthLevel * edgeVolume;
    expectConstant (settle(), (viaTremolo * edgeVolume / 2 + synthLevel * edgeVolume / 2) * masterVolume);
}

TEST_F (NetworkTest, EdgeVolumesScaleEachConnection)
{
    harness.set ("PAREFFECTCONNVOL0-11", 0.25f);
    expectConstant (settle(), synthLevel * 0.25f * masterVolume);
}

TEST_F (NetworkTest, ACycleNeitherHangsNorSounds)
{
    // In -> Delay -> Chorus -> Delay, Chorus -> Out: the cycle waits for an input that never comes.
    harness.disconnectAll();
    harness.connect (0, 2);
    harness.connect (2, 3);
    harness.connect (3, 2);
    harness.connect (3, 11);
    expectConstant (settle(), 0.0f);
}

TEST_F (NetworkTest, UnreachableNodesStaySilent)
{
    harness.disconnectAll();
    harness.connect (1, 11); // Reverb -> Out, but nothing feeds the reverb
    expectConstant (settle(), 0.0f);
}

TEST_F (NetworkTest, NodeRunsOnceAfterItsLastInputFromAnotherBranch)
{
    // Tremolo is fed by In directly and by In -> PitchShift; it must run after both arrive and
    // pass on their average exactly once.
    harness.disconnectAll();
    harness.set ("PITCHVALUE", 0.0f);
    harness.connect (0, 8);
    harness.connect (0, 9);
    harness.connect (9, 8);
    harness.connect (8, 11);

    auto& counts = harness.effectCounts();
    settle();
    EXPECT_EQ (counts[8].inputs, 2);
    EXPECT_EQ (counts[8].pending, 0);
    EXPECT_EQ (counts[11].inputs, 1);
    EXPECT_EQ (counts[11].pending, 0);
}

TEST_F (NetworkTest, DryWetZeroGivesTheDryInputAndChangesRamp)
{
    harness.set ("EFFECTDRYWET", 0.0f);
    expectConstant (settle(), synthLevel * masterVolume);

    harness.set ("EFFECTDRYWET", 1.0f);
    const auto ramp = harness.render (harness.blockSize);
    EXPECT_NEAR (ramp.getSample (0, 0), synthLevel * masterVolume, 1.0e-3f);
    EXPECT_NEAR (ramp.getSample (0, harness.blockSize - 1), synthLevel * edgeVolume * masterVolume, 1.0e-3f);
    const auto middle = ramp.getSample (0, harness.blockSize / 2);
    EXPECT_LT (middle, synthLevel * masterVolume);
    EXPECT_GT (middle, synthLevel * edgeVolume * masterVolume);
}

TEST_F (NetworkTest, RoutingFollowsHostAutomationAndStateRestore)
{
    expectConstant (settle(), synthLevel * edgeVolume * masterVolume);

    harness.set ("EFFECTCONN0-11", 0.0f); // as host automation
    harness.render (harness.blockSize);
    expectConstant (harness.render (harness.blockSize), 0.0f);

    // A state saved with the default route, restored while audio runs, brings the route back.
    ProcessorHarness other;
    juce::MemoryBlock state;
    other.processor.getStateInformation (state);
    harness.processor.setStateInformation (state.getData(), (int) state.getSize());
    harness.render (harness.blockSize);
    expectConstant (harness.render (harness.blockSize), synthLevel * edgeVolume * masterVolume);
}

TEST_F (NetworkTest, MatrixFromTheRoutingEditorReachesParametersAndAudio)
{
    std::vector<std::vector<int>> matrix (12, std::vector<int> (12, 0));
    matrix[0][8] = 1;
    matrix[8][11] = 1;
    harness.processor.seyEffectmatrixProcessor (matrix);

    // A second edit before the audio thread picked up the first is not lost.
    matrix[0][11] = 1;
    harness.processor.seyEffectmatrixProcessor (matrix);
    EXPECT_EQ (harness.raw ("EFFECTCONN0-8"), 1.0f);
    EXPECT_EQ (harness.raw ("EFFECTCONN0-11"), 1.0f);

    expectConstant (settle(), (synthLevel * edgeVolume * edgeVolume / 2 + synthLevel * edgeVolume / 2) * masterVolume);
}

TEST_F (NetworkTest, MonoHostBufferProcessesChannelZeroOnly)
{
    harness.renderWithNoteOn (harness.blockSize);
    const auto mono = harness.render (harness.blockSize, {}, 1);
    expectConstant (mono, synthLevel * edgeVolume * masterVolume, 1);

    const auto wide = harness.render (harness.blockSize, {}, 4);
    expectConstant (wide, synthLevel * edgeVolume * masterVolume, 2);
    for (int ch = 2; ch < 4; ++ch)
        EXPECT_EQ (wide.getMagnitude (ch, 0, harness.blockSize), 0.0f);
}

TEST_F (NetworkTest, BlocksLongerThanPreparedAreProcessedWhole)
{
    ProcessorHarness small (48000.0, 64);
    small.useConstantVoice (synthLevel);
    small.renderWithNoteOn (64);
    small.render (64);
    const auto big = small.render (1000);
    expectConstant (big, synthLevel * edgeVolume * masterVolume);
    EXPECT_NEAR (big.getSample (1, 999), synthLevel * edgeVolume * masterVolume, 1.0e-5f);
}

// Whenever an edge appears (the first connection, one deleted and made again, a program that
// brings it back) its contribution starts from silence and rises; when it goes away it falls to
// silence before it stops. The edge "In" -> "Out" carries the whole output here.
TEST (EdgeFades, AnEdgeFadesInWhenItAppearsAndOutWhenItGoes)
{
    juce::ScopedJuceInitialiser_GUI messageManager; // program changes post a change message
    const auto full = synthLevel * edgeVolume * masterVolume;

    struct Case
    {
        const char* name;
        std::function<void (ProcessorHarness&)> removeEdge; // empty: the edge is new
        std::function<void (ProcessorHarness&)> addEdge;
    };
    const auto disconnect = [] (ProcessorHarness& h) { h.connect (EffectNode::in, EffectNode::out, false); };
    const auto reconnect = [] (ProcessorHarness& h) { h.connect (EffectNode::in, EffectNode::out); };
    const Case cases[] {
        { "first connection", {}, [] (ProcessorHarness&) {} },
        { "deleted and re-added", disconnect, reconnect },
        { "program A -> B -> A", [] (ProcessorHarness& h) { h.processor.setCurrentProgram (ProcessorHarness::numProgramsInBankOf (h.processor)); },
          [] (ProcessorHarness& h) { h.processor.setCurrentProgram (ProcessorHarness::numProgramsInBankOf (h.processor) - 1); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        harness.useConstantVoice (synthLevel);
        const auto n = harness.blockSize;

        // Program A routes "In" -> "Out"; program B routes nothing, so its output is silence.
        harness.addProgram ("A");
        disconnect (harness);
        harness.addProgram ("B");
        reconnect (harness);

        if (c.removeEdge)
        {
            harness.renderWithNoteOn (n);
            ASSERT_NEAR (harness.render (n).getSample (0, 0), full, 1.0e-5f);

            c.removeEdge (harness);
            const auto leaving = harness.render (n);
            EXPECT_NEAR (leaving.getSample (0, 0), full, 1.0e-5f) << "the edge was cut off";
            EXPECT_LT (leaving.getSample (0, n - 1), 0.01f * full);
            for (int i = 1; i < n; ++i)
                ASSERT_LE (leaving.getSample (0, i), leaving.getSample (0, i - 1)) << "sample " << i;
            EXPECT_EQ (harness.render (n).getMagnitude (0, 0, n), 0.0f) << "the edge still plays";
        }

        c.addEdge (harness);
        const auto arriving = c.removeEdge ? harness.render (n) : harness.renderWithNoteOn (n);
        EXPECT_NEAR (arriving.getSample (0, 0), 0.0f, 1.0e-6f) << "the edge starts at its old level";
        EXPECT_GT (arriving.getSample (0, n - 1), 0.99f * full);
        for (int i = 1; i < n; ++i)
            ASSERT_GE (arriving.getSample (0, i), arriving.getSample (0, i - 1)) << "sample " << i;
    }
}
