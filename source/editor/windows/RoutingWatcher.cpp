/*
 * Registers one listener on the routing parameters found in the state and keeps their raw pointers
 * for unregistering, so the state must outlive the watcher.
 */
#include "editor/windows/RoutingWatcher.h"

#include "parameters/RoutingParameters.h"

RoutingWatcher::RoutingWatcher (juce::AudioProcessorValueTreeState& state, std::function<void()> onRoutingMovedToUse)
    : onRoutingMoved (std::move (onRoutingMovedToUse))
{
    // An id without a parameter is skipped, so the list holds exactly what the destructor must
    // release.
    auto watch = [this, &state] (const juce::String& id) {
        if (auto* parameter = state.getParameter (id))
        {
            parameter->addListener (this);
            parameters.push_back (parameter);
        }
    };

    // Pairs with s == d count too: 12 nodes give 288 ids here and 24 below, 312 in all.
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            watch (RoutingParameters::switchId (s, d));
            watch (RoutingParameters::levelId (s, d));
        }
    }
    for (int i = 0; i < numEffectNodes; ++i)
    {
        watch (RoutingParameters::nodeXId (i));
        watch (RoutingParameters::nodeYId (i));
    }
}

RoutingWatcher::~RoutingWatcher()
{
    // Once a parameter has let go of this listener, no thread can be inside it any more.
    for (auto* parameter : parameters)
        parameter->removeListener (this);
    // Comes last, since a parameter still attached could queue another update after the cancel.
    cancelPendingUpdate();
}
