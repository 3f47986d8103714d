#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

class QuorlSynthAudioProcessor;

// One node of the effect network. The index is the node number used by the routing matrix, the
// routing parameter identifiers, the node buffers and the editor. The node functions are the
// processor's, each handing over to its EffectNetwork, which runs the node's effect on the node's
// own buffer; the table itself is defined beside them.
struct EffectProcessData
{
    using Function = void (QuorlSynthAudioProcessor::*) (juce::AudioBuffer<float>&, juce::MidiBuffer&);

    int index;
    juce::String name;
    Function process;
    juce::Colour colour;
};

extern const std::vector<EffectProcessData> effectProcessData;

namespace EffectNode
{
enum : int
{
    in = 0,
    reverb,
    delay,
    chorus,
    phaser,
    distortion,
    decimator,
    vibrato,
    tremolo,
    pitchShift,
    combFilter,
    out
};
}
