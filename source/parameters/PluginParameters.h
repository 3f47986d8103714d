#pragma once

#include "parameters/HostNames.h"
#include "ParametersData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// The registry through which the voices read their settings: one raw value pointer per table
// row, in row order, plus the few values the processor works out once per block for the voices.
// Index [0] of every per-path member is oscillator path 1, [1] path 2.
class PluginParameters
{
public:
    using RawValues = std::vector<std::atomic<float>*>;

    explicit PluginParameters (juce::AudioProcessorValueTreeState& state) : valueTreeState (state) {}

    // Creates the 100 table parameters and the mono switch, after the processor's effect and
    // routing parameters, then the unison of both paths, so these come last in the host's list.
    static void createAllParameters (HostParameters::Tree& tree);

    // One table row's parameter: kind 1 an integer, 2 the waveform choice, otherwise a float.
    static std::unique_ptr<juce::RangedAudioParameter> setparamaterAdaptor (const ParametersData& row, int kind,
                                                                            const HostNames::Described& host,
                                                                            float interval = 0.0f);

    // Takes the raw value pointers once the parameters live in the value-tree state.
    void bindRawValues();

    // Ramp length and start values for the five smoothed sources; called from prepareToPlay.
    void prepareSmoothers (double sampleRate);

    // Advances the smoothers by one block and publishes their values for the next block.
    void publishSmoothedValues (int numSamples);

    RawValues oscGenValues[2];
    RawValues envAmpValues[2];
    RawValues envFilterValues[2];
    RawValues filterValues[2];
    RawValues lfoValues[2][4];
    RawValues lfoSyncValues[2];
    RawValues delayValues;
    RawValues reverbValues;
    RawValues chorusValues;
    RawValues algorithmValues;
    std::atomic<float>* monoValue = nullptr;
    RawValues unisonValues[2];

    juce::LinearSmoothedValue<float> syncSmoothers[2];
    juce::LinearSmoothedValue<float> volumeSmoothers[2];
    juce::LinearSmoothedValue<float> ringSmoother;

    float smoothedSync[2] { 1.0f, 1.0f };
    float smoothedVolume[2] { 1.0f, 1.0f };
    float smoothedRing = 0.0f;
    float wholeNotesPerSecond = 120.0f / 240.0f; // 120 bpm until a host says otherwise

    juce::AudioProcessorValueTreeState& valueTreeState;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameters)
};

// Row positions inside the per-table vectors.
namespace OscRow
{
enum
{
    volume = 0,
    wave,
    octave,
    fine,
    sync
};
}
namespace EnvRow
{
enum
{
    attack = 0,
    decay,
    sustain,
    release,
    gain,
    velocity
};
}
namespace FilterRow
{
enum
{
    cutoff = 0,
    resonance,
    type
};
}
namespace LfoRow
{
enum
{
    rate = 0,
    rateSync,
    depth,
    type
};
}
namespace UnisonRow
{
enum
{
    voices = 0,
    detune,
    spread,
    count
};
}
namespace AlgorithmRow
{
enum
{
    ring = 0,
    fm,
    wavefold,
    gliss,
    masterVolume
};
}
