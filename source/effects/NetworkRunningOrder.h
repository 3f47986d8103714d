#pragma once

#include "parameters/ParametersData.h"

// The order in which the effect network's nodes run for one routing. It is worked out when the
// routing changes, never per block, in fixed arrays, so that a block is a plain loop over it.
//
// A node takes the average of its inputs, each weighted by its edge's level, and runs its effect
// once the last of them has arrived; what it hands on arrives at its destinations in node order.
// A floating-point sum depends on the order of its terms, so the order keeps two things of the
// walk that defines the sound (a node runs the moment its last input arrives, then hands its result
// to its destinations one after another, each of which may run at once): the nodes run in the
// order that walk runs them, and each node adds up its inputs in the order they arrive in it.
// Nodes that some input reaches but not all of them (they wait on a loop) still add up what did
// arrive, after every node that runs: "Out" then holds only the contributions that arrived.
class NetworkRunningOrder
{
public:
    struct EffectCount
    {
        int inputs = 0; // edges into the node from nodes reachable from "In"
        int pending = 0; // inputs that have not arrived when a block's run ends: the node waits on a loop
    };
    using Counts = EffectCount[numEffectNodes];

    struct Input
    {
        int source = 0;
        float divisor = 1.0f; // the edge's level is divided by the number of inputs averaged
        bool fadingOut = false; // the edge heads for silence instead
    };

    // One node's turn: it adds up its inputs and, when all of them arrive, runs its effect.
    struct Step
    {
        int node = 0;
        bool runs = false;
        int numInputs = 0;
        Input inputs[numEffectNodes];
    };

    using Edges = bool[numEffectNodes][numEffectNodes];

    // `routed`: every edge that carries signal (in the routing, or leaving it and fading out);
    // `fadingOut`: those of them that fade out. Allocates nothing.
    void sort (const Edges& routed, const Edges& fadingOut) noexcept;

    const Step* begin() const noexcept { return steps; }
    const Step* end() const noexcept { return steps + numSteps; }
    int size() const noexcept { return numSteps; }

    const Counts& getCounts() const noexcept { return counts; }
    // False when some node reachable from "In" waits on a loop and never runs.
    bool everyReachableNodeRuns() const noexcept;

    // Counts, for every node reachable from `node`, its inputs from reachable nodes; a node reached
    // for the first time passes the count on. "In" is where every count starts.
    void calculaeOnlineEffect (int node) noexcept;

private:
    void addStep (int node, bool runs, const Input* inputs, int numInputs) noexcept;

    Edges routedEdges {};
    Counts counts {};
    Step steps[numEffectNodes];
    int numSteps = 0;
};
