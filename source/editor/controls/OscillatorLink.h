#pragma once

#include "editor/controls/HeldGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EditorContext;

// Shift held while the player drags a knob of oscillator 1 moves the same knob of oscillator 2 by
// the same share of its range: the partner's normalised value moves as far as the dragged knob's,
// so both turn through the same angle whatever their units, ranges or skews. Only the player's own
// drag links: automation or a program change moving the knob while Shift happens to be held never
// touches the partner. Each drag writes the partner as one host gesture.
class OscillatorLink
{
public:
    explicit OscillatorLink (EditorContext& contextToUse) : context (contextToUse) {}

    // `knob`, bound to `ownId`, moves `partnerId`. Moves are measured from the knob's value now.
    void add (const juce::Slider& knob, const juce::String& ownId, const juce::String& partnerId);

    // Called on every change of a knob's value, the player's or not.
    void knobMoved (const juce::Slider& knob);

    // The partners' gestures last exactly as long as the drag that moves them.
    void dragEnded();

private:
    struct Pair
    {
        const juce::Slider& knob;
        juce::RangedAudioParameter& own;
        juce::RangedAudioParameter& partner;
        float previous = 0.0f;
        HeldGesture gesture;
    };

    EditorContext& context;
    std::vector<std::unique_ptr<Pair>> pairs;

    JUCE_DECLARE_NON_COPYABLE (OscillatorLink)
};
