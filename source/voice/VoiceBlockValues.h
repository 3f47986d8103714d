#pragma once

#include "parameters/PluginParameters.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// The parameter values a voice's two paths apply at the start of every block, read once per
// block for all voices (the processor calls take() before the synthesiser renders; a voice
// without a processor's set takes its own). With a host's blocks of a few samples, six voices
// reading and applying forty values per path every block cost more than the samples themselves,
// and nearly every block finds them as they were.
//
// `generation()` changes with every take that finds a value whose bits differ from the last take,
// and with every take while a value is NaN: applying a NaN again is not idle (a NaN target
// restarts a ramp, a NaN envelope time is set again), so such values are applied every block as
// before. A voice that has applied the current generation finds the same values again and may
// keep what it worked out from them.
class VoiceBlockValues
{
public:
    static constexpr int numPaths = 2;
    static constexpr int numLfos = 4;

    enum LfoSlot
    {
        lfoRate = 0,
        lfoRateSync,
        lfoSynced,
        lfoType,
        lfoDepth,
        numLfoSlots
    };

    // Per path.
    enum Slot
    {
        filterMode = 0, // low, high or band pass
        ampAttack, // attack, decay, sustain, release in this order
        filterAttack = ampAttack + 4,
        cutoff = filterAttack + 4,
        resonance,
        fine,
        octave,
        ampGain,
        ampVelocity,
        filterEnvelopeGain,
        filterVelocity,
        wave,
        firstLfo, // numLfos groups of numLfoSlots
        numSlots = firstLfo + numLfos * numLfoSlots
    };

    // Takes the value pointers from the registry, which must already be bound.
    void bind (const PluginParameters& parameters) noexcept
    {
        for (int path = 0; path < numPaths; ++path)
        {
            const auto& osc = parameters.oscGenValues[path];
            const auto& amp = parameters.envAmpValues[path];
            const auto& filterEnv = parameters.envFilterValues[path];
            const auto& filter = parameters.filterValues[path];
            auto* source = sources + path * numSlots;

            source[filterMode] = filter[FilterRow::type];
            for (int stage = 0; stage < 4; ++stage)
            {
                source[ampAttack + stage] = amp[(size_t) (EnvRow::attack + stage)];
                source[filterAttack + stage] = filterEnv[(size_t) (EnvRow::attack + stage)];
            }
            source[cutoff] = filter[FilterRow::cutoff];
            source[resonance] = filter[FilterRow::resonance];
            source[fine] = osc[OscRow::fine];
            source[octave] = osc[OscRow::octave];
            source[ampGain] = amp[EnvRow::gain];
            source[ampVelocity] = amp[EnvRow::velocity];
            source[filterEnvelopeGain] = filterEnv[EnvRow::gain];
            source[filterVelocity] = filterEnv[EnvRow::velocity];
            source[wave] = osc[OscRow::wave];

            for (int role = 0; role < numLfos; ++role)
            {
                const auto& lfo = parameters.lfoValues[path][role];
                auto* lfoSource = source + firstLfo + role * numLfoSlots;
                lfoSource[lfoRate] = lfo[LfoRow::rate];
                lfoSource[lfoRateSync] = lfo[LfoRow::rateSync];
                lfoSource[lfoSynced] = parameters.lfoSyncValues[path][(size_t) role];
                lfoSource[lfoType] = lfo[LfoRow::type];
                lfoSource[lfoDepth] = lfo[LfoRow::depth];
            }
        }

        tempoSource = &parameters.wholeNotesPerSecond;
        taken = false;
    }

    // Reads every value. Only the audio thread calls it, between blocks.
    void take() noexcept
    {
        // Nearly every take finds the values as they were: the comparison runs four values a step,
        // without storing anything. A value that moves between it and the reading below is simply
        // read as it is then.
        std::uint32_t changed = bitsOf (*tempoSource) ^ bitsOf (wholeNotesPerSecond);
        for (int i = 0; i < numValues; i += 4)
            changed |= (bitsOf (sources[i]->load()) ^ bitsOf (values[i])) | (bitsOf (sources[i + 1]->load()) ^ bitsOf (values[i + 1]))
                | (bitsOf (sources[i + 2]->load()) ^ bitsOf (values[i + 2])) | (bitsOf (sources[i + 3]->load()) ^ bitsOf (values[i + 3]));

        if (changed == 0 && taken && ! anyNaN)
            return;

        wholeNotesPerSecond = *tempoSource;
        anyNaN = ! (wholeNotesPerSecond == wholeNotesPerSecond);
        for (int i = 0; i < numValues; ++i)
        {
            values[i] = sources[i]->load();
            anyNaN = anyNaN || ! (values[i] == values[i]);
        }

        taken = true;
        ++currentGeneration;
    }

    float get (int path, int slot) const noexcept { return values[path * numSlots + slot]; }
    float lfo (int path, int role, int lfoSlot) const noexcept { return get (path, firstLfo + role * numLfoSlots + lfoSlot); }
    float tempo() const noexcept { return wholeNotesPerSecond; }

    // 0 before the first take.
    std::uint64_t generation() const noexcept { return currentGeneration; }

private:
    static std::uint32_t bitsOf (float value) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    static constexpr int numValues = numPaths * numSlots;
    static_assert (numValues % 4 == 0);

    const std::atomic<float>* sources[numValues] {}; // path by path
    const float* tempoSource = nullptr;
    float values[numValues] {};
    float wholeNotesPerSecond = 0.0f;
    std::uint64_t currentGeneration = 0;
    bool anyNaN = false;
    bool taken = false;
};
