#include "effects/NetworkRunningOrder.h"

#include "effects/EffectProcessData.h"

#include <juce_core/juce_core.h>

void NetworkRunningOrder::calculaeOnlineEffect (int node) noexcept
{
    for (int j = 0; j < numEffectNodes; ++j)
    {
        if (! routedEdges[node][j])
            continue;

        const auto old = counts[j].inputs;
        counts[j].inputs = old + 1;

        if (old <= 0)
            calculaeOnlineEffect (j);
    }
}

void NetworkRunningOrder::sort (const Edges& routed, const Edges& fadingOut) noexcept
{
    std::copy (&routed[0][0], &routed[0][0] + numEffectNodes * numEffectNodes, &routedEdges[0][0]);

    for (auto& count : counts)
        count = {};
    calculaeOnlineEffect (EffectNode::in);

    // An edge fading out still has to arrive before its node runs, but it is not one of the inputs
    // averaged: the edges that stay or appear head for their new level at once, so the old and the
    // new path cross-fade instead of dipping.
    float divisors[numEffectNodes];
    for (int j = 0; j < numEffectNodes; ++j)
    {
        auto averaged = counts[j].inputs;
        for (int s = 0; s < numEffectNodes; ++s)
            if (fadingOut[s][j] && (s == EffectNode::in || counts[s].inputs > 0))
                --averaged;
        divisors[j] = (float) juce::jmax (1, averaged);
    }

    // The walk itself, without audio: "In" hands its signal on; every node whose last input
    // arrives runs and hands on its own, before the node that fed it goes on to its next
    // destination. A node runs at most once, so the stack holds "In" and at most one frame a node.
    int pending[numEffectNodes];
    for (int j = 0; j < numEffectNodes; ++j)
        pending[j] = counts[j].inputs;

    Input arrived[numEffectNodes][numEffectNodes];
    int numArrived[numEffectNodes] {};
    int runOrder[numEffectNodes], numRun = 0;
    bool ran[numEffectNodes] {};
    int reachedOrder[numEffectNodes], numReached = 0;

    struct Frame
    {
        int node, next;
    };
    Frame stack[numEffectNodes + 1];
    int depth = 0;
    stack[depth++] = { EffectNode::in, 0 };

    while (depth > 0)
    {
        auto& frame = stack[depth - 1];
        auto j = frame.next;
        while (j < numEffectNodes && ! routedEdges[frame.node][j])
            ++j;
        if (j == numEffectNodes)
        {
            --depth;
            continue;
        }
        frame.next = j + 1;

        // Every node hands its result on at most once, so a node hears from each at most once.
        if (numArrived[j] == numEffectNodes)
        {
            jassertfalse;
            continue;
        }
        if (numArrived[j] == 0)
            reachedOrder[numReached++] = j;
        arrived[j][numArrived[j]++] = { frame.node, divisors[j], fadingOut[frame.node][j] };

        if (--pending[j] == 0 && numRun < numEffectNodes && depth <= numEffectNodes)
        {
            runOrder[numRun++] = j;
            ran[j] = true;
            stack[depth++] = { j, 0 };
        }
    }

    for (int j = 0; j < numEffectNodes; ++j)
        counts[j].pending = pending[j];

    // Each node adds up its inputs just before it runs: every one of them has arrived by then and
    // none changes afterwards. That holds because "In" is never among the nodes that run: the
    // only way to it is a loop, which doubles the counts of the nodes it feeds, so none of them
    // runs either.
    numSteps = 0;
    for (int r = 0; r < numRun; ++r)
    {
        const auto node = runOrder[r];
        jassert (node != EffectNode::in);
        addStep (node, true, arrived[node], numArrived[node]);
    }
    for (int r = 0; r < numReached; ++r)
    {
        const auto node = reachedOrder[r];
        if (! ran[node])
            addStep (node, false, arrived[node], numArrived[node]);
    }
}

void NetworkRunningOrder::addStep (int node, bool runs, const Input* inputs, int numInputs) noexcept
{
    auto& step = steps[numSteps++];
    step.node = node;
    step.runs = runs;
    step.numInputs = numInputs;
    std::copy (inputs, inputs + numInputs, step.inputs);
}

bool NetworkRunningOrder::everyReachableNodeRuns() const noexcept
{
    for (const auto& count : counts)
        if (count.pending > 0)
            return false;
    return true;
}
