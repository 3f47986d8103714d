#include "core/PluginProcessor.h"
#include "effects/EffectProcessData.h"

using P = QuorlSynthAudioProcessor;

const std::vector<EffectProcessData> effectProcessData {
    { 0, "In", &P::processBlockIn, juce::Colour (0xFFF5F5DC) },
    { 1, "Reverb", &P::processBlockReverb, juce::Colour (0xFF91B2C7) },
    { 2, "Delay", &P::processBlockDleay, juce::Colour (0xFF9E91C7) },
    { 3, "Chorus", &P::processBlockChorus, juce::Colour (0xFFC791C2) },
    { 4, "Phasor", &P::processBlockPhaser, juce::Colour (0xFFC79193) },
    { 5, "Distortion", &P::processBlockDistortion, juce::Colour (0xFFC7BD91) },
    { 6, "Decimator", &P::processBlockDecimator, juce::Colour (0xFFA3C791) },
    { 7, "Vibrato", &P::processBlockVibrato, juce::Colour (0xFF91C7AD) },
    { 8, "Tremola", &P::processBlockTremolo, juce::Colour (0xFFFDE0D9) },
    { 9, "PitchShift", &P::processBlockPitchShifter, juce::Colour (0xFFCAEFD1) },
    { 10, "CombFilter", &P::processBlockCombFilter, juce::Colour (0xFFFCFFE9) },
    { 11, "Out", &P::processBlockOut, juce::Colour (0xFFF5F5DC) },
};

//==================================================================================================
// The network: every node receives the average of its inputs, each weighted by its edge volume,
// and runs its effect once the last of them has arrived.

void QuorlSynthAudioProcessor::seyEffectmatrixProcessor (std::vector<std::vector<int>>& matrix)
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
                    RoutingParameters::setConnected (valueTreeState, s, d, wanted == 1);
            }
        }
    }

    effectMatrixDirty.store (true);
}

// A routing change must not click: an edge that appears starts from silence, and one that goes
// away plays one more block, fading to silence, before it stops. Call right after effectMatrix
// took the new routing.
void QuorlSynthAudioProcessor::startEdgeFades (const int (&previous)[numEffectNodes][numEffectNodes]) noexcept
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

    countInputs();

    // The old and the new routing together may close a loop (an edge turned round), which would
    // hold back every node on it for the block: such a change is taken without the fade.
    if (anyEdgeFadingOut && ! everyReachableNodeRuns())
        finishEdgeFades();
}

// The edges that faded out during the block have reached 0 and stop.
void QuorlSynthAudioProcessor::finishEdgeFades() noexcept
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
    countInputs();
}

bool QuorlSynthAudioProcessor::isRouted (int source, int destination) const noexcept
{
    return effectMatrix[(size_t) source][(size_t) destination] == 1 || edgeFadingOut[source][destination];
}

void QuorlSynthAudioProcessor::countInputs() noexcept
{
    for (auto& count : effectCounts)
        count = {};

    calculaeOnlineEffect (0);
}

bool QuorlSynthAudioProcessor::everyReachableNodeRuns() const noexcept
{
    // The traversal of callEfectGraph, without the audio: a node runs once all its inputs did.
    int pending[numEffectNodes] {};
    int ready[numEffectNodes + 1] {}; // "In" may come round a second time on an edge into it
    for (int j = 0; j < numEffectNodes; ++j)
        pending[j] = effectCounts[(size_t) j].inputs;

    int numReady = 0, numRun = 0;
    ready[numReady++] = 0;
    while (numRun < numReady)
    {
        const auto node = ready[numRun++];
        for (int j = 0; j < numEffectNodes; ++j)
            if (isRouted (node, j) && --pending[j] == 0 && numReady <= numEffectNodes)
                ready[numReady++] = j;
    }

    for (int j = 0; j < numEffectNodes; ++j)
        if (pending[j] > 0)
            return false;
    return true;
}

void QuorlSynthAudioProcessor::calculaeOnlineEffect (int node)
{
    for (int j = 0; j < numEffectNodes; ++j)
    {
        if (! isRouted (node, j))
            continue;

        const auto old = effectCounts[(size_t) j].inputs;
        effectCounts[(size_t) j].inputs = old + 1;

        if (old <= 0)
            calculaeOnlineEffect (j);
    }
}

void QuorlSynthAudioProcessor::callEfectGraph (int node, juce::MidiBuffer& midi)
{
    for (int j = 0; j < numEffectNodes; ++j)
    {
        if (! isRouted (node, j))
            continue;

        auto& count = effectCounts[(size_t) j];
        auto gain = 0.0f;
        if (! edgeFadingOut[node][j])
        {
            // An edge fading out still has to arrive before its node runs, but it is not one of the
            // inputs averaged: the edges that stay or appear head for their new level at once, so
            // the old and the new path cross-fade instead of dipping.
            auto averaged = count.inputs;
            if (anyEdgeFadingOut)
                for (int s = 0; s < numEffectNodes; ++s)
                    if (edgeFadingOut[s][j] && (s == 0 || effectCounts[(size_t) s].inputs > 0))
                        --averaged;
            gain = routingValues.levels[node][j]->load() / (float) juce::jmax (1, averaged);
        }

        for (int ch = 0; ch < 2; ++ch)
            effectBuffers[(size_t) j].addFromWithRamp (ch, 0, effectBuffers[(size_t) node].getReadPointer (ch),
                                                       currentBlockSize, edgeGains[node][j], gain);
        edgeGains[node][j] = gain;

        if (--count.pending == 0)
        {
            (this->*effectProcessors[(size_t) j]) (effectBuffers[(size_t) j], midi);
            callEfectGraph (j, midi);
        }
    }
}

//==================================================================================================
void QuorlSynthAudioProcessor::prepareEffects (const juce::dsp::ProcessSpec& spec)
{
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

void QuorlSynthAudioProcessor::processBlockIn (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
void QuorlSynthAudioProcessor::processBlockReverb (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    reverb.process (effectBuffers[EffectNode::reverb], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockDleay (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    delay.process (effectBuffers[EffectNode::delay], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockChorus (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    chorus.process (effectBuffers[EffectNode::chorus], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockPhaser (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    phaser.process (effectBuffers[EffectNode::phaser], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockDistortion (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    distortion.process (effectBuffers[EffectNode::distortion], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockDecimator (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    decimator.process (effectBuffers[EffectNode::decimator], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockVibrato (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    vibrato.process (effectBuffers[EffectNode::vibrato], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockTremolo (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    tremolo.process (effectBuffers[EffectNode::tremolo], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockPitchShifter (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    pitchShifter.process (effectBuffers[EffectNode::pitchShift], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockCombFilter (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    combFilter.process (effectBuffers[EffectNode::combFilter], effectValues, effectContext());
}
void QuorlSynthAudioProcessor::processBlockOut (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
