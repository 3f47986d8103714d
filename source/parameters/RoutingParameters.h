#pragma once

#include "parameters/HostParameters.h"
#include "parameters/ParametersData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The 312 parameters of the effect network: a switch and a level per edge and a box position per
// node. The identifiers are "EFFECTCONN" s "-" d, "PAREFFECTCONNVOL" s "-" d, "XCOORD" i and
// "YCOORD" i with the node numbers in decimal; every part of the plug-in builds them here.
namespace RoutingParameters
{
juce::String switchId (int source, int destination);
juce::String levelId (int source, int destination);
juce::String nodeXId (int node);
juce::String nodeYId (int node);

// Creates them in the host's order: per source node, per destination the level and then the
// switch; then the positions, X before Y for each node.
void create (HostParameters::Tree& tree);

// Their raw values, looked up once so that the audio thread never searches for an identifier.
struct RawValues
{
    void bind (juce::AudioProcessorValueTreeState& state);
    static RawValues boundTo (juce::AudioProcessorValueTreeState& state)
    {
        RawValues values;
        values.bind (state);
        return values;
    }

    std::atomic<float>* switches[numEffectNodes][numEffectNodes] {};
    std::atomic<float>* levels[numEffectNodes][numEffectNodes] {};
    std::atomic<float>* nodeX[numEffectNodes] {};
    std::atomic<float>* nodeY[numEffectNodes] {};
};

// Message-thread reads and writes by node numbers. Writes go through the parameter objects as one
// host gesture each; a node number out of range is ignored.
bool isConnected (juce::AudioProcessorValueTreeState& state, int source, int destination);
bool setConnected (juce::AudioProcessorValueTreeState& state, int source, int destination, bool connected);
juce::RangedAudioParameter* levelParameter (juce::AudioProcessorValueTreeState& state, int source, int destination);
juce::RangedAudioParameter* nodeXParameter (juce::AudioProcessorValueTreeState& state, int node);
juce::RangedAudioParameter* nodeYParameter (juce::AudioProcessorValueTreeState& state, int node);
} // namespace RoutingParameters
