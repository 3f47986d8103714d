/*
 * Gives the edges and nodes of the effect network their parameter identifiers, and uses those same
 * builders to create, bind, read and write the parameters. The parameters from create must be in
 * the state before RawValues::bind can find them. The bound arrays spare later readers the lookup,
 * while the functions that take a state build the identifier on each call and check the node
 * numbers first.
 */
#include "parameters/RoutingParameters.h"

#include "parameters/HostNames.h"
#include "parameters/ParameterWrites.h"

namespace RoutingParameters
{
// The dash keeps the two numbers apart: 1 to 11 gives "1-11" and 11 to 1 gives "11-1", where both
// would otherwise end in "111". Saved states refer to parameters by these identifiers, so the form
// has to stay.
static juce::String edgeSuffix (int source, int destination)
{
    return juce::String (source) + "-" + juce::String (destination);
}

// Node 0 counts as valid and numEffectNodes itself does not, which matches the array bounds.
static bool isNode (int node) { return juce::isPositiveAndBelow (node, numEffectNodes); }

juce::String switchId (int source, int destination) { return EffectConnStr + edgeSuffix (source, destination); }
juce::String levelId (int source, int destination) { return EffectConnVolStr + edgeSuffix (source, destination); }
juce::String nodeXId (int node) { return EffectCoordXStr + juce::String (node); }
juce::String nodeYId (int node) { return EffectCoordYStr + juce::String (node); }

void create (HostParameters::Tree& tree)
{
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            const auto level = HostNames::routingLevel (s, d);
            const auto connection = HostNames::routingSwitch (s, d);

            // The level stops at 0.01 rather than 0, so it cannot express a missing edge; that is
            // left to the switch.
            tree.add (HostParameters::makeFloat (levelId (s, d), level.name, juce::NormalisableRange<float> (0.01f, 1.0f),
                                                 0.95f, level.format),
                      level.path);

            // A fresh instance routes "In" straight to "Out".
            const auto connectedByDefault = s == 0 && d == numEffectNodes - 1;
            tree.add (HostParameters::makeInt (switchId (s, d), connection.name, 0, 1, connectedByDefault ? 1 : 0,
                                               connection.format),
                      connection.path);
        }
    }

    for (int i = 0; i < numEffectNodes; ++i)
    {
        const auto isEnd = i == 0 || i == numEffectNodes - 1;
        // The two ends sit at fixed places in the top row. The others step 80 to the right and
        // alternate in height: node 1 starts at (100, 250), node 2 at (180, 200).
        const auto x = i == 0 ? 100 : (i == numEffectNodes - 1 ? 950 : 20 + 80 * i);
        const auto y = isEnd ? 50 : (i % 2 == 1 ? 250 : 200);

        const auto xHost = HostNames::nodePosition (i, 'X');
        const auto yHost = HostNames::nodePosition (i, 'Y');
        tree.add (HostParameters::makeInt (nodeXId (i), xHost.name, 0, 10000, x, xHost.format), xHost.path);
        tree.add (HostParameters::makeInt (nodeYId (i), yHost.name, 0, 10000, y, yHost.format), yHost.path);
    }
}

// Overwrites its arrays, so it can be repeated. The pointers belong to the state and must not be
// used after it is gone.
void RawValues::bind (juce::AudioProcessorValueTreeState& state)
{
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            levels[s][d] = state.getRawParameterValue (levelId (s, d));
            switches[s][d] = state.getRawParameterValue (switchId (s, d));
        }
    }

    for (int i = 0; i < numEffectNodes; ++i)
    {
        nodeX[i] = state.getRawParameterValue (nodeXId (i));
        nodeY[i] = state.getRawParameterValue (nodeYId (i));
    }
}

bool isConnected (juce::AudioProcessorValueTreeState& state, int source, int destination)
{
    if (! isNode (source) || ! isNode (destination))
        return false;

    const auto* value = state.getRawParameterValue (switchId (source, destination));
    // An unknown identifier reads as not connected. The cast cuts toward zero, so a value just
    // under 1 also counts as off.
    return value != nullptr && (int) value->load() == 1;
}

bool setConnected (juce::AudioProcessorValueTreeState& state, int source, int destination, bool connected)
{
    // The range checks come first and stop the expression, so a bad node number returns false
    // without touching the state.
    return isNode (source) && isNode (destination)
        && ParameterWrites::setPlainValue (state, switchId (source, destination), connected ? 1.0 : 0.0);
}

// Returns null for a node number out of range, as do the two position lookups below, so callers
// must test the result. The state keeps ownership of the parameter.
juce::RangedAudioParameter* levelParameter (juce::AudioProcessorValueTreeState& state, int source, int destination)
{
    return isNode (source) && isNode (destination) ? state.getParameter (levelId (source, destination)) : nullptr;
}

juce::RangedAudioParameter* nodeXParameter (juce::AudioProcessorValueTreeState& state, int node)
{
    return isNode (node) ? state.getParameter (nodeXId (node)) : nullptr;
}

juce::RangedAudioParameter* nodeYParameter (juce::AudioProcessorValueTreeState& state, int node)
{
    return isNode (node) ? state.getParameter (nodeYId (node)) : nullptr;
}
} // namespace RoutingParameters
