// Labels: none
#include "effects/EffectNetwork.h"
#include "helpers/AllocationCounter.h"
#include "helpers/EffectValuesFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

// The network on its own: routing values, effect values and the two routing hand-overs owned by the
// test, as the processor owns them.
namespace
{
constexpr double rigSampleRate = 48000.0;
// Blocks of 150 samples, used further down, exceed this and are worked off in pieces of 64, 64 and
// 22.
constexpr int rigBlockSize = 64;

using Edge = std::pair<int, int>;

// routing holds the addresses of the switches and levels in this object, so a rig has to stay
// where it was made; its atomic members already rule out copying.
struct NetworkRig
{
    explicit NetworkRig (int blockSize = rigBlockSize)
    {
        for (int s = 0; s < numEffectNodes; ++s)
        {
            for (int d = 0; d < numEffectNodes; ++d)
            {
                switches[s][d].store (0.0f);
                levels[s][d].store (0.95f);
                routing.switches[s][d] = &switches[s][d];
                routing.levels[s][d] = &levels[s][d];
            }
        }
        // Comes last, when the routing pointers are set and the values behind them are
        // initialised.
        network.prepare ({ rigSampleRate, (juce::uint32) blockSize, 2 });
    }

    void route (const std::vector<Edge>& edges)
    {
        for (auto& row : switches)
            for (auto& value : row)
                value.store (0.0f);
        for (const auto& [from, to] : edges)
            switches[from][to].store (1.0f);
    }

    std::atomic<float> switches[numEffectNodes][numEffectNodes];
    std::atomic<float> levels[numEffectNodes][numEffectNodes];
    RoutingParameters::RawValues routing;
    EffectValuesFixture effects;
    RoutingChangeSequence changes;
    std::atomic<bool> dirty { true };
    // Declared after the members its initialiser uses, so they are constructed before the network
    // and destroyed after it.
    EffectNetwork network { effects.values, routing, changes, dirty };
};

//==================================================================================================
// The walk the running order has to match to the bit, node buffer by node buffer: a node runs the
// moment its last input arrives and at once hands its result on, in node order, before the node
// that fed it goes on. Edges appear from silence; edges that go fade out over one more block,
// unless old and new routing together would hold a node back.
class DepthFirstWalk
{
public:
    DepthFirstWalk (const EffectValues& valuesToUse, const NetworkRig& rigToUse)
        : values (valuesToUse), rig (rigToUse), lastDryWet (values[EffectParam::effectDryWet]->load())
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        maxBlockSize = (int) spec.maximumBlockSize;
        for (auto& b : buffers)
            b.setSize (2, maxBlockSize);
        // The fold prepares the effects one after another in tuple order.
        std::apply ([&spec] (auto&... effect) { (effect.prepare (spec), ...); }, effects);
    }

    // The routing is read once per call, not once per piece, so a change takes hold at the start
    // of a block and its fades are over after the first piece.
    void process (juce::AudioBuffer<float>& buffer, int numChannels, double bpm)
    {
        reload();
        context = { numChannels, 0, bpm };
        for (int start = 0; start < buffer.getNumSamples(); start += maxBlockSize)
            runPiece (buffer, start, juce::jmin (maxBlockSize, buffer.getNumSamples() - start));
    }

private:
    // Compares the switches with the matrix from the last call and sorts edges into new, staying
    // and fading. A staying edge keeps its gain, so its next ramp starts where the last one ended.
    void reload()
    {
        int read[numEffectNodes][numEffectNodes];
        // On the first call the routing counts as changed even if it equals the zeroed matrix.
        auto changed = first;
        for (int s = 0; s < numEffectNodes; ++s)
            for (int d = 0; d < numEffectNodes; ++d)
            {
                read[s][d] = (int) rig.switches[s][d].load();
                changed = changed || read[s][d] != matrix[s][d];
            }
        // Level changes do not need a reload, because walk reads the levels in each piece.
        if (! changed)
            return;
        first = false;

        anyFading = false;
        for (int s = 0; s < numEffectNodes; ++s)
            for (int d = 0; d < numEffectNodes; ++d)
            {
                const auto was = matrix[s][d] == 1, is = read[s][d] == 1;
                matrix[s][d] = read[s][d];
                if (! was && is)
                    gains[s][d] = 0.0f;
                // An edge whose gain is already zero has nothing to fade and is dropped at once.
                fading[s][d] = was && ! is && gains[s][d] != 0.0f;
                anyFading = anyFading || fading[s][d];
            }
        count();
        // Say In feeds 2 and 2 feeds 3; then 2 -> 3 goes while In -> 3 and 3 -> 2 arrive. With the
        // old edge still counted, 2 and 3 wait for each other, so the fade is cut and the new
        // routing runs alone. A loop within the new routing cuts the fades as well.
        if (anyFading && ! everyReachableNodeRuns())
            finishFades();
    }

    // Zeroing the gains covers edges whose source did not run and so never ramped down. The
    // recount is needed because a finished edge delivers nothing: a node still counting it would
    // wait forever.
    void finishFades()
    {
        if (! anyFading)
            return;
        for (int s = 0; s < numEffectNodes; ++s)
            for (int d = 0; d < numEffectNodes; ++d)
            {
                if (fading[s][d])
                    gains[s][d] = 0.0f;
                fading[s][d] = false;
            }
        anyFading = false;
        count();
    }

    // A fading edge still carries signal, so it counts as a connection until finishFades.
    bool routed (int s, int d) const { return matrix[s][d] == 1 || fading[s][d]; }

    void count()
    {
        for (auto& n : inputs)
            n = 0;
        countFrom (0);
    }

    // Follows a node only on its first arrival, which ends the recursion in loops and leaves nodes
    // that In cannot reach at zero. In itself is entered without being counted, so a loop back to
    // it expands it a second time: with 0 -> 0 and 0 -> 11 both nodes count 2 inputs, receive one,
    // and never run.
    void countFrom (int node)
    {
        for (int j = 0; j < numEffectNodes; ++j)
            if (routed (node, j) && inputs[j]++ <= 0)
                countFrom (j);
    }

    // Plays the run through without audio: a node becomes ready when its last counted input is
    // ticked off, and any count left above zero belongs to a node that would wait.
    bool everyReachableNodeRuns() const
    {
        int left[numEffectNodes];
        std::copy (std::begin (inputs), std::end (inputs), left);
        std::vector<int> ready { 0 };
        // The list grows during the loop, so it is walked by index; push_back may invalidate
        // iterators.
        for (size_t next = 0; next < ready.size(); ++next)
            for (int j = 0; j < numEffectNodes; ++j)
                if (routed (ready[next], j) && --left[j] == 0)
                    ready.push_back (j);
        for (auto n : left)
            if (n > 0)
                return false;
        return true;
    }

    void runPiece (juce::AudioBuffer<float>& buffer, int start, int n)
    {
        context.numSamples = n;
        // Nodes add their inputs into these buffers, so whatever the last piece left would
        // otherwise be summed in again.
        for (auto& b : buffers)
            b.clear();
        // For mono only channel 0 is filled. The second channel of In stays silent, and the
        // output's second channel stays cleared.
        for (int ch = 0; ch < context.numChannels; ++ch)
            buffers[0].copyFrom (ch, 0, buffer, ch, start, n);
        buffer.clear (start, n);
        std::copy (std::begin (inputs), std::end (inputs), pending);

        walk (0);

        // Wet comes from node 11 and dry from node 0, with gains that add up to 1 along the ramp.
        // Node 0 is read after the walk, so an edge from In to itself has already added to the dry
        // signal.
        const auto wet = values[EffectParam::effectDryWet]->load();
        for (int ch = 0; ch < context.numChannels; ++ch)
            buffer.copyFromWithRamp (ch, start, buffers[11].getReadPointer (ch), n, lastDryWet, wet);
        for (int ch = 0; ch < context.numChannels; ++ch)
            buffer.addFromWithRamp (ch, start, buffers[0].getReadPointer (ch), n, 1.0f - lastDryWet, 1.0f - wet);
        lastDryWet = wet;
        // Ends the fades after one piece, so the pieces that follow use the recounted inputs.
        finishFades();
    }

    // Hands the finished buffer of a node to its targets in ascending order. Recursing at the last
    // arrival fixes the order in which a later node sums its inputs, and with it the rounding,
    // which a comparison to the bit depends on.
    void walk (int node)
    {
        for (int j = 0; j < numEffectNodes; ++j)
        {
            if (! routed (node, j))
                continue;

            auto gain = 0.0f;
            if (! fading[node][j])
            {
                // Takes away the fading inputs, but only those whose source is In or reachable,
                // since no others were counted. With level 0.95 and three inputs, one of them
                // fading, the target is 0.95 / 2 = 0.475. That is also the gain after the recount,
                // so the staying edges do not jump when the fade ends.
                auto averaged = inputs[j];
                for (int s = 0; s < numEffectNodes; ++s)
                    if (fading[s][j] && (s == 0 || inputs[s] > 0))
                        --averaged;
                gain = rig.levels[node][j].load() / (float) juce::jmax (1, averaged);
            }
            for (int ch = 0; ch < 2; ++ch)
                buffers[j].addFromWithRamp (ch, 0, buffers[node].getReadPointer (ch), context.numSamples, gains[node][j], gain);
            // Start of the next ramp. An edge whose source does not run keeps the gain it last
            // had.
            gains[node][j] = gain;

            // A node caught in a loop never gets down to zero here, so it neither runs nor passes
            // anything on.
            if (--pending[j] == 0)
            {
                runEffect (j);
                walk (j);
            }
        }
    }

    void runEffect (int node)
    {
        // Nodes 1 to 10 match the ten tuple elements in order. Node 11 matches none, so its buffer
        // stays the plain sum of its inputs.
        auto index = 1;
        std::apply ([&] (auto&... effect) { ((index++ == node ? effect.process (buffers[node], values, context) : void()), ...); },
                    effects);
    }

    const EffectValues& values;
    // Held by reference, and its switches and levels are read live, so the rig has to outlive the
    // walk.
    const NetworkRig& rig;
    // The position in the tuple is the node number, starting at 1; reordering the types would put
    // effects on the wrong nodes.
    std::tuple<ReverbEffect, DelayEffect, ChorusEffect, PhaserEffect, DistortionEffect, DecimatorEffect, VibratoEffect,
               TremoloEffect, PitchShifterEffect, CombFilterEffect>
        effects;
    juce::AudioBuffer<float> buffers[numEffectNodes];
    int matrix[numEffectNodes][numEffectNodes] {};
    float gains[numEffectNodes][numEffectNodes] {};
    bool fading[numEffectNodes][numEffectNodes] {};
    bool anyFading = false, first = true;
    int inputs[numEffectNodes] {}, pending[numEffectNodes] {};
    EffectContext context;
    int maxBlockSize = 0;
    float lastDryWet;
};

// Compares bytes, not values: 0.0 and -0.0 count as different, while NaNs with the same bits count
// as equal. On a mismatch the position is channel * length + sample, so 157 at length 150 means
// channel 1, sample 7; when all is equal it is left unwritten.
bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int& firstDifference)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0)
                {
                    firstDifference = ch * a.getNumSamples() + i;
                    return false;
                }
    return true;
}

void fillSignal (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    // Channel 0 peaks near 0.2 and channel 1 near 0.9, so swapped channels would show.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * (0.2f + 0.7f * (float) ch));
}
} // namespace

// clang-format off
//==================================================================================================
// Where the nodes of a routing run, and in which order each adds up its inputs.
TEST (NetworkRunningOrder, NodesRunInTheWalksOrderAndSumInputsInTheOrderTheyArrive)
{
    struct ExpectedStep
    {
        int node;
        // False for a node that received some of its inputs but not all. A node that received none
        // has no step and appears only under waiting.
        bool runs;
        std::vector<int> sources;
    };
    struct Case
    {
        const char* name;
        std::vector<Edge> edges;
        std::vector<ExpectedStep> steps;
        std::vector<std::pair<int, int>> waiting; // node, inputs still missing after the run
    };
    // In the case where a loop holds Delay, node 2 counts inputs from 0 and 3, and node 11 does
    // too. In delivers one to each, so both lack one; node 3 lacks its only input because 2 never
    // runs.
    const Case cases[] {
        { "In -> Out", { { 0, 11 } }, { { 11, true, { 0 } } }, {} },
        // "Out" hears from Reverb and Delay (each runs as soon as "In" reaches it) before "In" itself.
        { "three inputs from two branches", { { 0, 1 }, { 0, 2 }, { 0, 11 }, { 1, 11 }, { 2, 11 } },
          { { 1, true, { 0 } }, { 2, true, { 0 } }, { 11, true, { 1, 2, 0 } } }, {} },
        { "a chain back down the node numbers", { { 0, 9 }, { 9, 4 }, { 4, 2 }, { 2, 11 } },
          { { 9, true, { 0 } }, { 4, true, { 9 } }, { 2, true, { 4 } }, { 11, true, { 2 } } }, {} },
        { "Tremola fed by In and by In -> PitchShift", { { 0, 8 }, { 0, 9 }, { 9, 8 }, { 8, 11 } },
          { { 9, true, { 0 } }, { 8, true, { 0, 9 } }, { 11, true, { 8 } } }, {} },
        { "a loop holds Delay and everything after it", { { 0, 2 }, { 2, 3 }, { 3, 2 }, { 3, 11 }, { 0, 11 } },
          { { 2, false, { 0 } }, { 11, false, { 0 } } }, { { 2, 1 }, { 3, 1 }, { 11, 1 } } },
        { "Reverb -> Out with nothing into Reverb", { { 1, 11 } }, {}, {} },
        { "a loop through In", { { 0, 2 }, { 2, 0 }, { 2, 11 } }, { { 2, false, { 0 } } }, { { 0, 1 }, { 2, 1 }, { 11, 1 } } },
        { "In feeding itself", { { 0, 0 }, { 0, 11 } }, { { 0, false, { 0 } }, { 11, false, { 0 } } }, { { 0, 1 }, { 11, 1 } } },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NetworkRunningOrder::Edges routed {}, fading {};
        for (const auto& [from, to] : c.edges)
            routed[from][to] = true;

        NetworkRunningOrder order;
        order.sort (routed, fading);

        // An assertion rather than an expectation, because the loop below advances expected in
        // step with the order and must not run past its end.
        ASSERT_EQ (order.size(), (int) c.steps.size());
        auto expected = c.steps.begin();
        for (const auto& step : order)
        {
            EXPECT_EQ (step.node, expected->node);
            EXPECT_EQ (step.runs, expected->runs) << "node " << step.node;
            std::vector<int> sources;
            for (int k = 0; k < step.numInputs; ++k)
                sources.push_back (step.inputs[k].source);
            EXPECT_EQ (sources, expected->sources) << "node " << step.node;
            ++expected;
        }

        // Goes through all nodes, so one that is not listed under waiting must have nothing
        // pending.
        for (int node = 0; node < numEffectNodes; ++node)
        {
            auto missing = 0;
            for (const auto& [waitingNode, inputsMissing] : c.waiting)
                if (waitingNode == node)
                    missing = inputsMissing;
            EXPECT_EQ (order.getCounts()[node].pending, missing) << "node " << node;
        }
        // Nodes that In cannot reach do not count against this, so Reverb -> Out with nothing into
        // Reverb still gives true.
        EXPECT_EQ (order.everyReachableNodeRuns(), c.waiting.empty());
    }
}

// Random routings (loops, loops through "In", nodes with many inputs), changed while audio runs so
// that edges fade in and out, random levels, effect settings and dry/wet, blocks longer than the
// prepared size: the network gives, sample for sample and bit for bit, what the walk gives, and
// allocates nothing while it runs.
TEST (EffectNetworkAlone, RunsEveryRoutingToTheBitAsTheDepthFirstWalkAndAllocatesNothing)
{
    auto stepsWithManyInputs = 0, waitingSteps = 0, fadingInputs = 0, loopsThroughIn = 0;

    for (int seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE ("seed " + juce::String (seed));
        juce::Random random (seed);
        NetworkRig rig;
        DepthFirstWalk walk (rig.effects.values, rig); // both start from the dry/wet value they were made with
        rig.effects.randomise (random);
        // The same spec as the rig gave its network; another block size would split long blocks at
        // other points and shift the ramps.
        walk.prepare ({ rigSampleRate, (juce::uint32) rigBlockSize, 2 });

        // Half the seeds draw routings without loops, where many nodes run on several inputs; the
        // others draw any routing at all.
        const auto withoutLoops = seed % 2 == 0;
        const auto density = withoutLoops ? 0.3f + 0.4f * random.nextFloat() : 0.08f + 0.25f * random.nextFloat();
        // Edges go only to a strictly higher rank, so no path can return to its start, and two
        // nodes that draw the same rank are not joined.
        int rank[numEffectNodes]; // a routing without loops only goes up this ranking
        for (int i = 0; i < numEffectNodes; ++i)
            rank[i] = i == 0 ? -1 : (i == numEffectNodes - 1 ? numEffectNodes : random.nextInt (100));

        for (int block = 0; block < 24; ++block)
        {
            // Every fourth block draws a whole new routing, and two blocks later a single edge may
            // be flipped. The blocks in between keep the routing, so settled running is compared
            // as well as fades.
            if (block % 4 == 0)
            {
                for (int s = 0; s < numEffectNodes; ++s)
                    for (int d = 0; d < numEffectNodes; ++d)
                        rig.switches[s][d].store ((! withoutLoops || rank[s] < rank[d]) && random.nextFloat() < density ? 1.0f : 0.0f);
                // Picks a target from 1 upwards, never In itself. In has the lowest rank, so this
                // edge cannot close a loop in the seeds without loops.
                rig.switches[0][1 + random.nextInt (numEffectNodes - 1)].store (1.0f); // something leaves "In"
            }
            else if (block % 4 == 2)
            {
                const auto s = random.nextInt (numEffectNodes), d = random.nextInt (numEffectNodes);
                if (! withoutLoops || rank[s] < rank[d])
                    rig.switches[s][d].store (1.0f - rig.switches[s][d].load());
            }
            rig.levels[random.nextInt (numEffectNodes)][random.nextInt (numEffectNodes)].store (0.01f + 0.99f * random.nextFloat());
            if (random.nextInt (5) == 0)
                rig.effects.set (EffectParam::effectDryWet, random.nextFloat());

            const auto length = random.nextInt (4) == 0 ? 150 : rigBlockSize;
            const auto channels = random.nextInt (6) == 0 ? 1 : 2;
            juce::AudioBuffer<float> expected (2, length), actual (2, length);
            fillSignal (expected, random);
            actual.makeCopyOf (expected);

            // Both sides read the same switches, levels and effect values, and nothing changes
            // these between the two runs of a block.
            walk.process (expected, channels, 120.0);
            int allocations;
            {
                // The counter has its own scope, so the allocations of the test's buffers and
                // messages stay out of the count.
                AllocationCounter counter;
                rig.network.reloadRoutingIfChanged();
                allocations = counter.allocations();
            }

            // In has counted inputs only when a loop that it reaches leads back to it.
            loopsThroughIn += rig.network.getCounts()[EffectNode::in].inputs > 0 ? 1 : 0;
            for (const auto& step : rig.network.getRunningOrder())
            {
                stepsWithManyInputs += step.runs && step.numInputs >= 3 ? 1 : 0;
                waitingSteps += step.runs ? 0 : 1;
                for (int k = 0; k < step.numInputs; ++k)
                    fadingInputs += step.inputs[k].fadingOut ? 1 : 0;
            }

            {
                AllocationCounter counter;
                rig.network.process (actual, channels, 120.0);
                allocations += counter.allocations();
            }
            EXPECT_EQ (allocations, 0) << "block " << block;

            int at = -1;
            // Stops at the first difference, since the effects carry state and one deviation could
            // spoil the blocks after it. The message splits the position back into channel and
            // sample.
            ASSERT_TRUE (sameBits (expected, actual, at)) << "block " << block << ", channel " << at / length << ", sample " << at % length;
        }
    }

    // The routings drawn reach what the test is about.
    EXPECT_GT (stepsWithManyInputs, 500);
    // These are lower bounds over 40 seeds of 24 blocks, 960 blocks in all. Adding or reordering
    // random draws above changes the routings and so these totals.
    EXPECT_GT (waitingSteps, 300);
    EXPECT_GT (fadingInputs, 300);
    EXPECT_GT (loopsThroughIn, 10);
}
