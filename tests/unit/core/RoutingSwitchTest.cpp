// Labels: threaded
#include "effects/EffectProcessData.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// A routing change the plug-in makes itself writes many "EFFECTCONN" switches one after another.
// The audio thread must only ever run the routing before or after such a change, never a mixture:
// going from "In -> Out" to "In -> Tremola -> Out" by halves leaves a block with no path to "Out",
// which is heard as a click.
namespace
{
constexpr float routingSynthLevel = 0.4f;
constexpr int routingBlockSize = 64;

using Matrix = std::vector<std::vector<int>>;

Matrix emptyMatrix() { return Matrix (numEffectNodes, std::vector<int> (numEffectNodes, 0)); }

Matrix straightThrough()
{
    auto m = emptyMatrix();
    m[EffectNode::in][EffectNode::out] = 1;
    return m;
}

Matrix throughTremolo()
{
    auto m = emptyMatrix();
    m[EffectNode::in][EffectNode::tremolo] = 1;
    m[EffectNode::tremolo][EffectNode::out] = 1;
    return m;
}

bool outIsReachable (const std::vector<std::vector<int>>& matrix)
{
    bool reached[numEffectNodes] {};
    int stack[numEffectNodes * numEffectNodes] {};
    int top = 0;
    stack[top++] = EffectNode::in;
    reached[EffectNode::in] = true;
    while (top > 0)
    {
        const auto node = stack[--top];
        for (int d = 0; d < numEffectNodes; ++d)
            if (matrix[(size_t) node][(size_t) d] == 1 && ! reached[d])
            {
                reached[d] = true;
                stack[top++] = d;
            }
    }
    return reached[EffectNode::out];
}

void setRouting (ProcessorHarness& harness, const Matrix& matrix)
{
    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
            harness.connect (s, d, matrix[(size_t) s][(size_t) d] == 1);
}

// One way the plug-in itself switches between the two routings.
struct RoutingWriter
{
    const char* name;
    int flips;
    // Prepares whatever the writer needs (programs, state blobs) from a harness set up for audio.
    std::function<std::function<void (bool toTremolo)> (ProcessorHarness&)> make;
};

const RoutingWriter writers[] {
    { "routing editor", 4000,
      [] (ProcessorHarness& harness) -> std::function<void (bool)> {
          return [&harness] (bool toTremolo) {
              auto matrix = toTremolo ? throughTremolo() : straightThrough();
              harness.processor.seyEffectmatrixProcessor (matrix);
          };
      } },
    { "program change", 2000,
      [] (ProcessorHarness& harness) -> std::function<void (bool)> {
          auto& processor = harness.processor;
          {
              const juce::ScopedLock lock (ProcessorHarness::programListLockOf (processor));
              ProcessorHarness::programsOf (processor).clear();
          }
          setRouting (harness, straightThrough());
          ProcessorHarness::appendProgram (processor, ProcessorHarness::captureCurrentProgram (processor, "Straight"));
          setRouting (harness, throughTremolo());
          ProcessorHarness::appendProgram (processor, ProcessorHarness::captureCurrentProgram (processor, "Tremolo"));
          setRouting (harness, straightThrough());
          return [&processor] (bool toTremolo) { processor.setCurrentProgram (toTremolo ? 2 : 1); };
      } },
    { "state restore", 600,
      [] (ProcessorHarness& harness) -> std::function<void (bool)> {
          auto blob = [&harness] (const Matrix& m) {
              setRouting (harness, m);
              auto block = std::make_shared<juce::MemoryBlock>();
              harness.processor.getStateInformation (*block);
              return block;
          };
          const auto tremolo = blob (throughTremolo());
          const auto straight = blob (straightThrough());
          return [&harness, tremolo, straight] (bool toTremolo) {
              const auto& state = toTremolo ? *tremolo : *straight;
              harness.processor.setStateInformation (state.getData(), (int) state.getSize());
          };
      } },
};
} // namespace

TEST (RoutingSwitch, AudioNeverRunsAHalfWrittenRouting)
{
    juce::ScopedJuceInitialiser_GUI messageManager; // program changes post a change message

    for (const auto& writer : writers)
    {
        SCOPED_TRACE (writer.name);
        ProcessorHarness harness (48000.0, routingBlockSize);
        harness.useConstantVoice (routingSynthLevel);
        harness.set ("TREMOLODEPTH", 0.0f); // the tremolo then passes its input unchanged
        harness.set ("EFFECTDRYWET", 1.0f); // nothing of the dry signal hides a broken path
        const auto flip = writer.make (harness);
        harness.renderWithNoteOn (routingBlockSize);
        harness.render (routingBlockSize);

        std::atomic<bool> stop { false };
        std::atomic<int> blocksWithoutPath { 0 }, silentBlocks { 0 }, straightBlocks { 0 }, tremoloBlocks { 0 }, blocks { 0 };

        std::thread audio ([&] {
            auto& processor = harness.processor;
            juce::AudioBuffer<float> buffer (2, routingBlockSize);
            juce::MidiBuffer midi;
            while (! stop.load())
            {
                processor.processBlock (buffer, midi);
                const auto& matrix = ProcessorHarness::effectMatrixOf (processor); // owned by this thread
                if (! outIsReachable (matrix))
                    ++blocksWithoutPath;
                if (buffer.getMagnitude (0, 0, routingBlockSize) < 0.25f * routingSynthLevel)
                    ++silentBlocks;
                if (matrix[EffectNode::in][EffectNode::out] == 1)
                    ++straightBlocks;
                if (matrix[EffectNode::in][EffectNode::tremolo] == 1)
                    ++tremoloBlocks;
                ++blocks;
            }
        });

        // Each flip overlaps the blocks the audio thread keeps running; before the next one the
        // audio thread gets to finish a block, so a slow build (sanitizers) cannot starve it of
        // the quiet moment it needs to take a routing over.
        for (int i = 0; i < writer.flips; ++i)
        {
            const auto before = blocks.load();
            flip (i % 2 == 0);
            for (const auto giveUp = juce::Time::getMillisecondCounter() + 1000;
                 blocks.load() < before + 2 && juce::Time::getMillisecondCounter() < giveUp;)
                std::this_thread::yield();
        }

        stop = true;
        audio.join();

        // The last routing written is the one that plays.
        harness.render (routingBlockSize);
        const auto lastWasTremolo = (writer.flips - 1) % 2 == 0;
        EXPECT_EQ (harness.effectMatrix()[EffectNode::in][EffectNode::out], lastWasTremolo ? 0 : 1);
        EXPECT_EQ (harness.effectMatrix()[EffectNode::in][EffectNode::tremolo], lastWasTremolo ? 1 : 0);

        EXPECT_EQ (blocksWithoutPath.load(), 0);
        EXPECT_EQ (silentBlocks.load(), 0);
        // Both routings really played: a switch that never reloads would pass the checks above.
        EXPECT_GT (straightBlocks.load(), 10);
        EXPECT_GT (tremoloBlocks.load(), 10);
    }
}

TEST (RoutingSwitch, HostAutomationOfOneSwitchActsOnTheNextBlock)
{
    ProcessorHarness harness (48000.0, routingBlockSize);
    harness.render (routingBlockSize);
    ASSERT_EQ (harness.effectMatrix()[EffectNode::in][EffectNode::out], 1);

    struct Case
    {
        int from, to;
        bool connected;
    };
    const Case cases[] { { EffectNode::in, EffectNode::delay, true },
                         { EffectNode::delay, EffectNode::out, true },
                         { EffectNode::in, EffectNode::out, false } };
    for (const auto& c : cases)
    {
        harness.connect (c.from, c.to, c.connected);
        harness.render (routingBlockSize);
        EXPECT_EQ (harness.effectMatrix()[(size_t) c.from][(size_t) c.to], c.connected ? 1 : 0)
            << c.from << " -> " << c.to;
    }
}
