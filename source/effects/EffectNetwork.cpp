#include "effects/EffectNetwork.h"

#include "effects/EffectProcessData.h"

#include <cstring>

namespace
{
std::uint32_t bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

EffectNetwork::EffectNetwork (const EffectValues& effectValuesToUse, const RoutingParameters::RawValues& routingValuesToUse,
                              RoutingChangeSequence& routingChangesToUse, std::atomic<bool>& effectMatrixDirtyToUse)
    : effectValues (effectValuesToUse),
      routingValues (routingValuesToUse),
      routingChanges (routingChangesToUse),
      effectMatrixDirty (effectMatrixDirtyToUse)
{
    // The first block then mixes at the current value instead of ramping to it.
    lastDryWet = effectValues[EffectParam::effectDryWet]->load();
}

void EffectNetwork::prepare (const juce::dsp::ProcessSpec& spec)
{
    maxBlockSize = (int) spec.maximumBlockSize;

    effectBuffers.resize (numEffectNodes);
    for (auto& nodeBuffer : effectBuffers)
        nodeBuffer.setSize (2, maxBlockSize, false, false, false);

    reverb.prepare (spec);
    delay.prepare (spec);
    chorus.prepare (spec);
    phaser.prepare (spec);
    distortion.prepare (spec);
    decimator.prepare (spec);
    vibrato.prepare (spec);
    tremolo.prepare (spec);
    pitchShifter.prepare (spec);
    combFilter.prepare (spec);
}

//==================================================================================================
void EffectNetwork::seyEffectmatrixProcessor (juce::AudioProcessorValueTreeState& state, const Matrix& matrix)
{
    {
        // Only the switches that change are written, each as one host gesture; the audio thread
        // takes the new routing once all of them are.
        const RoutingChangeSequence::ScopedChange routingChange (routingChanges);
        for (int s = 0; s < numEffectNodes; ++s)
        {
            for (int d = 0; d < numEffectNodes; ++d)
            {
                const auto wanted = matrix[(size_t) s][(size_t) d] == 1 ? 1 : 0;
                if ((int) routingValues.switches[s][d]->load() != wanted)
                    RoutingParameters::setConnected (state, s, d, wanted == 1);
            }
        }
    }

    effectMatrixDirty.store (true);
}

//==================================================================================================
void EffectNetwork::reloadRoutingIfChanged() noexcept
{
    // The routing follows the "EFFECTCONN" parameters whoever changed them (host automation, a
    // state restore, a program, the routing editor), so compare them with the matrix in use. The
    // plug-in's own changes write many switches in a row: while one is open, or if one began or
    // ended while the switches were read, the block keeps the routing it has and the next block
    // looks again. A half-written routing could leave no path to "Out" for a block.
    const auto before = routingChanges.stamp();
    if (RoutingChangeSequence::isOpen (before))
        return;

    // Nearly every block finds the switches as they were at the last complete look, when the matrix
    // took them: a comparison of their bits then settles it, without storing anything. Such
    // blocks are what a host's small blocks are mostly made of.
    // Four switches a step: the loop's own count would cost as much as the comparisons.
    static_assert (numEffectNodes % 4 == 0);
    std::uint32_t bitsChanged = 0;
    for (int s = 0; s < numEffectNodes; ++s)
    {
        const auto* const switches = routingValues.switches[s];
        const auto* const seen = routingBitsSeen[s];
        for (int d = 0; d < numEffectNodes; d += 4)
            bitsChanged |= (bitsOf (switches[d]->load()) ^ seen[d]) | (bitsOf (switches[d + 1]->load()) ^ seen[d + 1])
                | (bitsOf (switches[d + 2]->load()) ^ seen[d + 2]) | (bitsOf (switches[d + 3]->load()) ^ seen[d + 3]);
    }

    if (bitsChanged == 0 && ! effectMatrixDirty.load())
        return;

    // Every switch is read before any is compared: the comparison then runs over whole rows
    // without a branch per switch.
    std::uint32_t bitsRead[numEffectNodes][numEffectNodes];
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            const auto value = routingValues.switches[s][d]->load();
            bitsRead[s][d] = bitsOf (value);
            routingRead[s][d] = (int) value;
        }
    }

    auto differences = 0;
    for (int s = 0; s < numEffectNodes; ++s)
    {
        const auto* inUse = effectMatrix[(size_t) s].data();
        for (int d = 0; d < numEffectNodes; ++d)
            differences |= routingRead[s][d] ^ inUse[d];
    }

    const auto changed = effectMatrixDirty.load() || differences != 0;

    if (routingChanges.stamp() != before)
        return;

    // A complete look: the matrix holds these values from here on.
    std::memcpy (routingBitsSeen, bitsRead, sizeof (routingBitsSeen));

    if (! changed)
        return;

    effectMatrixDirty.store (false);
    int previous[numEffectNodes][numEffectNodes];
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            previous[s][d] = effectMatrix[(size_t) s][(size_t) d];
            effectMatrix[(size_t) s][(size_t) d] = routingRead[s][d];
        }
    }

    startEdgeFades (previous);
}

// A routing change must not click: an edge that appears starts from silence, and one that goes
// away plays one more block, fading to silence, before it stops. Call right after effectMatrix
// took the new routing.
void EffectNetwork::startEdgeFades (const int (&previous)[numEffectNodes][numEffectNodes]) noexcept
{
    anyEdgeFadingOut = false;
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            const auto was = previous[s][d] == 1;
            const auto is = effectMatrix[(size_t) s][(size_t) d] == 1;

            if (! was && is)
                edgeGains[s][d] = 0.0f;

            edgeFadingOut[s][d] = was && ! is && edgeGains[s][d] != 0.0f;
            anyEdgeFadingOut = anyEdgeFadingOut || edgeFadingOut[s][d];
        }
    }

    sortNodes();

    // The old and the new routing together may close a loop (an edge turned round), which would
    // hold back every node on it for the block: such a change is taken without the fade.
    if (anyEdgeFadingOut && ! order.everyReachableNodeRuns())
        finishEdgeFades();
}

// The edges that faded out during the block have reached 0 and stop.
void EffectNetwork::finishEdgeFades() noexcept
{
    if (! anyEdgeFadingOut)
        return;

    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            if (edgeFadingOut[s][d])
                edgeGains[s][d] = 0.0f;
            edgeFadingOut[s][d] = false;
        }
    }

    anyEdgeFadingOut = false;
    sortNodes();
}

void EffectNetwork::sortNodes() noexcept
{
    NetworkRunningOrder::Edges routed;
    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
            routed[s][d] = effectMatrix[(size_t) s][(size_t) d] == 1 || edgeFadingOut[s][d];

    order.sort (routed, edgeFadingOut);
}

//==================================================================================================
void EffectNetwork::process (juce::AudioBuffer<float>& buffer, int numChannels, double bpm) noexcept
{
    context.numChannels = numChannels;
    context.bpm = bpm;

    const auto n = buffer.getNumSamples();
    if (maxBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    for (int start = 0; start < n; start += maxBlockSize)
        processPiece (buffer, start, juce::jmin (maxBlockSize, n - start));
}

void EffectNetwork::processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    context.numSamples = numSamples;

    for (auto& nodeBuffer : effectBuffers)
        if (! nodeBuffer.hasBeenCleared())
            nodeBuffer.clear();

    for (int ch = 0; ch < context.numChannels; ++ch)
        effectBuffers[EffectNode::in].copyFrom (ch, 0, buffer, ch, startSample, numSamples);

    buffer.clear (startSample, numSamples);

    callEfectGraph();

    const auto wet = effectValues[EffectParam::effectDryWet]->load();
    const auto& out = effectBuffers[EffectNode::out];
    const auto& in = effectBuffers[EffectNode::in];

    for (int ch = 0; ch < context.numChannels; ++ch)
        buffer.copyFromWithRamp (ch, startSample, out.getReadPointer (ch), numSamples, lastDryWet, wet);
    for (int ch = 0; ch < context.numChannels; ++ch)
        buffer.addFromWithRamp (ch, startSample, in.getReadPointer (ch), numSamples, 1.0f - lastDryWet, 1.0f - wet);

    lastDryWet = wet;
    finishEdgeFades();
}

void EffectNetwork::callEfectGraph() noexcept
{
    const auto numSamples = context.numSamples;

    for (const auto& step : order)
    {
        auto& target = effectBuffers[(size_t) step.node];
        for (int k = 0; k < step.numInputs; ++k)
        {
            const auto& input = step.inputs[k];
            auto& edgeGain = edgeGains[input.source][step.node];
            const auto gain = input.fadingOut ? 0.0f : routingValues.levels[input.source][step.node]->load() / input.divisor;

            const auto& source = effectBuffers[(size_t) input.source];
            for (int ch = 0; ch < 2; ++ch)
                target.addFromWithRamp (ch, 0, source.getReadPointer (ch), numSamples, edgeGain, gain);
            edgeGain = gain;
        }

        if (step.runs)
            runNode (step.node);
    }
}

void EffectNetwork::runNode (int node) noexcept
{
    switch (node)
    {
        case EffectNode::reverb:
            processBlockReverb();
            break;
        case EffectNode::delay:
            processBlockDleay();
            break;
        case EffectNode::chorus:
            processBlockChorus();
            break;
        case EffectNode::phaser:
            processBlockPhaser();
            break;
        case EffectNode::distortion:
            processBlockDistortion();
            break;
        case EffectNode::decimator:
            processBlockDecimator();
            break;
        case EffectNode::vibrato:
            processBlockVibrato();
            break;
        case EffectNode::tremolo:
            processBlockTremolo();
            break;
        case EffectNode::pitchShift:
            processBlockPitchShifter();
            break;
        case EffectNode::combFilter:
            processBlockCombFilter();
            break;
        case EffectNode::in:
            processBlockIn();
            break;
        case EffectNode::out:
            processBlockOut();
            break;
        default:
            jassertfalse;
            break;
    }
}
