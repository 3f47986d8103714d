#pragma once

#include "parameters/PluginParameters.h"
#include "tuning/TuningKeys.h"
#include "voice/UnisonStack.h"
#include "voice/VoiceBlockValues.h"
#include "voice/VoiceEnvelope.h"
#include "voice/VoiceFilter.h"
#include "voice/VoiceLfo.h"
#include "voice/WaveTables.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <limits>

// Plays one note through two complete paths (oscillator, amplitude and filter envelopes, filter,
// four LFOs each). Path 1 can frequency-modulate path 2, the two can be ring-modulated, and their
// sum passes a one-fold wavefolder. Settings are read from the parameter values once per block.
// A path with unison stacks detuned oscillators before its filter; spread across the stereo field,
// the voice's output is stereo and the path filters each channel.
class SynthVoice : public juce::SynthesiserVoice
{
public:
    using MyLfo = VoiceLfo;

    enum LfoRole
    {
        ampLfo = 0,
        filterLfo,
        pitchLfo,
        syncLfo,
        numLfoRoles
    };

    // `tuningKeys` (owned by the audio thread) gives each key's frequency; without it, or while it
    // holds the standard tuning, notes follow the twelve-tone formula. `bendSemitones` (written by
    // the message thread) is the pitch wheel's range; without it the wheel bends an octave.
    // `blockValues` (owned by the audio thread, taken before every block the voices render) gives
    // the parameter values; without it the voice takes them itself every block.
    SynthVoice (WaveTableList* tables, PluginParameters& pluginParameters, int voiceIndex,
                const TuningKeys* tuningKeys = nullptr, const std::atomic<int>* bendSemitones = nullptr,
                const VoiceBlockValues* blockValues = nullptr);

    // Called by the processor after addVoice, before the voice first renders.
    void prepare_to_play (double sampleRate, int samplesPerBlock);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    int getVoiceIndex() const noexcept { return voiceIndex; }

    // The note is taken over for another one: it fades out over about 2 ms and then stops at once,
    // so the steal neither clicks nor lets a release tail linger.
    void fadeOutForSteal() noexcept;
    bool isFadingOut() const noexcept { return fadeSamplesLeft > 0 && isVoiceActive(); }
    int getFadeSamplesLeft() const noexcept { return fadeSamplesLeft; }

private:
    static constexpr int numPaths = 2;

    // Each stretch costs two path set-ups (the LFOs' runs among them) and a mixing pass; with 128
    // samples a stretch covers a whole host block of up to 128 samples, and the buffers still fit
    // easily on the stack.
    static constexpr int stretchLength = 128;

    // A stretch up to this long works on the path's state where it lives instead of on copies.
    static constexpr int inPlaceStretch = 8;

    // Copies of everything the sample loop needs for one path: worked out from the block values
    // when they change; the frequency, volume and sync ratio every block.
    struct PathSettings
    {
        float baseFrequency = 0.0f;
        int wave = 0;
        float cutoff = 0.99f;
        float lfoDepths[numLfoRoles] {};
        float filterEnvelopeGain = 0.0f;
        float filterVelocity = 0.0f;
        float ampVelocity = 0.0f;
        float volume = 1.0f;
        float syncRatio = 1.0f;
        float resonance = 0.0f;
        bool lfoRuns[numLfoRoles] {}; // false: the LFO's product is zero all block long
    };

    // Per-block values both paths read.
    struct SharedSettings
    {
        double fm = 0.0;
        double ring = 0.0;
    };

    // Kept out of renderNextBlock: inlined there, the compiler ran out of inlining budget and
    // called the oscillator, the envelopes and the filter per sample instead of inlining them.
    template <int path, int waveform, bool anyLfoRuns, bool inPlace>
    [[gnu::noinline]] void renderPath (const PathSettings&, const SharedSettings&, int numSamples, const double* path0Samples,
                                       double* samples, double* filtered) noexcept;
    template <int path, bool anyLfoRuns, bool inPlace>
    void renderPathForWave (const PathSettings&, const SharedSettings&, int numSamples, const double* path0Samples,
                            double* samples, double* filtered) noexcept;
    template <int path>
    void renderPathForLfos (const PathSettings&, const SharedSettings&, int numSamples, const double* path0Samples,
                            double* samples, double* filtered) noexcept;

    // The products of a path's pitch, sync and amplitude LFOs over a stretch (0.0 where one is
    // silent, as the sample loop would have added), and the filter LFO's waveform when it runs
    // (its depth follows the filter envelope, so the loop scales it).
    void renderLfoStretch (int path, const PathSettings&, int numSamples, bool filterLfoRuns, double* pitchModulation,
                           double* syncModulation, double* ampModulation, double* filterLfoWave) noexcept;

    // A path whose unison has more than one voice: the stack before the filter, in its own file so
    // the single-oscillator loops above are compiled as they always were. Without spread,
    // filteredRight is left alone: both channels hear `filtered`.
    template <int path>
    void renderUnisonPath (const PathSettings&, const SharedSettings&, int numSamples, const double* path0Samples,
                           double* samples, double* filtered, double* filteredRight) noexcept;

    // A block in which a path's unison is spread: each channel is folded and written on its own.
    void renderStereoBlock (const PathSettings* const* paths, const SharedSettings&, const bool* unison,
                            const bool* spread, float foldThreshold, juce::AudioBuffer<float>& outputBuffer,
                            int startSample, int numSamples) noexcept;

    double pitchBendFactor (int pitchWheelPosition) const noexcept;
    void planGlide() noexcept;
    float nextBaseFrequency (int numSamples) noexcept;
    const PathSettings& updatePath (int path, float baseFrequency) noexcept;
    void applyBlockValues (int path) noexcept;
    static bool filterLfoSilent (const PathSettings& settings) noexcept;
    bool amplitudeEnvelopesIdle() const noexcept;
    void applyStealFade (float* samples, int numSamples) noexcept;
    void stopAtOnce() noexcept;

    double velocity = 0.0;
    double noteFrequency = 0.0;
    double bentFrequency = 0.0;
    juce::SmoothedValue<float> glide { 0.0f };
    double glideStepScale = 1.0 / (512 * 250);
    int noteNumber = 0;

    VoiceEnvelope ampEnvelopes[numPaths];
    VoiceEnvelope::Parameters ampEnvelopeParams[numPaths];
    VoiceEnvelope filterEnvelopes[numPaths];
    VoiceEnvelope::Parameters filterEnvelopeParams[numPaths];
    juce::SmoothedValue<float> envGainSmoothers[numPaths];

    OscWaves oscillators[numPaths];
    PluginParameters& parameters;
    int sampleRateInt = 44100;
    int lastBlockSize = 0;
    VoiceFilter filters[numPaths];
    UnisonStack unisonStacks[numPaths];

    // The last fine-tune and octave settings of a path and the factors they give (NaN: none yet).
    struct Tuning
    {
        float fine = std::numeric_limits<float>::quiet_NaN();
        float fineFactor = 1.0f;
        float octave = std::numeric_limits<float>::quiet_NaN();
        float octaveFactor = 1.0f;
    };
    Tuning tunings[numPaths];
    MyLfo lfos[numPaths][numLfoRoles];

    // The block values the paths apply: the processor's, or the voice's own, taken by the voice.
    VoiceBlockValues ownValues;
    const VoiceBlockValues* const blockValues = nullptr;
    static constexpr std::uint64_t noGeneration = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t appliedGenerations[numPaths] { noGeneration, noGeneration }; // of blockValues, per path
    PathSettings pathSettings[numPaths];
    // Per path, a bit per LFO role whose samples each block skips: silent, and not found at rest
    // by skipSamples() since the block values were last applied (skipping more of an LFO at rest
    // changes nothing while it stays silent).
    unsigned lfosToSkip[numPaths] {};
    const int voiceIndex = 0;
    int fadeLength = 88; // samples of the steal's fade
    int fadeSamplesLeft = 0; // of a steal's fade under way; 0: none
    const TuningKeys* const tuningKeys = nullptr;
    const std::atomic<int>* const bendSemitones = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
