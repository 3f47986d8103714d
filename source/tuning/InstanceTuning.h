#pragma once

#include "support/TripleBuffer.h"
#include "tuning/Tuning.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

// The tuning of one plug-in instance. The editor, the renderer and host state calls change it from
// their own threads; the audio thread picks up the key table at the start of a block, without a
// lock. It travels with the host state as the files' text, apart from programs and banks.
class InstanceTuning
{
public:
    // The state's child: <Tuning scale="(.scl text)" keyboardMap="(.kbm text)"/>. Either text may
    // be empty; without the child, the tuning is standard.
    static constexpr const char* stateTag = "Tuning";
    static constexpr const char* scaleProperty = "scale";
    static constexpr const char* mapProperty = "keyboardMap";

    InstanceTuning() = default;

    // Each returns "" on success, or a message naming the file and line, leaving the tuning as
    // it was. A new scale keeps the current keyboard map, and a new map the current scale.
    juce::String load (const juce::String& scaleText, const juce::String& mapText);
    juce::String loadScale (const juce::String& scaleText);
    juce::String loadKeyboardMap (const juce::String& mapText);
    void resetToStandard();

    Tuning current() const;

    // Appends the child to a copy of the state about to be saved (nothing for the standard tuning).
    void writeState (juce::ValueTree& state) const;
    // Takes the child out of a restored state and plays what it holds; a missing or damaged child
    // gives the standard tuning.
    void restoreState (juce::XmlElement& state);

    // Told (on the message thread) whenever the tuning changes.
    juce::ChangeBroadcaster& getChangeBroadcaster() noexcept { return changes; }

    // Audio thread: copies the newest key table into `keys` if there is one it has not seen.
    void takeLatest (TuningKeys& keys) noexcept
    {
        if (handoff.takeLatest())
            keys = handoff.reading();
    }

private:
    void use (Tuning&& tuning);

    juce::CriticalSection lock; // writers only; never taken by the audio thread
    Tuning tuning;
    TripleBuffer<TuningKeys> handoff { TuningKeys::standardKeys() };
    juce::ChangeBroadcaster changes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceTuning)
};
