#pragma once

#include "support/RoutingChangeSequence.h"
#include "effects/ChorusEffect.h"
#include "effects/CombFilterEffect.h"
#include "effects/DecimatorEffect.h"
#include "effects/DelayEffect.h"
#include "effects/Distortion.h"
#include "effects/EffectContext.h"
#include "effects/EffectProcessData.h"
#include "effects/NetworkRunningOrder.h"
#include "effects/PhaserEffect.h"
#include "effects/PitchShifterEffect.h"
#include "effects/ReverbEffect.h"
#include "effects/TremoloEffect.h"
#include "effects/VibratoEffect.h"
#include "parameters/EffectParameters.h"
#include "parameters/RoutingParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <vector>

// The routable network of twelve nodes after the synthesiser: "In", the ten effects and "Out".
// Which node feeds which, and how loud, lives in the routing parameters; the network follows them
// at the start of a block and sorts its nodes into a running order each time the routing changes,
// so a block runs them in a plain loop.
//
// Threads: the message thread writes the routing (seyEffectmatrixProcessor, programs, a state
// restore) and raises `effectMatrixDirty`; everything else here belongs to the audio thread after
// prepare. Edge levels and the dry/wet mix are read live from their parameters every block.
class EffectNetwork
{
public:
    using Matrix = std::vector<std::vector<int>>;
    using EffectCount = NetworkRunningOrder::EffectCount;

    // The parameter values and the two hand-overs of the routing are the owner's: the raw values
    // must outlive the network, `routingChanges` brackets the owner's writes of whole routings and
    // `effectMatrixDirty` tells that the routing parameters were written.
    EffectNetwork (const EffectValues& effectValues, const RoutingParameters::RawValues& routingValues,
                   RoutingChangeSequence& routingChanges, std::atomic<bool>& effectMatrixDirty);

    // Sizes the node buffers and prepares the effects; a host block longer than
    // spec.maximumBlockSize runs through the network in pieces.
    void prepare (const juce::dsp::ProcessSpec& spec);

    //==============================================================================================
    // Message thread: hands the routing editor's whole matrix to the switches, each changed one as
    // one host gesture; the audio thread takes the new routing once all of them are written.
    void seyEffectmatrixProcessor (juce::AudioProcessorValueTreeState& state, const Matrix& matrix);

    //==============================================================================================
    // Audio thread. Takes a changed routing, if one is complete.
    void reloadRoutingIfChanged() noexcept;
    // Runs channels 0 .. numChannels - 1 of `buffer` through the network and mixes "Out" (wet)
    // with "In" (dry) back into them; other channels are cleared.
    void process (juce::AudioBuffer<float>& buffer, int numChannels, double bpm) noexcept;
    // Runs the running order once over the node buffers.
    void callEfectGraph() noexcept;
    // Adds the inputs reachable from `node` to the counts; a routing change counts from "In".
    void calculaeOnlineEffect (int node) noexcept { order.calculaeOnlineEffect (node); }

    // The node functions, each on its own node buffer.
    void processBlockIn() noexcept {}
    void processBlockReverb() noexcept { reverb.process (effectBuffers[EffectNode::reverb], effectValues, context); }
    void processBlockDleay() noexcept { delay.process (effectBuffers[EffectNode::delay], effectValues, context); }
    void processBlockChorus() noexcept { chorus.process (effectBuffers[EffectNode::chorus], effectValues, context); }
    void processBlockPhaser() noexcept { phaser.process (effectBuffers[EffectNode::phaser], effectValues, context); }
    void processBlockDistortion() noexcept { distortion.process (effectBuffers[EffectNode::distortion], effectValues, context); }
    void processBlockDecimator() noexcept { decimator.process (effectBuffers[EffectNode::decimator], effectValues, context); }
    void processBlockVibrato() noexcept { vibrato.process (effectBuffers[EffectNode::vibrato], effectValues, context); }
    void processBlockTremolo() noexcept { tremolo.process (effectBuffers[EffectNode::tremolo], effectValues, context); }
    void processBlockPitchShifter() noexcept { pitchShifter.process (effectBuffers[EffectNode::pitchShift], effectValues, context); }
    void processBlockCombFilter() noexcept { combFilter.process (effectBuffers[EffectNode::combFilter], effectValues, context); }
    void processBlockOut() noexcept {}

    //==============================================================================================
    // What the audio thread last took; read it on that thread, or while no block runs.
    const Matrix& getMatrix() const noexcept { return effectMatrix; }
    const NetworkRunningOrder::Counts& getCounts() const noexcept { return order.getCounts(); }
    const NetworkRunningOrder& getRunningOrder() const noexcept { return order; }

private:
    void processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    void runNode (int node) noexcept;
    void startEdgeFades (const int (&previous)[numEffectNodes][numEffectNodes]) noexcept;
    void finishEdgeFades() noexcept;
    void sortNodes() noexcept;

    const EffectValues& effectValues;
    const RoutingParameters::RawValues& routingValues;
    RoutingChangeSequence& routingChanges;
    std::atomic<bool>& effectMatrixDirty;

    Matrix effectMatrix = Matrix ((size_t) numEffectNodes, std::vector<int> ((size_t) numEffectNodes, 0));
    NetworkRunningOrder order;
    std::vector<juce::AudioBuffer<float>> effectBuffers;
    float edgeGains[numEffectNodes][numEffectNodes] {}; // the gain each edge reached at the end of the last block
    // Edges the last routing change removed: they run one more block, fading to 0.
    bool edgeFadingOut[numEffectNodes][numEffectNodes] {};
    bool anyEdgeFadingOut = false;
    int routingRead[numEffectNodes][numEffectNodes] {}; // the switches as the audio thread last read them
    // The switches' bits at the last complete look, which the matrix took (before the first look
    // effectMatrixDirty stands, so these zeros are never trusted).
    std::uint32_t routingBitsSeen[numEffectNodes][numEffectNodes] {};

    ReverbEffect reverb;
    DelayEffect delay;
    ChorusEffect chorus;
    PhaserEffect phaser;
    DistortionEffect distortion;
    DecimatorEffect decimator;
    VibratoEffect vibrato;
    TremoloEffect tremolo;
    PitchShifterEffect pitchShifter;
    CombFilterEffect combFilter;

    EffectContext context;
    int maxBlockSize = 0;
    float lastDryWet = 1.0f; // the dry/wet value the last block ended at

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectNetwork)
};
