#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// Hears every move of the effect network's routing parameters (switches, levels and box
// positions), whoever makes it: host automation, a program, a state restore, undo or the routing
// editor itself. A parameter may move on any thread (a host automates on its audio thread), so the
// news is handed to the message thread, and a burst of moves (a program writes all 312) arrives
// there as one call.
class RoutingWatcher : private juce::AudioProcessorParameter::Listener,
                       private juce::AsyncUpdater
{
public:
    RoutingWatcher (juce::AudioProcessorValueTreeState& state, std::function<void()> onRoutingMoved);
    ~RoutingWatcher() override;

private:
    void parameterValueChanged (int, float) override { triggerAsyncUpdate(); }
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override { onRoutingMoved(); }

    std::vector<juce::AudioProcessorParameter*> parameters;
    std::function<void()> onRoutingMoved;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingWatcher)
};
