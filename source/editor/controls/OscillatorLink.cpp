/*
 * Carries each Shift-drag of a registered knob over to its partner parameter: add records the
 * pair, knobMoved works out the step, dragEnded releases the gestures.
 */
#include "editor/controls/OscillatorLink.h"

#include "editor/EditorContext.h"

#include <utility>

void OscillatorLink::add (const juce::Slider& knob, const juce::String& ownId, const juce::String& partnerId)
{
    auto* own = context.getParameter (ownId);
    auto* partner = context.getParameter (partnerId);
    jassert (own != nullptr && partner != nullptr);
    if (own != nullptr && partner != nullptr)
        pairs.push_back (std::unique_ptr<Pair> (new Pair { knob, *own, *partner, (float) knob.getValue(), {} }));
}

void OscillatorLink::knobMoved (const juce::Slider& knob)
{
    for (auto& pair : pairs)
    {
        if (&pair->knob != &knob)
            continue;

        const auto value = (float) knob.getValue();
        // Stored before the checks below, so an unlinked change still moves the reference and a
        // later drag does not jump.
        const auto previous = std::exchange (pair->previous, value);
        if (value == previous || ! juce::ModifierKeys::currentModifiers.isShiftDown() || ! knob.isMouseButtonDown())
            continue;

        // On a linear range of 0 to 10, 2 to 4 is a share of 0.2; a partner at 0.9 stops at 1.0.
        const auto share = pair->own.convertTo0to1 (value) - pair->own.convertTo0to1 (previous);
        pair->gesture.setNormalised (pair->partner, juce::jlimit (0.0f, 1.0f, pair->partner.getValue() + share));
    }
}

void OscillatorLink::dragEnded()
{
    for (auto& pair : pairs)
        pair->gesture.release();
}
