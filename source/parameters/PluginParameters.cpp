/*
 * Turns the rows of the parameter tables into host parameters, fetches a pointer to each one's
 * live value, and once per block ramps five of those values for the voices. The steps depend on
 * each other: createAllParameters fills the tree, bindRawValues needs a state that holds those
 * parameters, and both smoother methods read through the bound pointers. Table row order ties the
 * steps together, because a row's position is also its index in the bound vectors, which OscRow
 * and AlgorithmRow name.
 */
#include "PluginParameters.h"

#include "parameters/HostNames.h"

namespace
{
using HostNames::SynthTable;

// Each table row becomes its parameter under the host name and group of its place in the synth.
void addRow (HostParameters::Tree& tree, const ParametersData& row, int kind, const HostNames::Described& host,
             float interval = 0.0f)
{
    tree.add (PluginParameters::setparamaterAdaptor (row, kind, host, interval), host.path);
}
} // namespace

std::unique_ptr<juce::RangedAudioParameter> PluginParameters::setparamaterAdaptor (const ParametersData& row, int kind,
                                                                                   const HostNames::Described& host,
                                                                                   float interval)
{
    switch (kind)
    {
        case 1:
            // The casts cut toward zero, so a fractional bound or default in the table loses its
            // fraction.
            return HostParameters::makeInt (row.id, host.name, (int) row.minValue, (int) row.maxValue,
                                            (int) row.defaultValue, host.format);
        case 2:
            // Both oscillators offer every waveform, whatever the row's range says.
            return HostParameters::makeChoice (row.id, host.name, waveChoice_str, 0);
        default:
            // An interval of 0 leaves the float continuous, and the skew of 1 makes the knob
            // linear over the range.
            return HostParameters::makeFloat (row.id, host.name,
                                              juce::NormalisableRange<float> ((float) row.minValue, (float) row.maxValue,
                                                                              interval, 1.0f),
                                              (float) row.defaultValue, host.format);
    }
}

// The order of these loops is the order in the tree, so a row or loop inserted in the middle moves
// everything after it in the host's list.
void PluginParameters::createAllParameters (HostParameters::Tree& tree)
{
    for (int path = 0; path < 2; ++path)
        for (size_t i = 0; i < envAmpParData[path].size(); ++i)
            addRow (tree, envAmpParData[path][i], 0, HostNames::synth (SynthTable::ampEnvelope, path, 0, (int) i));

    for (int path = 0; path < 2; ++path)
        for (size_t i = 0; i < envFilterParData[path].size(); ++i)
            addRow (tree, envFilterParData[path][i], 0, HostNames::synth (SynthTable::filterEnvelope, path, 0, (int) i));

    for (int path = 0; path < 2; ++path)
        for (size_t i = 0; i < fiterParData[path].size(); ++i)
        {
            // In the filter, oscillator and unison tables kind picks the parameter type. In the
            // LFO and effect tables the type is fixed and the same field is passed as the float's
            // step instead.
            const auto& row = fiterParData[path][i];
            addRow (tree, row, (int) row.kind, HostNames::synth (SynthTable::filter, path, 0, (int) i));
        }

    for (int path = 0; path < 2; ++path)
        for (size_t i = 0; i < oscGenParData[path].size(); ++i)
        {
            const auto& row = oscGenParData[path][i];
            addRow (tree, row, (int) row.kind, HostNames::synth (SynthTable::oscillator, path, 0, (int) i));
        }

    for (int path = 0; path < 2; ++path)
    {
        for (int lfo = 0; lfo < 4; ++lfo)
        {
            const auto& rows = LFOParData[path][lfo];
            // Captures path and lfo by reference, so it is only good inside this pass of the loop.
            const auto host = [&] (int row) { return HostNames::synth (SynthTable::lfo, path, lfo, row); };
            addRow (tree, rows[0], 0, host (0), rows[0].kind);
            // Rows 1, 3 and 4 supply only their identifiers here. Their choices and defaults are
            // set in the code, so editing the range or default of such a row in the table changes
            // nothing.
            tree.add (HostParameters::makeChoice (rows[1].id, host (1).name, syncValuesString, 6), host (1).path);
            addRow (tree, rows[2], 0, host (2), rows[2].kind);
            tree.add (HostParameters::makeChoice (rows[3].id, host (3).name, LFOWaveStringArray, 0), host (3).path);
            tree.add (HostParameters::makeBool (rows[4].id, host (4).name, false), host (4).path);
        }
    }

    // Stops one short because the last delay row is a switch, added below as a bool: with five
    // rows, 0 to 3 become floats and row 4 the switch. Writing i + 1 also keeps the unsigned size
    // from wrapping.
    for (size_t i = 0; i + 1 < DelayParData.size(); ++i)
        addRow (tree, DelayParData[i], 0, HostNames::synth (SynthTable::legacyDelay, 0, 0, (int) i), DelayParData[i].kind);
    const auto delaySync = HostNames::synth (SynthTable::legacyDelay, 0, 0, (int) DelayParData.size() - 1);
    tree.add (HostParameters::makeBool (DelayParData.back().id, delaySync.name, false), delaySync.path);

    for (size_t i = 0; i < ReverbParData.size(); ++i)
        addRow (tree, ReverbParData[i], 0, HostNames::synth (SynthTable::legacyReverb, 0, 0, (int) i), ReverbParData[i].kind);

    for (size_t i = 0; i < ChorusFlangerParData.size(); ++i)
        addRow (tree, ChorusFlangerParData[i], 0, HostNames::synth (SynthTable::legacyChorus, 0, 0, (int) i),
                ChorusFlangerParData[i].kind);

    // Glide takes a fixed step of 0.0001 in place of its row's kind; the other rows use their kind
    // as the step.
    for (size_t i = 0; i < AlgorithmParData.size(); ++i)
        addRow (tree, AlgorithmParData[i], 0, HostNames::synth (SynthTable::algorithm, 0, 0, (int) i),
                i == AlgorithmRow::gliss ? 0.0001f : AlgorithmParData[i].kind);

    const auto mono = HostNames::monophonic();
    tree.add (HostParameters::makeBool (monoSynth_str, mono.name, false), mono.path);

    for (int path = 0; path < 2; ++path)
        for (size_t i = 0; i < unisonParData[path].size(); ++i)
        {
            const auto& row = unisonParData[path][i];
            addRow (tree, row, (int) row.kind, HostNames::synth (SynthTable::unison, path, 0, (int) i));
        }
}

// Run this once per object: it appends without clearing, so a second call would leave the vectors
// twice as long.
void PluginParameters::bindRawValues()
{
    // An identifier the state does not know yields a null pointer. It still takes its slot, so the
    // rows after it keep their positions.
    const auto raw = [this] (const char* id) { return valueTreeState.getRawParameterValue (id); };

    for (int path = 0; path < 2; ++path)
    {
        for (const auto& row : envAmpParData[path])
            envAmpValues[path].push_back (raw (row.id));
        for (const auto& row : envFilterParData[path])
            envFilterValues[path].push_back (raw (row.id));
        for (const auto& row : fiterParData[path])
            filterValues[path].push_back (raw (row.id));
        for (const auto& row : oscGenParData[path])
            oscGenValues[path].push_back (raw (row.id));

        for (int lfo = 0; lfo < 4; ++lfo)
        {
            const auto& rows = LFOParData[path][lfo];
            // The first four rows match LfoRow. The fifth, the switch, goes to its own vector,
            // where the index is the LFO number rather than a row.
            for (size_t i = 0; i < 4; ++i)
                lfoValues[path][lfo].push_back (raw (rows[i].id));
            lfoSyncValues[path].push_back (raw (rows[4].id));
        }
    }

    for (const auto& row : DelayParData)
        delayValues.push_back (raw (row.id));
    for (const auto& row : ReverbParData)
        reverbValues.push_back (raw (row.id));
    for (const auto& row : ChorusFlangerParData)
        chorusValues.push_back (raw (row.id));
    for (const auto& row : AlgorithmParData)
        algorithmValues.push_back (raw (row.id));
    monoValue = valueTreeState.getRawParameterValue (monoSynth_str);

    for (int path = 0; path < 2; ++path)
        for (const auto& row : unisonParData[path])
            unisonValues[path].push_back (raw (row.id));
}

void PluginParameters::prepareSmoothers (double sampleRate)
{
    // The ramp lasts a tenth of a second, counted in samples: 4800 at 48 kHz.
    const auto rampSamples = (int) std::floor (0.1 * sampleRate);
    juce::LinearSmoothedValue<float>* smoothers[] { &syncSmoothers[0], &volumeSmoothers[0], &syncSmoothers[1],
                                                    &volumeSmoothers[1], &ringSmoother };
    // Must stay in the same order as the smoothers above, since the loop pairs them by index. The
    // vectors are indexed unchecked, so bindRawValues has to come first.
    const std::atomic<float>* sources[] { oscGenValues[0][OscRow::sync], oscGenValues[0][OscRow::volume],
                                          oscGenValues[1][OscRow::sync], oscGenValues[1][OscRow::volume],
                                          algorithmValues[AlgorithmRow::ring] };

    for (size_t i = 0; i < std::size (smoothers); ++i)
    {
        // The int argument selects the overload that takes a number of steps. The value is then
        // set without a ramp, so playback starts at the knob's present position instead of gliding
        // there from an old one.
        smoothers[i]->reset (rampSamples);
        smoothers[i]->setCurrentAndTargetValue (sources[i]->load());
    }

    // Published here as well, so that the first block already has real values before
    // publishSmoothedValues has run.
    smoothedSync[0] = syncSmoothers[0].getCurrentValue();
    smoothedVolume[0] = volumeSmoothers[0].getCurrentValue();
    smoothedSync[1] = syncSmoothers[1].getCurrentValue();
    smoothedVolume[1] = volumeSmoothers[1].getCurrentValue();
    smoothedRing = ringSmoother.getCurrentValue();
}

void PluginParameters::publishSmoothedValues (int numSamples)
{
    // The block's samples are skipped before the new target is read, because they belong to the
    // ramp already under way. A changed target then starts a full ramp from the current value.
    // With 4800 steps, blocks of 480 and a jump from 0 to 1, the first call returns 1/4800 and the
    // next 482/4800, about 0.1.
    const auto next = [numSamples] (juce::LinearSmoothedValue<float>& smoother, const std::atomic<float>* source) {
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
