#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One parameter held in a host change gesture from the first write of a user's drag until the drag
// ends, so that a host records the whole drag as one edit: a begin before the first value, an end
// after the last, however many mouse events lie between.
class HeldGesture
{
public:
    HeldGesture() = default;
    ~HeldGesture() { release(); }

    // Opens the gesture on `parameter` if it is not held yet (ending one held on another parameter).
    void hold (juce::RangedAudioParameter& parameter);

    // Writes a normalised value inside the held gesture, opening it first if needed.
    void setNormalised (juce::RangedAudioParameter& parameter, float value);

    // Ends the gesture, if one is open.
    void release();

    bool isHolding() const noexcept { return held != nullptr; }

private:
    juce::RangedAudioParameter* held = nullptr;

    JUCE_DECLARE_NON_COPYABLE (HeldGesture)
};
