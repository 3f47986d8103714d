#pragma once

#include "core/PluginProcessor.h"

#include <vector>

// One node of the effect network. The index is the node number used by the routing matrix, the
// routing parameter identifiers, the node buffers and the editor.
struct EffectProcessData
{
    int index;
    juce::String name;
    QuorlSynthAudioProcessor::EffectFunction process;
    juce::Colour colour;
};

extern const std::vector<EffectProcessData> effectProcessData;

namespace EffectNode
{
enum : int { in = 0, reverb, delay, chorus, phaser, distortion, decimator, vibrato, tremolo, pitchShift, combFilter, out };
}
