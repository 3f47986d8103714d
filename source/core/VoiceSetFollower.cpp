/*
 * Compares a parameter with the voice set and rebuilds the voices when the two disagree. A change
 * on the message thread goes straight to follow(); one on another thread sets `wanted`, which the
 * timer polls.
 */
#include "core/VoiceSetFollower.h"

namespace
{
constexpr int followIntervalMs = 10;
} // namespace

VoiceSetFollower::VoiceSetFollower (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& id, VoiceSet& voicesToUse)
    : state (stateToUse), parameterId (id), voices (voicesToUse), mono (stateToUse.getRawParameterValue (id))
{
    jassert (mono != nullptr);
    state.addParameterListener (parameterId, this);

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (followIntervalMs);
}

VoiceSetFollower::~VoiceSetFollower()
{
    stopTimer();
    state.removeParameterListener (parameterId, this);
}

void VoiceSetFollower::follow()
{
    const juce::ScopedLock scope (followLock);
    // Cleared before the parameter is read, so a write that lands during a rebuild raises it again
    // and the next tick catches up.
    wanted.store (false);

    // Before the first prepareToPlay there are no voices; it builds the set the parameter asks for.
    const auto wantsMono = mono->load() == 1.0f;
    if (voices.hasVoices() && voices.isMono() != wantsMono)
        voices.rebuildVoices (wantsMono);
}

void VoiceSetFollower::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        follow();
    else
        wanted.store (true);
}

void VoiceSetFollower::timerCallback()
{
    if (wanted.load())
        follow();
}
