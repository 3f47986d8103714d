#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;

// The 65 effect parameters at their defaults, outside any processor.
struct DefaultEffectValues
{
    DefaultEffectValues()
    {
        for (const auto& definition : effectParameterDefinitions)
            storage[(size_t) definition.nameIndex] = definition.defaultValue;
        for (size_t i = 0; i < storage.size(); ++i)
            values[i] = &storage[i];
        // Audible settings for the effects whose defaults are dry.
        storage[EffectParam::delayDryWet] = 0.5f;
    }

    std::array<std::atomic<float>, EffectParam::count> storage;
    EffectValues values {};
};

template <typename Effect>
void runEffect (benchmark::State& state)
{
    constexpr int blockSize = 512;
    DefaultEffectValues defaults;
    Effect effect;
    effect.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    const EffectContext context { 2, blockSize, 120.0 };
    for (auto _ : state)
    {
        effect.process (buffer, defaults.values, context);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                       benchmark::Counter::kIsRate);
}

// A processor with six held notes of the default sound routed In -> every effect in series -> Out.
struct LoadedProcessor
{
    explicit LoadedProcessor (int blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        for (int s = 0; s < numEffectNodes; ++s)
            for (int d = 0; d < numEffectNodes; ++d)
                processor.getRoutingValues().switches[s][d]->store (d == s + 1 ? 1.0f : 0.0f);
        processor.getValueTreeState().getRawParameterValue (EffectParameters::id (EffectParam::delayDryWet))->store (0.5f);

        buffer.setSize (2, blockSize);
        for (int v = 0; v < 6; ++v)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 4 * v, 0.8f), 0);
        processor.processBlock (buffer, midi);
        midi.clear();
    }

    QuorlSynthAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
} // namespace

BENCHMARK_TEMPLATE (runEffect, ReverbEffect)->Name ("Effect/Reverb");
BENCHMARK_TEMPLATE (runEffect, DelayEffect)->Name ("Effect/Delay");
BENCHMARK_TEMPLATE (runEffect, ChorusEffect)->Name ("Effect/Chorus");
BENCHMARK_TEMPLATE (runEffect, PhaserEffect)->Name ("Effect/Phaser");
BENCHMARK_TEMPLATE (runEffect, DistortionEffect)->Name ("Effect/Distortion");
BENCHMARK_TEMPLATE (runEffect, DecimatorEffect)->Name ("Effect/Decimator");
BENCHMARK_TEMPLATE (runEffect, VibratoEffect)->Name ("Effect/Vibrato");
BENCHMARK_TEMPLATE (runEffect, TremoloEffect)->Name ("Effect/Tremolo");
BENCHMARK_TEMPLATE (runEffect, PitchShifterEffect)->Name ("Effect/PitchShifter");
BENCHMARK_TEMPLATE (runEffect, CombFilterEffect)->Name ("Effect/CombFilter");

// Six voices through all ten effects; also reports the slowest single block against its period,
// and how many blocks took more than half their period (on a shared or virtual machine a lone slow
// block is often the scheduler's, a run of them the plug-in's).
static void BM_SixVoicesThroughAllEffects (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    LoadedProcessor loaded (blockSize);
    const auto periodMicroseconds = 1.0e6 * blockSize / sampleRate;
    double worstMicroseconds = 0.0;
    int blocksOverHalfPeriod = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        loaded.processor.processBlock (loaded.buffer, loaded.midi);
        const auto elapsed = std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
        worstMicroseconds = std::max (worstMicroseconds, elapsed);
        if (elapsed > 0.5 * periodMicroseconds)
            ++blocksOverHalfPeriod;
        benchmark::DoNotOptimize (loaded.buffer.getReadPointer (0));
    }

    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                       benchmark::Counter::kIsRate);
    state.counters["worst_block_of_period"] = worstMicroseconds / periodMicroseconds;
    state.counters["blocks_over_half_period"] = blocksOverHalfPeriod;
}
BENCHMARK (BM_SixVoicesThroughAllEffects)->Arg (64)->Arg (512)->ArgName ("block");

// The cost of a decaying tail: six notes released into the reverb, delay and comb feedback.
// Denormals in the tails would show up as blocks far slower than the sounding ones.
static void BM_DecayingTail (benchmark::State& state)
{
    constexpr int blockSize = 512;
    LoadedProcessor loaded (blockSize);
    loaded.midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    loaded.processor.processBlock (loaded.buffer, loaded.midi);
    loaded.midi.clear();

    // Skip ahead into the far tail, where values get tiny.
    for (int i = 0; i < (int) (state.range (0) * sampleRate / blockSize); ++i)
        loaded.processor.processBlock (loaded.buffer, loaded.midi);

    for (auto _ : state)
    {
        loaded.processor.processBlock (loaded.buffer, loaded.midi);
        benchmark::DoNotOptimize (loaded.buffer.getReadPointer (0));
    }
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK (BM_DecayingTail)->Arg (1)->Arg (30)->ArgName ("seconds_after_release");
