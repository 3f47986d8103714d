/*
 * Defines the table of effect nodes and carries audio through their graph. A routing edit writes
 * the changed switches to the parameters and raises a flag. For the audio, one recursive walk over
 * effectMatrix counts the inputs of each node it reaches, and a second walk over the same edges
 * mixes buffers and runs the effects. Both share effectCounts, so the counts have to come from the
 * same matrix before the second walk starts. The node functions at the end connect the graph to
 * the effect units.
 */
#include "core/ParameterWrites.h"
#include "effects/EffectProcessData.h"

using P = QuorlSynthAudioProcessor;

// Rows follow the order of the EffectNode constants, so a row's position equals its index. Moving
// a row on its own would break that match between node number, function and buffer.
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
                // Any entry other than 1 counts as disconnected. The matrix must have at least
                // numEffectNodes rows and columns, as the access is unchecked.
                const auto wanted = matrix[(size_t) s][(size_t) d] == 1 ? 1 : 0;
                if ((int) connectionParams[s][d]->load() == wanted)
                    continue;

                // The identifier ends in source-destination, so the switch from In to Distortion
                // ends in "0-5".
                if (auto* parameter = valueTreeState.getParameter (EffectConnStr + juce::String (s) + "-" + juce::String (d)))
                    ParameterWrites::setPlainValue (*parameter, (float) wanted);
            }
        }
    }

    // Raised after the scope above has closed, so the flag never precedes the last switch written
    // by this call.
    effectMatrixDirty.store (true);
}

void QuorlSynthAudioProcessor::calculaeOnlineEffect (int node)
{
    // Depth-first count of the edges reachable from node. Inputs must be zero beforehand, because
    // the counts only ever go up here.
    for (int j = 0; j < numEffectNodes; ++j)
    {
        if (effectMatrix[(size_t) node][(size_t) j] != 1)
            continue;

        const auto old = effectCounts[(size_t) j].inputs;
        effectCounts[(size_t) j].inputs = old + 1;

        // Descend only on the first arrival, otherwise a node with two inputs would have its own
        // outgoing edges counted twice. With In feeding 1 and 2, and both feeding 11, node 11 ends
        // at 2 inputs. This also ends the recursion if the matrix holds a loop.
        if (old <= 0)
            calculaeOnlineEffect (j);
    }
}

void QuorlSynthAudioProcessor::callEfectGraph (int node, juce::MidiBuffer& midi)
{
    // The buffer of node must be final on entry, since it is mixed into every destination from
    // here.
    for (int j = 0; j < numEffectNodes; ++j)
    {
        if (effectMatrix[(size_t) node][(size_t) j] != 1)
            continue;

        auto& count = effectCounts[(size_t) j];
        // Dividing by the input count makes the sum an average: two edges at volumes 0.8 and 0.4
        // contribute with gains 0.4 and 0.2. The divisor is inputs, not pending, because pending
        // shrinks during the walk.
        const auto gain = edgeVolumeParams[node][j]->load() / (float) count.inputs;

        // Ramping from the gain this edge reached last time avoids a step when a volume or the
        // number of inputs changes. The call adds to the destination, so earlier inputs are kept.
        for (int ch = 0; ch < 2; ++ch)
            effectBuffers[(size_t) j].addFromWithRamp (ch, 0, effectBuffers[(size_t) node].getReadPointer (ch),
                                                       currentBlockSize, edgeGains[node][j], gain);
        edgeGains[node][j] = gain;

        // Decremented after the mix, so the effect sees the complete sum, and its output is passed
        // on only once it has run.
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
    // The buffer argument is unused in these functions; each one picks its node buffer by
    // constant.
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
// Leaves the mix that has gathered in the node's buffer unchanged.
void QuorlSynthAudioProcessor::processBlockOut (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
