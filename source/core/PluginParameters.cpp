/*
 * Creates the synthesiser's parameters from data tables and keeps, for each, a pointer to the
 * atomic holding its plain value, so that sound code can read it without a lookup by id. Creation
 * has to come first, because the smoothing code indexes the pointer lists it fills. Five values
 * that would click if they jumped then run through linear ramps: one call sets the ramps to the
 * present values for a sample rate, and another moves them on once per block and publishes one
 * number each.
 */
#include "PluginParameters.h"

namespace
{
juce::ParameterID idOf (const char* id) { return { id, 1 }; }
} // namespace

std::atomic<float>* PluginParameters::add (std::unique_ptr<juce::RangedAudioParameter> parameter)
{
    // Copied before the move below, which leaves `parameter` empty.
    const auto id = parameter->paramID;
    valueTreeState.createAndAddParameter (std::move (parameter));
    return valueTreeState.getRawParameterValue (id);
}

// An interval of 0 leaves the range continuous, and the skew of 1 keeps it linear.
std::atomic<float>* PluginParameters::addFloat (const ParametersData& row, float interval)
{
    return add (std::make_unique<juce::AudioParameterFloat> (
        idOf (row.id), row.name,
        juce::NormalisableRange<float> ((float) row.minValue, (float) row.maxValue, interval, 1.0f),
        (float) row.defaultValue));
}

// `kind` picks the parameter's type here: 1 gives whole numbers, 2 a waveform choice that starts
// at its first entry, and anything else a continuous float.
std::atomic<float>* PluginParameters::setparamaterAdaptor (const ParametersData& row, int kind)
{
    switch (kind)
    {
        case 1:
            return add (std::make_unique<juce::AudioParameterInt> (idOf (row.id), row.name, (int) row.minValue,
                                                                   (int) row.maxValue, (int) row.defaultValue));
        case 2:
            // Both oscillators offer every waveform, whatever the row's range says.
            return add (std::make_unique<juce::AudioParameterChoice> (idOf (row.id), row.name, waveChoice_str, 0));
        default:
            return addFloat (row, 0.0f);
    }
}

void PluginParameters::createAllParameters()
{
    // Rows are appended in table order, so a row's number is also its index in the value list;
    // lookups such as `OscRow::sync` depend on that.
    for (int path = 0; path < 2; ++path)
        for (const auto& row : envAmpParData[path])
            envAmpValues[path].push_back (setparamaterAdaptor (row, 0));

    for (int path = 0; path < 2; ++path)
        for (const auto& row : envFilterParData[path])
            envFilterValues[path].push_back (setparamaterAdaptor (row, 0));

    for (int path = 0; path < 2; ++path)
        for (const auto& row : fiterParData[path])
            filterValues[path].push_back (setparamaterAdaptor (row, (int) row.kind));

    for (int path = 0; path < 2; ++path)
        for (const auto& row : oscGenParData[path])
            oscGenValues[path].push_back (setparamaterAdaptor (row, (int) row.kind));

    for (int path = 0; path < 2; ++path)
    {
        for (int lfo = 0; lfo < 4; ++lfo)
        {
            const auto& rows = LFOParData[path][lfo];
            auto& values = lfoValues[path][lfo];
            // In this table `kind` is the step size of the range, not a type selector as it is for
            // the oscillators and filters.
            values.push_back (addFloat (rows[0], rows[0].kind));
            values.push_back (add (std::make_unique<juce::AudioParameterChoice> (idOf (rows[1].id), rows[1].name,
                                                                                 syncValuesString, 6)));
            values.push_back (addFloat (rows[2], rows[2].kind));
            values.push_back (add (std::make_unique<juce::AudioParameterChoice> (idOf (rows[3].id), rows[3].name,
                                                                                 LFOWaveStringArray, 0)));
            // The fifth row goes to a list of its own, indexed by LFO, so `values` holds just the
            // first four.
            lfoSyncValues[path].push_back (
                add (std::make_unique<juce::AudioParameterBool> (idOf (rows[4].id), rows[4].name, false)));
        }
    }

    // Stops before the last row, which is a switch and is added as a bool below.
    for (size_t i = 0; i + 1 < DelayParData.size(); ++i)
        delayValues.push_back (addFloat (DelayParData[i], DelayParData[i].kind));
    delayValues.push_back (
        add (std::make_unique<juce::AudioParameterBool> (idOf (DelayParData.back().id), DelayParData.back().name, false)));

    for (const auto& row : ReverbParData)
        reverbValues.push_back (addFloat (row, row.kind));

    for (const auto& row : ChorusFlangerParData)
        chorusValues.push_back (addFloat (row, row.kind));

    // `gliss` takes a fixed step of 0.0001 in place of its row's `kind`.
    for (size_t i = 0; i < AlgorithmParData.size(); ++i)
        algorithmValues.push_back (addFloat (AlgorithmParData[i], i == AlgorithmRow::gliss ? 0.0001f : AlgorithmParData[i].kind));

    monoValue = add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { monoSynth_str, 1 }, monoSynth_str, false));
}

void PluginParameters::prepareSmoothers (double sampleRate)
{
    // A ramp lasts a tenth of a second: 4410 samples at 44100 Hz.
    const auto rampSamples = (int) std::floor (0.1 * sampleRate);
    // Paired by position with `sources`, so both arrays must keep the same order.
    juce::LinearSmoothedValue<float>* smoothers[] { &syncSmoothers[0], &volumeSmoothers[0], &syncSmoothers[1],
                                                    &volumeSmoothers[1], &ringSmoother };
    const std::atomic<float>* sources[] { oscGenValues[0][OscRow::sync], oscGenValues[0][OscRow::volume],
                                          oscGenValues[1][OscRow::sync], oscGenValues[1][OscRow::volume],
                                          algorithmValues[AlgorithmRow::ring] };

    for (size_t i = 0; i < std::size (smoothers); ++i)
    {
        smoothers[i]->reset (rampSamples);
        // Comes after the reset so that playback starts at the parameter's present value, with no
        // ramp towards it.
        smoothers[i]->setCurrentAndTargetValue (sources[i]->load());
    }

    smoothedSync[0] = syncSmoothers[0].getCurrentValue();
    smoothedVolume[0] = volumeSmoothers[0].getCurrentValue();
    smoothedSync[1] = syncSmoothers[1].getCurrentValue();
    smoothedVolume[1] = volumeSmoothers[1].getCurrentValue();
    smoothedRing = ringSmoother.getCurrentValue();
}

void PluginParameters::publishSmoothedValues (int numSamples)
{
    const auto next = [numSamples] (juce::LinearSmoothedValue<float>& smoother, const std::atomic<float>* source)
    {
        // The ramp first covers the block that has passed, then takes the new target. From rest at
        // 0 with a target of 1, 4410 ramp samples and blocks of 441, the first call returns 1/4410
        // and the second 442/4410, about 0.1. A target that changes midway starts a full-length
        // ramp from the value reached.
        smoother.skip (numSamples);
        smoother.setTargetValue (source->load());
        return smoother.getNextValue();
    };

    smoothedSync[0] = next (syncSmoothers[0], oscGenValues[0][OscRow::sync]);
    smoothedVolume[0] = next (volumeSmoothers[0], oscGenValues[0][OscRow::volume]);
    smoothedSync[1] = next (syncSmoothers[1], oscGenValues[1][OscRow::sync]);
    smoothedVolume[1] = next (volumeSmoothers[1], oscGenValues[1][OscRow::volume]);
    smoothedRing = next (ringSmoother, algorithmValues[AlgorithmRow::ring]);
}
