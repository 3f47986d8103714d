/*
 * Renders one path of a voice when its oscillator is a unison stack, writing an unfiltered mono
 * sum and a filtered signal for one or two channels. LFO values for the stretch are computed
 * first; then each sample passes through cutoff modulation, the oscillators, the amplitude
 * envelope, ring mixing and the filter. Path 1 reads path 0's samples for frequency modulation and
 * ring, so path 0 must be rendered first. Filters, envelopes, smoother and oscillator runs are
 * worked on as local copies and stored back after the loop, which lets the next stretch continue
 * from them.
 */
#include "voice/SynthVoice.h"

#include <algorithm>

// The path as SynthVoice::renderPath plays it, with the oscillator replaced by the unison stack:
// the envelopes, LFOs, sync, frequency modulation and ring act on the whole stack, which is
// filtered as one sound per channel. The stack's mono sum is what path 2 hears of path 1.
template <int path>
void SynthVoice::renderUnisonPath (const PathSettings& settings, const SharedSettings& shared, int numSamples,
                                   const double* path0Samples, double* samples, double* filtered,
                                   double* filteredRight) noexcept
{
    auto& stack = unisonStacks[path];
    const auto numVoices = stack.voices();
    const auto stereo = stack.isStereo() && filteredRight != nullptr;
    const auto wave = settings.wave;

    // These buffers hold stretchLength values, so numSamples must not exceed that.
    double pitchModulation[stretchLength], syncModulation[stretchLength], ampModulation[stretchLength];
    double filterLfoWave[stretchLength];
    const auto filterLfoRuns = settings.lfoRuns[filterLfo];
    renderLfoStretch (path, settings, numSamples, filterLfoRuns, pitchModulation, syncModulation, ampModulation, filterLfoWave);

    OscWaves::SteadyRun runs[UnisonStack::maxVoices];
    double ratios[UnisonStack::maxVoices], leftGains[UnisonStack::maxVoices], rightGains[UnisonStack::maxVoices];
    runs[0] = oscillators[path].openSteadyRun();
    for (int voice = 0; voice < numVoices; ++voice)
    {
        if (voice > 0)
        {
            // An extra oscillator is given the current wave before its run is opened; the path's
            // own oscillator is opened as it stands.
            stack.extraOscillator (voice).beginSteadyRun (wave);
            runs[voice] = stack.extraOscillator (voice).openSteadyRun();
        }
        ratios[voice] = stack.frequencyRatio (voice);
        leftGains[voice] = stack.leftGain (voice);
        rightGains[voice] = stack.rightGain (voice);
    }

    auto filter = filters[path];
    if (stereo && ! stack.rightFilterRunning)
    {
        // Copying the whole left filter brings its stage values along. The flag limits this to the
        // first stereo stretch; later ones keep the right channel's own state.
        stack.rightFilter = filter;
        stack.rightFilterRunning = true;
    }
    auto rightFilter = stack.rightFilter;
    // The settings follow the left filter on every stretch, while the stage values stay the right
    // channel's own.
    rightFilter.type = filter.type;
    rightFilter.cutoff = filter.cutoff;
    rightFilter.resonance = filter.resonance;

    auto gainSmoother = envGainSmoothers[path];
    auto filterEnvelope = filterEnvelopes[path];
    auto ampEnvelope = ampEnvelopes[path];

    // A velocity setting of 0 makes the factor 1, so velocity drops out.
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
    const auto stackLevel = stack.level();

    for (int n = 0; n < numSamples; ++n)
    {
        // Path 0 has no earlier path to listen to, so its path0Samples pointer is never read.
        const auto previousPath = path == 0 ? 0.0 : path0Samples[n];

        const auto gain = gainSmoother.getNextValue();
        const auto modulatedFrequency = baseFrequency + pitchModulation[n];

        const auto envelope = filterEnvelope.getNextSample();
        const auto envelopeAmount = envelope * envelope * filterEnvelopeGain;
        const auto envelopedCutoff = cutoffSetting * envelopeAmount;
        auto filterModulation = 0.0;
        if (filterLfoRuns)
        {
            // The LFO's swing is held to the smallest of the headroom above the cutoff setting,
            // the enveloped cutoff and the depth. With setting 0.8, envelope amount 0.5 and depth
            // 0.5 these are 0.2, 0.4 and 0.5, so the swing is 0.2 around 0.4.
            const auto amount = std::min (1.0f - cutoffSetting, std::min (envelopedCutoff, filterLfoDepth));
            filterModulation = amount == 0 ? 0.0 : filterLfoWave[n] * amount;
        }
        const auto modulatedCutoff = envelopedCutoff + filterModulation;

        // At an envelope amount of 1 or more, LFO and velocity no longer count: 1.01 is clamped to
        // 0.99 inside the filter. Below that, 0.4 with a velocity factor of 1 gives 0.41.
        const auto cutoff = envelopeAmount < 1.0f ? std::abs (modulatedCutoff * filterVelocityScale + 0.01) : 1.01;
        // A cutoff of 0.001 or less, or NaN, leaves the previous sample's cutoff in place.
        if (cutoff > 0.001)
            filter.cutoff = cutoff;
        filter.calculateFeedback();

        const auto syncRatio = juce::jlimit (1.0f, 12.0f, (float) (syncRatioSetting + syncModulation[n]));
        // With a base of 200, no pitch modulation, fm 0.5 and a path 0 sample of 0.5, the sum is
        // 50 + 200 = 250; a sync ratio of 2 makes it 500.
        const auto oscillatorFrequency = (previousPath * fm * baseFrequency + modulatedFrequency) * syncRatio;

        double centre = 0.0, left = 0.0, right = 0.0;
        for (int voice = 0; voice < numVoices; ++voice)
        {
            auto& run = runs[voice];
            // The period grows by the same ratio as the frequency, so the time between sync
            // restarts does not depend on the ratio.
            run.syncPeriod = syncRatio * run.tableLength;
            const auto oscillatorSample = run.next ((float) (oscillatorFrequency * ratios[voice]), wave);
            centre += oscillatorSample;
            left += oscillatorSample * leftGains[voice];
            right += oscillatorSample * rightGains[voice];
        }

        const auto amplitude = ampEnvelope.getNextSample();
        // Squaring the envelope turns a level of 0.5 into 0.25. For four voices the stack level
        // contributes another 0.5.
        const auto scale = (ampModulation[n] + 1.0) * amplitude * amplitude * gain * ampVelocityScale * stackLevel;

        const auto sample = centre * scale;
        samples[n] = sample;

        if (! stereo)
        {
            auto filterInput = scaledVolume * sample;
            // Ring crossfades from the dry signal to the product of both paths. With volume 1,
            // ring 0.5, a path 0 sample of 0.8 and a sample of 0.5, it is 0.025 + 0.05 = 0.075.
            if (path == 1)
                filterInput = filterInput * dryShare + path0Samples[n] * sample * ringShare * 0.25;
            filtered[n] = filter.process (filterInput);
            continue;
        }

        if (cutoff > 0.001)
            rightFilter.cutoff = filter.cutoff;
        rightFilter.calculateFeedback();

        const auto leftSample = left * scale;
        const auto rightSample = right * scale;
        auto leftInput = scaledVolume * leftSample;
        auto rightInput = scaledVolume * rightSample;
        if (path == 1)
        {
            leftInput = leftInput * dryShare + path0Samples[n] * leftSample * ringShare * 0.25;
            rightInput = rightInput * dryShare + path0Samples[n] * rightSample * ringShare * 0.25;
        }
        filtered[n] = filter.process (leftInput);
        filteredRight[n] = rightFilter.process (rightInput);
    }

    oscillators[path].closeSteadyRun (runs[0]);
    for (int voice = 1; voice < numVoices; ++voice)
        stack.extraOscillator (voice).closeSteadyRun (runs[voice]);

    filters[path] = filter;
    // In mono the right copy is dropped, so the stored filter stays as the last stereo stretch
    // left it.
    if (stereo)
        stack.rightFilter = rightFilter;
    envGainSmoothers[path] = gainSmoother;
    filterEnvelopes[path] = filterEnvelope;
    ampEnvelopes[path] = ampEnvelope;
}

// The template's body is visible only in this source file, so both paths are instantiated here for
// callers elsewhere to link against.
template void SynthVoice::renderUnisonPath<0> (const PathSettings&, const SharedSettings&, int, const double*, double*,
                                               double*, double*) noexcept;
template void SynthVoice::renderUnisonPath<1> (const PathSettings&, const SharedSettings&, int, const double*, double*,
                                               double*, double*) noexcept;
