#include "voice/SynthVoice.h"

#include "voice/PitchBendRange.h"
#include "voice/SynthSound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
// A path's state in the sample loop: a reference to it where it lives, or a copy.
template <bool inPlace, typename State>
using StateIn = std::conditional_t<inPlace, State&, State>;

bool differs (const VoiceEnvelope::Parameters& a, const VoiceEnvelope::Parameters& b) noexcept
{
    return a.attack != b.attack || a.decay != b.decay || a.sustain != b.sustain || a.release != b.release;
}

VoiceEnvelope::Parameters envelopeParametersOf (const VoiceBlockValues& values, int path, int attackSlot) noexcept
{
    return { values.get (path, attackSlot), values.get (path, attackSlot + 1), values.get (path, attackSlot + 2),
             values.get (path, attackSlot + 3) };
}
} // namespace

SynthVoice::SynthVoice (WaveTableList* tables, PluginParameters& pluginParameters, int index, const TuningKeys* keys,
                        const std::atomic<int>* bendRange, const VoiceBlockValues* sharedValues)
    : oscillators { { tables, WaveTableList::tableLength, getSampleRate() },
                    { tables, WaveTableList::tableLength, getSampleRate() } },
      parameters (pluginParameters),
      unisonStacks { UnisonStack (tables), UnisonStack (tables) },
      blockValues (sharedValues != nullptr ? sharedValues : &ownValues),
      voiceIndex (index),
      tuningKeys (keys),
      bendSemitones (bendRange)
{
    glide.setCurrentAndTargetValue (0.0f);
    if (blockValues == &ownValues)
        ownValues.bind (parameters);
}

void SynthVoice::prepare_to_play (double sampleRate, int samplesPerBlock)
{
    sampleRateInt = (int) sampleRate;
    lastBlockSize = samplesPerBlock;

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (0, samplesPerBlock), 1 };

    for (auto& oscillator : oscillators)
        oscillator.prepare (spec);
    for (auto& stack : unisonStacks)
        stack.prepare (spec);

    for (int path = 0; path < numPaths; ++path)
    {
        // setSampleRate alone leaves the rates of the last setParameters in place.
        ampEnvelopes[path].setSampleRate (sampleRateInt);
        ampEnvelopes[path].setParameters (ampEnvelopeParams[path]);
        filterEnvelopes[path].setSampleRate (sampleRateInt);
        filterEnvelopes[path].setParameters (filterEnvelopeParams[path]);

        envGainSmoothers[path].reset ((int) std::floor (0.1 * sampleRate));
        envGainSmoothers[path].setCurrentAndTargetValue (parameters.envAmpValues[path][EnvRow::gain]->load());

        for (auto& lfo : lfos[path])
            lfo.setParamaters (spec);
    }

    glide.reset (1000);
    fadeLength = juce::jmax (1, juce::roundToInt (0.002 * sampleRate));
    glideStepScale = 1.0 / (juce::jmax (1, samplesPerBlock) * 250.0);

    // The gain smoothers took the live gain: the next block applies its values again.
    for (auto& generation : appliedGenerations)
        generation = noGeneration;
}

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

double SynthVoice::pitchBendFactor (int pitchWheelPosition) const noexcept
{
    const auto semitones = bendSemitones != nullptr ? bendSemitones->load (std::memory_order_relaxed)
                                                    : PitchBendRange::defaultSemitones;
    return PitchBendRange::factor (pitchWheelPosition, semitones);
}

void SynthVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    noteNumber = midiNoteNumber;
    velocity = noteVelocity;
    fadeSamplesLeft = 0;
    if (tuningKeys == nullptr || tuningKeys->standard)
        noteFrequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);
    else
        noteFrequency = tuningKeys->frequencies[(size_t) juce::jlimit (0, TuningKeys::numKeys - 1, midiNoteNumber)];
    bentFrequency = noteFrequency * pitchBendFactor (currentPitchWheelPosition);

    planGlide();

    // A note that takes over a sounding voice (legato, a stolen voice) keeps the stack's phases,
    // as the path's own oscillator keeps its phase: restarting them under a sound would click.
    if (amplitudeEnvelopesIdle())
        for (auto& stack : unisonStacks)
            stack.startNote (midiNoteNumber);

    for (int path = 0; path < numPaths; ++path)
    {
        ampEnvelopes[path].noteOn();
        filterEnvelopes[path].noteOn();
    }
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    for (int path = 0; path < numPaths; ++path)
    {
        ampEnvelopes[path].noteOff();
        filterEnvelopes[path].noteOff();
    }

    // The release tail still renders: rendering stops only once the amplitude envelopes are idle.
    if (! allowTailOff)
        clearCurrentNote();
}

void SynthVoice::fadeOutForSteal() noexcept
{
    if (isVoiceActive() && fadeSamplesLeft == 0)
        fadeSamplesLeft = fadeLength;
}

void SynthVoice::applyStealFade (float* samples, int numSamples) noexcept
{
    // Half a cosine from full level to silence: flat at both ends, so neither the start nor the end
    // of the fade has a corner a listener hears as a click.
    const auto step = juce::MathConstants<float>::pi / (float) fadeLength;
    for (int n = 0; n < numSamples; ++n)
    {
        samples[n] *= 0.5f - 0.5f * std::cos ((float) fadeSamplesLeft * step);
        fadeSamplesLeft = juce::jmax (0, fadeSamplesLeft - 1);
    }
}

void SynthVoice::stopAtOnce() noexcept
{
    // The voice's next note starts as on a voice never played: envelopes at rest, the waves at the
    // start of their cycle (which begins at zero, so even an instant attack starts without a
    // step) and the filters empty. That next note is often the one that took a voice over.
    for (int path = 0; path < numPaths; ++path)
    {
        ampEnvelopes[path].reset();
        filterEnvelopes[path].reset();
        oscillators[path].reset();
        filters[path].reset();
    }
    clearCurrentNote();
}

void SynthVoice::pitchWheelMoved (int newPitchWheelValue)
{
    bentFrequency = noteFrequency * pitchBendFactor (newPitchWheelValue);
}

// The glide moves one step per block, so its length in blocks is scaled by the block length: the
// time taken depends only on the distance in Hz and "gliss".
void SynthVoice::planGlide() noexcept
{
    const auto start = glide.getCurrentValue();
    const auto gliss = parameters.algorithmValues[AlgorithmRow::gliss]->load();
    const auto steps = (int) std::floor (gliss * gliss * 2.0 * std::abs (start - bentFrequency) * glideStepScale
                                         * sampleRateInt);

    glide.reset (steps);
    glide.setCurrentAndTargetValue (start);

    const auto target = (float) bentFrequency;
    if (target == start)
        return;

    if (steps <= 0)
        glide.setCurrentAndTargetValue (target);
    else
        glide.setTargetValue (target);
}

float SynthVoice::nextBaseFrequency (int numSamples) noexcept
{
    if (parameters.monoValue->load() != 1.0f)
        return (float) bentFrequency;

    if (numSamples != lastBlockSize)
        planGlide();

    const auto frequency = glide.getNextValue();
    lastBlockSize = numSamples;
    return frequency;
}

// Applies what the block values set in the path's state and its settings. Applying the same values
// again changes nothing (the envelopes, tuning factors, LFO rates and gain target compare or are
// the same; see VoiceBlockValues for NaN), so it is done only when they change.
void SynthVoice::applyBlockValues (int path) noexcept
{
    using V = VoiceBlockValues;
    const auto& values = *blockValues;
    auto& settings = pathSettings[path];

    filters[path].type = (int) values.get (path, V::filterMode);

    if (const auto newAmp = envelopeParametersOf (values, path, V::ampAttack); differs (newAmp, ampEnvelopeParams[path]))
    {
        ampEnvelopeParams[path] = newAmp;
        ampEnvelopes[path].setParameters (newAmp);
    }

    if (const auto newFilter = envelopeParametersOf (values, path, V::filterAttack); differs (newFilter, filterEnvelopeParams[path]))
    {
        filterEnvelopeParams[path] = newFilter;
        filterEnvelopes[path].setParameters (newFilter);
    }

    settings.cutoff = values.get (path, V::cutoff);
    settings.resonance = values.get (path, V::resonance);

    // The two powers change only when their knobs move; each is recomputed from the same float
    // argument then, so the product is the same to the bit.
    auto& tuning = tunings[path];
    if (const auto fine = values.get (path, V::fine); ! (fine == tuning.fine))
    {
        tuning.fine = fine;
        tuning.fineFactor = std::pow (1.0594631f, fine);
    }
    if (const auto octave = values.get (path, V::octave); ! (octave == tuning.octave))
    {
        tuning.octave = octave;
        tuning.octaveFactor = std::pow (2.0f, octave);
    }

    for (int role = 0; role < numLfoRoles; ++role)
    {
        lfos[path][role].updateForBlock (values.lfo (path, role, V::lfoRate), (int) values.lfo (path, role, V::lfoRateSync),
                                         values.lfo (path, role, V::lfoSynced) == 1.0f,
                                         (int) values.lfo (path, role, V::lfoType), values.tempo());
        settings.lfoDepths[role] = values.lfo (path, role, V::lfoDepth);
    }

    envGainSmoothers[path].setTargetValue (values.get (path, V::ampGain));

    settings.wave = (int) values.get (path, V::wave);
    settings.filterEnvelopeGain = values.get (path, V::filterEnvelopeGain);
    settings.filterVelocity = values.get (path, V::filterVelocity);
    settings.ampVelocity = values.get (path, V::ampVelocity);

    // An LFO whose product with its depth is zero all block long only needs its phase moved on.
    for (int role = 0; role < numLfoRoles; ++role)
        settings.lfoRuns[role] = role == filterLfo ? ! filterLfoSilent (settings) : settings.lfoDepths[role] != 0.0f;

    // The rates were set again: every silent LFO is skipped until it is found at rest.
    lfosToSkip[path] = 0;
    for (int role = 0; role < numLfoRoles; ++role)
        if (! settings.lfoRuns[role])
            lfosToSkip[path] |= 1u << role;
}

const SynthVoice::PathSettings& SynthVoice::updatePath (int path, float frequency) noexcept
{
    if (appliedGenerations[path] != blockValues->generation())
    {
        applyBlockValues (path);
        appliedGenerations[path] = blockValues->generation();
    }

    auto& settings = pathSettings[path];

    // The sample loop moves the filter's cutoff; every block starts from the setting.
    if (settings.cutoff > 0.001)
    {
        filters[path].cutoff = settings.cutoff;
        filters[path].resonance = settings.resonance;
        filters[path].calculateFeedback();
    }

    const auto& tuning = tunings[path];
    settings.baseFrequency = frequency * tuning.fineFactor * tuning.octaveFactor;
    settings.volume = parameters.smoothedVolume[path];
    settings.syncRatio = parameters.smoothedSync[path];
    return settings;
}

// The filter LFO is scaled by min (1 - cutoff, enveloped cutoff, depth). With a depth of 0, a cutoff
// within [0, 1] and a non-negative envelope gain that product is a zero in every sample, whatever
// the envelope does.
bool SynthVoice::filterLfoSilent (const PathSettings& settings) noexcept
{
    return settings.lfoDepths[filterLfo] == 0.0f && settings.cutoff >= 0.0f && settings.cutoff <= 1.0f
        && settings.filterEnvelopeGain >= 0.0f && settings.filterEnvelopeGain <= std::numeric_limits<float>::max();
}

bool SynthVoice::amplitudeEnvelopesIdle() const noexcept
{
    return ! ampEnvelopes[0].isActive() && ! ampEnvelopes[1].isActive();
}

// One path over a stretch of samples. Path 1 hears path 0 (frequency modulation, ring) through
// path0Samples; the paths share no other state, so path 0 runs its stretch first. Instantiated per
// path and per waveform, so the oscillator's waveform choice is made once per stretch; waveform -1
// reads it from the settings (any value outside the known waveforms).
template <int path, int waveform, bool anyLfoRuns, bool inPlace>
void SynthVoice::renderPath (const PathSettings& settings, const SharedSettings& shared, int numSamples,
                             const double* path0Samples, double* samples, double* filtered) noexcept
{
    const auto wave = waveform >= 0 ? waveform : settings.wave;

    // The LFOs hear nothing of the path, so their products for the whole stretch are worked out
    // before it, each LFO in a loop of its own. A silent LFO's product is the 0.0 the sample loop
    // would have added. The filter LFO's depth follows the filter envelope, so only its waveform is
    // worked out here and scaled in the sample loop as processSampleTimes() would scale it.
    double pitchModulation[stretchLength], syncModulation[stretchLength], ampModulation[stretchLength];
    double filterLfoWave[stretchLength];
    const auto filterLfoRuns = anyLfoRuns && settings.lfoRuns[filterLfo];

    if constexpr (anyLfoRuns)
        renderLfoStretch (path, settings, numSamples, filterLfoRuns, pitchModulation, syncModulation, ampModulation, filterLfoWave);

    // The state the loop moves on, in locals for the stretch and written back after it: members
    // would be reloaded and stored every sample, as the stores into the sample arrays could alias
    // them. Over a sample or two (inPlace) the copies in and out cost more than that.
    StateIn<inPlace, VoiceFilter> filter = filters[path];
    auto oscillator = oscillators[path].openSteadyRun();
    StateIn<inPlace, juce::SmoothedValue<float>> gainSmoother = envGainSmoothers[path];
    StateIn<inPlace, VoiceEnvelope> filterEnvelope = filterEnvelopes[path];
    StateIn<inPlace, VoiceEnvelope> ampEnvelope = ampEnvelopes[path];

    // Per-block factors, computed as the expressions below would compute them; held in locals
    // because the stores into the sample arrays could otherwise alias the members they come from.
    const auto filterVelocityScale = 1.0 + settings.filterVelocity * velocity;
    const auto ampVelocityScale = 1.0 + settings.ampVelocity * velocity;
    const auto scaledVolume = settings.volume * 0.1;
    const auto fm = shared.fm;
    const auto ringShare = shared.ring;
    const auto dryShare = 1.0 - ringShare;
    const double baseFrequency = settings.baseFrequency;
    const auto cutoffSetting = settings.cutoff;
    const auto filterEnvelopeGain = settings.filterEnvelopeGain;
    const auto filterLfoDepth = settings.lfoDepths[filterLfo];
    const auto syncRatioSetting = settings.syncRatio;
    // Without a running LFO the sync ratio is the same in every sample.
    const auto steadySyncRatio = juce::jlimit (1.0f, 12.0f, (float) (syncRatioSetting + 0.0));

    for (int n = 0; n < numSamples; ++n)
    {
        const auto previousPath = path == 0 ? 0.0 : path0Samples[n];

        const auto gain = gainSmoother.getNextValue();
        const auto modulatedFrequency = baseFrequency + (anyLfoRuns ? pitchModulation[n] : 0.0);

        const auto envelope = filterEnvelope.getNextSample();
        const auto envelopeAmount = envelope * envelope * filterEnvelopeGain;
        const auto envelopedCutoff = cutoffSetting * envelopeAmount;
        auto filterModulation = 0.0;
        if (filterLfoRuns)
        {
            const auto amount = std::min (1.0f - cutoffSetting, std::min (envelopedCutoff, filterLfoDepth));
            filterModulation = amount == 0 ? 0.0 : filterLfoWave[n] * amount;
        }
        const auto modulatedCutoff = envelopedCutoff + filterModulation;

        const auto cutoff = envelopeAmount < 1.0f
            ? std::abs (modulatedCutoff * filterVelocityScale + 0.01)
            : 1.01;
        if (cutoff > 0.001)
            filter.cutoff = cutoff;
        filter.calculateFeedback();

        const auto syncRatio = anyLfoRuns ? juce::jlimit (1.0f, 12.0f, (float) (syncRatioSetting + syncModulation[n]))
                                          : steadySyncRatio;
        oscillator.syncPeriod = syncRatio * oscillator.tableLength;

        const auto oscillatorFrequency = (float) ((previousPath * fm * baseFrequency + modulatedFrequency) * syncRatio);
        auto sample = oscillator.next (oscillatorFrequency, wave);

        const auto amplitude = ampEnvelope.getNextSample();
        sample = ((anyLfoRuns ? ampModulation[n] : 0.0) + 1.0) * sample * amplitude * amplitude * gain;
        sample *= ampVelocityScale;

        auto filterInput = scaledVolume * sample;
        if (path == 1)
            filterInput = filterInput * dryShare + path0Samples[n] * sample * ringShare * 0.25;

        samples[n] = sample;
        filtered[n] = filter.process (filterInput);
    }

    oscillators[path].closeSteadyRun (oscillator);
    if constexpr (! inPlace)
    {
        filters[path] = filter;
        envGainSmoothers[path] = gainSmoother;
        filterEnvelopes[path] = filterEnvelope;
        ampEnvelopes[path] = ampEnvelope;
    }
}

void SynthVoice::renderLfoStretch (int path, const PathSettings& settings, int numSamples, bool filterLfoRuns,
                                   double* pitchModulation, double* syncModulation, double* ampModulation,
                                   double* filterLfoWave) noexcept
{
    auto& pathLfos = lfos[path];
    const auto fillModulation = [&] (int role, double* modulation) {
        if (settings.lfoRuns[role])
            pathLfos[role].renderSamplesTimes (settings.lfoDepths[role], modulation, numSamples);
        else
            std::fill (modulation, modulation + numSamples, 0.0);
    };

    fillModulation (pitchLfo, pitchModulation);
    fillModulation (syncLfo, syncModulation);
    fillModulation (ampLfo, ampModulation);
    if (filterLfoRuns)
        pathLfos[filterLfo].renderSamples (filterLfoWave, numSamples);
}

template <int path, bool anyLfoRuns, bool inPlace>
void SynthVoice::renderPathForWave (const PathSettings& settings, const SharedSettings& shared, int numSamples,
                                    const double* path0Samples, double* samples, double* filtered) noexcept
{
    switch (settings.wave)
    {
        case WaveTableList::sine:
            renderPath<path, WaveTableList::sine, anyLfoRuns, inPlace> (settings, shared, numSamples, path0Samples, samples, filtered);
            break;
        case WaveTableList::saw:
            renderPath<path, WaveTableList::saw, anyLfoRuns, inPlace> (settings, shared, numSamples, path0Samples, samples, filtered);
            break;
        case WaveTableList::triangle:
            renderPath<path, WaveTableList::triangle, anyLfoRuns, inPlace> (settings, shared, numSamples, path0Samples, samples, filtered);
            break;
        case WaveTableList::square:
            renderPath<path, WaveTableList::square, anyLfoRuns, inPlace> (settings, shared, numSamples, path0Samples, samples, filtered);
            break;
        case WaveTableList::noise:
            renderPath<path, WaveTableList::noise, anyLfoRuns, inPlace> (settings, shared, numSamples, path0Samples, samples, filtered);
            break;
        default:
            renderPath<path, -1, anyLfoRuns, inPlace> (settings, shared, numSamples, path0Samples, samples, filtered);
            break;
    }
}

// Without a running LFO (the usual case) the loop is instantiated without the LFOs' tests; the
// expressions keep their zero terms, so the samples are the same to the bit.
template <int path>
void SynthVoice::renderPathForLfos (const PathSettings& settings, const SharedSettings& shared, int numSamples,
                                    const double* path0Samples, double* samples, double* filtered) noexcept
{
    const auto* runs = settings.lfoRuns;
    const auto anyRuns = runs[ampLfo] || runs[filterLfo] || runs[pitchLfo] || runs[syncLfo];
    if (numSamples <= inPlaceStretch)
    {
        if (anyRuns)
            renderPathForWave<path, true, true> (settings, shared, numSamples, path0Samples, samples, filtered);
        else
            renderPathForWave<path, false, true> (settings, shared, numSamples, path0Samples, samples, filtered);
    }
    else if (anyRuns)
        renderPathForWave<path, true, false> (settings, shared, numSamples, path0Samples, samples, filtered);
    else
        renderPathForWave<path, false, false> (settings, shared, numSamples, path0Samples, samples, filtered);
}

void SynthVoice::renderStereoBlock (const PathSettings* const* paths, const SharedSettings& shared, const bool* unison,
                                    const bool* spread, float foldThreshold, juce::AudioBuffer<float>& outputBuffer,
                                    int startSample, int numSamples) noexcept
{
    constexpr int chunkLength = stretchLength;
    double path0Samples[chunkLength], path1Samples[chunkLength];
    double path0Left[chunkLength], path1Left[chunkLength], path0Right[chunkLength], path1Right[chunkLength];
    float mixed[2][chunkLength];

    // A path that is not spread sounds the same in both channels.
    const double* const rights[numPaths] { spread[0] ? path0Right : path0Left, spread[1] ? path1Right : path1Left };
    const auto numChannels = outputBuffer.getNumChannels();
    auto* const* output = outputBuffer.getArrayOfWritePointers();

    const auto fold = [foldThreshold] (double sum) {
        if (sum > foldThreshold)
            return 2.0 * foldThreshold - sum;
        if (sum < -foldThreshold)
            return -2.0 * foldThreshold - sum;
        return sum;
    };

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkLength)
    {
        const auto chunkSamples = juce::jmin (chunkLength, numSamples - chunkStart);

        if (unison[0])
            renderUnisonPath<0> (*paths[0], shared, chunkSamples, nullptr, path0Samples, path0Left, path0Right);
        else
            renderPathForLfos<0> (*paths[0], shared, chunkSamples, nullptr, path0Samples, path0Left);
        if (unison[1])
            renderUnisonPath<1> (*paths[1], shared, chunkSamples, path0Samples, path1Samples, path1Left, path1Right);
        else
            renderPathForLfos<1> (*paths[1], shared, chunkSamples, path0Samples, path1Samples, path1Left);

        for (int n = 0; n < chunkSamples; ++n)
        {
            mixed[0][n] = (float) fold (path0Left[n] + path1Left[n]);
            mixed[1][n] = (float) fold (rights[0][n] + rights[1][n]);
        }

        // A mono bus hears both channels; a bus of more than two channels hears left and right in turn.
        if (numChannels == 1)
            for (int n = 0; n < chunkSamples; ++n)
                mixed[0][n] = 0.5f * (mixed[0][n] + mixed[1][n]);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* destination = output[channel] + startSample + chunkStart;
            const auto* source = mixed[channel % 2];
            for (int n = 0; n < chunkSamples; ++n)
                destination[n] += source[n];
        }
    }
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (numSamples <= 0)
        return;

    glideStepScale = 1.0 / (numSamples * 250.0);

    if (amplitudeEnvelopesIdle())
    {
        clearCurrentNote();
        return;
    }

    if (blockValues == &ownValues)
        ownValues.take();

    const auto frequency = nextBaseFrequency (numSamples);
    const PathSettings* const paths[numPaths] { &updatePath (0, frequency), &updatePath (1, frequency) };

    SharedSettings shared;
    shared.fm = (double) parameters.algorithmValues[AlgorithmRow::fm]->load();
    shared.ring = (double) parameters.smoothedRing;
    const auto foldThreshold = 1.0f - parameters.algorithmValues[AlgorithmRow::wavefold]->load();
    const auto numChannels = outputBuffer.getNumChannels();
    auto* const* output = outputBuffer.getArrayOfWritePointers();

    // An LFO whose product with its depth is zero all block long only needs its phase moved on,
    // which is done here for the whole block; the sample loop then adds the same 0.0 it would
    // have got from processSampleTimes().
    // One at rest (its rate ramp over at 0 Hz, the default) stays so until its rate is set again.
    for (int path = 0; path < numPaths; ++path)
    {
        if (lfosToSkip[path] == 0)
            continue;

        for (int role = 0; role < numLfoRoles; ++role)
            if ((lfosToSkip[path] & (1u << role)) != 0 && lfos[path][role].skipSamples (numSamples))
                lfosToSkip[path] &= ~(1u << role);
    }

    for (int path = 0; path < numPaths; ++path)
        oscillators[path].beginSteadyRun (paths[path]->wave);

    // One voice per path, as every older sound has, costs one look at the voices setting.
    bool unison[numPaths] {}, spread[numPaths] {};
    for (int path = 0; path < numPaths; ++path)
    {
        const auto& values = parameters.unisonValues[path];
        auto& stack = unisonStacks[path];
        const auto voices = values[UnisonRow::voices]->load();
        if (voices != 1.0f || stack.voices() != 1)
        {
            stack.setBlockValues (voices, values[UnisonRow::detune]->load(), values[UnisonRow::spread]->load());
            unison[path] = stack.voices() > 1;
            spread[path] = unison[path] && stack.isStereo();
        }
        if (! spread[path] && stack.rightFilterRunning)
            stack.rightFilterRunning = false;
    }

    if (spread[0] || spread[1])
    {
        renderStereoBlock (paths, shared, unison, spread, foldThreshold, outputBuffer, startSample, numSamples);
        if (amplitudeEnvelopesIdle())
            clearCurrentNote();
        return;
    }

    constexpr int chunkLength = stretchLength;
    double path0Samples[chunkLength], path1Samples[chunkLength];
    double path0Filtered[chunkLength], path1Filtered[chunkLength];
    float mixed[chunkLength]; // stores into the host's buffer could alias the voice's float state
    const auto fading = fadeSamplesLeft > 0;

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkLength)
    {
        const auto chunkSamples = juce::jmin (chunkLength, numSamples - chunkStart);

        if (unison[0])
            renderUnisonPath<0> (*paths[0], shared, chunkSamples, nullptr, path0Samples, path0Filtered, nullptr);
        else
            renderPathForLfos<0> (*paths[0], shared, chunkSamples, nullptr, path0Samples, path0Filtered);
        if (unison[1])
            renderUnisonPath<1> (*paths[1], shared, chunkSamples, path0Samples, path1Samples, path1Filtered, nullptr);
        else
            renderPathForLfos<1> (*paths[1], shared, chunkSamples, path0Samples, path1Samples, path1Filtered);

        for (int n = 0; n < chunkSamples; ++n)
        {
            double sum = 0.0;
            sum += path0Filtered[n];
            sum += path1Filtered[n];

            if (sum > foldThreshold)
                sum = 2.0 * foldThreshold - sum;
            else if (sum < -foldThreshold)
                sum = -2.0 * foldThreshold - sum;

            mixed[n] = (float) sum;
        }

        if (fading)
            applyStealFade (mixed, chunkSamples);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* destination = output[channel] + startSample + chunkStart;
            for (int n = 0; n < chunkSamples; ++n)
                destination[n] += mixed[n];
        }
    }

    if (fading && fadeSamplesLeft == 0)
        stopAtOnce();
    else if (amplitudeEnvelopesIdle())
        clearCurrentNote();
}
