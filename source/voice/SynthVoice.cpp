#include "voice/SynthVoice.h"

#include "voice/SynthSound.h"

#include <cmath>
#include <limits>

namespace
{
bool differs (const juce::ADSR::Parameters& a, const juce::ADSR::Parameters& b) noexcept
{
    return a.attack != b.attack || a.decay != b.decay || a.sustain != b.sustain || a.release != b.release;
}

juce::ADSR::Parameters envelopeParametersOf (const PluginParameters::RawValues& values) noexcept
{
    return { values[EnvRow::attack]->load(), values[EnvRow::decay]->load(), values[EnvRow::sustain]->load(),
             values[EnvRow::release]->load() };
}
} // namespace

SynthVoice::SynthVoice (WaveTableList* tables, PluginParameters& pluginParameters, int index)
    : tableSet (tables),
      oscillators { { tables, WaveTableList::tableLength, getSampleRate() },
                    { tables, WaveTableList::tableLength, getSampleRate() } },
      parameters (pluginParameters),
      voiceIndex (index)
{
    glide.setCurrentAndTargetValue (0.0f);
}

void SynthVoice::prepare_to_play (double sampleRate, int samplesPerBlock)
{
    sampleRateInt = (int) sampleRate;
    lastBlockSize = samplesPerBlock;

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (0, samplesPerBlock), 1 };

    for (auto& oscillator : oscillators)
        oscillator.prepare (spec);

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
    glideStepScale = 1.0 / (juce::jmax (1, samplesPerBlock) * 250.0);
}

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

double SynthVoice::pitchBendFactor (int pitchWheelPosition) noexcept
{
    return (double) (float) std::pow (2.0, (pitchWheelPosition - 8192) / 8192.0);
}

void SynthVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    noteNumber = midiNoteNumber;
    velocity = noteVelocity;
    noteFrequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);
    bentFrequency = noteFrequency * pitchBendFactor (currentPitchWheelPosition);

    planGlide();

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

SynthVoice::PathSettings SynthVoice::updatePath (int path, float frequency) noexcept
{
    const auto& osc = parameters.oscGenValues[path];
    const auto& amp = parameters.envAmpValues[path];
    const auto& filterEnv = parameters.envFilterValues[path];
    const auto& filter = parameters.filterValues[path];

    filters[path].type = (int) filter[FilterRow::type]->load();

    if (const auto newAmp = envelopeParametersOf (amp); differs (newAmp, ampEnvelopeParams[path]))
    {
        ampEnvelopeParams[path] = newAmp;
        ampEnvelopes[path].setParameters (newAmp);
    }

    if (const auto newFilter = envelopeParametersOf (filterEnv); differs (newFilter, filterEnvelopeParams[path]))
    {
        filterEnvelopeParams[path] = newFilter;
        filterEnvelopes[path].setParameters (newFilter);
    }

    PathSettings settings;
    settings.cutoff = filter[FilterRow::cutoff]->load();

    if (settings.cutoff > 0.001)
    {
        filters[path].cutoff = settings.cutoff;
        filters[path].resonance = filter[FilterRow::resonance]->load();
        filters[path].calculateFeedback();
    }

    settings.baseFrequency = frequency * std::pow (1.0594631f, osc[OscRow::fine]->load())
                             * std::pow (2.0f, osc[OscRow::octave]->load());

    for (int role = 0; role < numLfoRoles; ++role)
    {
        const auto& lfo = parameters.lfoValues[path][role];
        lfos[path][role].updateForBlock (lfo[LfoRow::rate]->load(), (int) lfo[LfoRow::rateSync]->load(),
                                         parameters.lfoSyncValues[path][(size_t) role]->load() == 1.0f,
                                         (int) lfo[LfoRow::type]->load(), parameters.wholeNotesPerSecond);
        settings.lfoDepths[role] = lfo[LfoRow::depth]->load();
    }

    envGainSmoothers[path].setTargetValue (amp[EnvRow::gain]->load());

    settings.wave = (int) osc[OscRow::wave]->load();
    settings.filterEnvelopeGain = filterEnv[EnvRow::gain]->load();
    settings.filterVelocity = filterEnv[EnvRow::velocity]->load();
    settings.ampVelocity = amp[EnvRow::velocity]->load();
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

    const auto frequency = nextBaseFrequency (numSamples);
    const PathSettings paths[numPaths] { updatePath (0, frequency), updatePath (1, frequency) };

    const auto fm = (double) parameters.algorithmValues[AlgorithmRow::fm]->load();
    const auto ring = (double) parameters.smoothedRing;
    const auto foldThreshold = 1.0f - parameters.algorithmValues[AlgorithmRow::wavefold]->load();
    const auto numChannels = outputBuffer.getNumChannels();
    auto* const* output = outputBuffer.getArrayOfWritePointers();

    // An LFO whose product with its depth is zero all block long only needs its phase moved on,
    // which is done here for the whole block; the sample loop then adds the same 0.0 it would
    // have got from processSampleTimes().
    bool lfoRuns[numPaths][numLfoRoles] {};
    for (int path = 0; path < numPaths; ++path)
    {
        for (int role = 0; role < numLfoRoles; ++role)
        {
            lfoRuns[path][role] = role == filterLfo ? ! filterLfoSilent (paths[path]) : paths[path].lfoDepths[role] != 0.0f;
            if (! lfoRuns[path][role])
                lfos[path][role].skipSamples (numSamples);
        }
    }

    // The mix goes to a local block first: stores into the host's float buffer could otherwise
    // alias the voice's own float state and force it out of registers every sample.
    constexpr int chunkLength = 32;
    float mixed[chunkLength];

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkLength)
    {
        const auto chunkSamples = juce::jmin (chunkLength, numSamples - chunkStart);

        for (int n = 0; n < chunkSamples; ++n)
        {
            double sum = 0.0;
            double previousPath = 0.0;
            double pathSamples[numPaths] {};

            for (int path = 0; path < numPaths; ++path)
            {
                const auto& settings = paths[path];
                const auto* runs = lfoRuns[path];
                auto& pathLfos = lfos[path];
                auto& filter = filters[path];

                const auto gain = envGainSmoothers[path].getNextValue();
                const auto modulatedFrequency = settings.baseFrequency
                                                + (runs[pitchLfo] ? pathLfos[pitchLfo].processSampleTimes (settings.lfoDepths[pitchLfo]) : 0.0);

                const auto envelope = filterEnvelopes[path].getNextSample();
                const auto envelopeAmount = envelope * envelope * settings.filterEnvelopeGain;
                const auto envelopedCutoff = settings.cutoff * envelopeAmount;
                const auto modulatedCutoff = envelopedCutoff
                                             + (runs[filterLfo] ? pathLfos[filterLfo].processSampleTimes (std::min (1.0f - settings.cutoff, std::min (envelopedCutoff, settings.lfoDepths[filterLfo])))
                                                                : 0.0);

                const auto cutoff = envelopeAmount < 1.0f
                                        ? std::abs (modulatedCutoff * (1.0 + settings.filterVelocity * velocity) + 0.01)
                                        : 1.01;
                if (cutoff > 0.001)
                    filter.cutoff = cutoff;
                filter.calculateFeedback();

                const auto syncRatio = juce::jlimit (1.0f, 12.0f,
                                                     (float) (settings.syncRatio
                                                              + (runs[syncLfo] ? pathLfos[syncLfo].processSampleTimes (settings.lfoDepths[syncLfo]) : 0.0)));
                auto& oscillator = oscillators[path];
                oscillator.syncPeriod = syncRatio * oscillator.tableLength;

                const auto oscillatorFrequency = (float) ((previousPath * fm * settings.baseFrequency + modulatedFrequency) * syncRatio);
                auto sample = oscillator.get_nextSample (oscillatorFrequency, settings.wave);

                const auto amplitude = ampEnvelopes[path].getNextSample();
                sample = ((runs[ampLfo] ? pathLfos[ampLfo].processSampleTimes (settings.lfoDepths[ampLfo]) : 0.0) + 1.0) * sample * amplitude * amplitude * gain;
                sample *= 1.0 + settings.ampVelocity * velocity;

                previousPath = sample;
                pathSamples[path] = sample;

                auto filterInput = settings.volume * 0.1 * sample;
                if (path == 1)
                    filterInput = filterInput * (1.0 - ring) + pathSamples[0] * pathSamples[1] * ring * 0.25;

                sum += filter.process (filterInput);
            }

            if (sum > foldThreshold)
                sum = 2.0 * foldThreshold - sum;
            else if (sum < -foldThreshold)
                sum = -2.0 * foldThreshold - sum;

            mixed[n] = (float) sum;
        }

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* destination = output[channel] + startSample + chunkStart;
            for (int n = 0; n < chunkSamples; ++n)
                destination[n] += mixed[n];
        }
    }

    if (amplitudeEnvelopesIdle())
        clearCurrentNote();
}
