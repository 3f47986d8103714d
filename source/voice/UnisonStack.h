#pragma once

#include "voice/VoiceFilter.h"
#include "voice/WaveTables.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// What one path's unison adds to its own oscillator: the extra oscillators, each one's share of
// the detune and place in the stereo field, the level that keeps the stack about as loud as one
// oscillator, and the second filter the right channel needs once the stack is spread.
//
// The path's own oscillator is the stack's lowest voice, so it keeps its phase when unison is
// turned on or off during a note. Detuned oscillators add up in power rather than in amplitude,
// so the stack is scaled by 1 / sqrt (voices): turning unison on keeps the loudness near that of
// one oscillator instead of jumping by the number of voices.
class UnisonStack
{
public:
    static constexpr int minVoices = 1;
    static constexpr int maxVoices = 8;

    explicit UnisonStack (const WaveTableList* tables);

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    // The extra oscillators start spread over the cycle at places that follow from the note and
    // their number: a render of the same notes sounds the same, and they never start in step.
    void startNote (int noteNumber) noexcept;

    // The settings of one block (voices 1..8, detune 0..100 cents as the whole width, spread
    // 0..1); the factors are worked out again only when a setting has changed.
    void setBlockValues (float voices, float detuneCents, float spread) noexcept;

    int voices() const noexcept { return numVoices; }
    bool isStereo() const noexcept { return stereo; }

    // Unison voice 1 .. voices-1 (voice 0 is the path's own oscillator).
    OscWaves& extraOscillator (int voice) noexcept { return *extras[(size_t) (voice - 1)]; }

    double frequencyRatio (int voice) const noexcept { return ratios[voice]; }
    double leftGain (int voice) const noexcept { return leftGains[voice]; }
    double rightGain (int voice) const noexcept { return rightGains[voice]; }
    double level() const noexcept { return stackLevel; }

    // Filters the right channel while the stack is spread. It takes over the left filter's state
    // when spreading starts, so the right channel does not start from silence mid-note.
    VoiceFilter rightFilter;
    bool rightFilterRunning = false;

private:
    std::vector<std::unique_ptr<OscWaves>> extras;
    int numVoices = 1;
    bool stereo = false;
    float lastVoices = -1.0f, lastDetune = -1.0f, lastSpread = -1.0f;
    double ratios[maxVoices] {};
    double leftGains[maxVoices] {};
    double rightGains[maxVoices] {};
    double stackLevel = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnisonStack)
};
