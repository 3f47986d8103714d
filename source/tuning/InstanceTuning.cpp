/*
 * Parses tuning texts and puts the result into effect. Every change ends in use(), which stores
 * the tuning, publishes its key table for the audio thread and then notifies listeners. Parsing
 * comes first, so a failed load changes nothing.
 */
#include "tuning/InstanceTuning.h"

juce::String InstanceTuning::load (const juce::String& scaleText, const juce::String& mapText)
{
    auto built = Tuning::fromTexts (scaleText, mapText);
    if (! built.tuning.has_value())
        return built.error;

    use (std::move (*built.tuning));
    return {};
}

juce::String InstanceTuning::loadScale (const juce::String& scaleText)
{
    // Held from reading the other text until the new tuning is stored, so no other thread can swap
    // the map in between. The lock is re-entrant, so use() can take it again.
    const juce::ScopedLock sl (lock);
    return load (scaleText, tuning.getMapText());
}

juce::String InstanceTuning::loadKeyboardMap (const juce::String& mapText)
{
    const juce::ScopedLock sl (lock);
    return load (tuning.getScaleText(), mapText);
}

void InstanceTuning::resetToStandard()
{
    use (Tuning());
}

Tuning InstanceTuning::current() const
{
    const juce::ScopedLock sl (lock);
    return tuning;
}

void InstanceTuning::use (Tuning&& newTuning)
{
    {
        // Publishing under the lock keeps writers one at a time and the handoff in step with
        // `tuning`.
        const juce::ScopedLock sl (lock);
        tuning = std::move (newTuning);
        handoff.writing() = tuning.getKeys();
        handoff.publish();
    }
    changes.sendChangeMessage();
}

void InstanceTuning::writeState (juce::ValueTree& state) const
{
    // A child already in the copy would otherwise outlive a return to the standard tuning.
    state.removeChild (state.getChildWithName (stateTag), nullptr);

    const auto saved = current();
    if (saved.isStandard())
        return;

    juce::ValueTree child (stateTag);
    child.setProperty (scaleProperty, saved.getScaleText(), nullptr);
    child.setProperty (mapProperty, saved.getMapText(), nullptr);
    state.appendChild (child, nullptr);
}

void InstanceTuning::restoreState (juce::XmlElement& state)
{
    juce::String scaleText, mapText;
    // Removes every such child; if there are several, the last one's texts count.
    while (auto* child = state.getChildByName (stateTag))
    {
        scaleText = child->getStringAttribute (scaleProperty);
        mapText = child->getStringAttribute (mapProperty);
        state.removeChildElement (child, true);
    }

    if (load (scaleText, mapText).isNotEmpty())
        resetToStandard();
}
