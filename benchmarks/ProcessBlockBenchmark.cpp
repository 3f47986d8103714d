#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>

// processBlock of the whole plug-in with a number of held voices of the default sound.
// Arguments: voices, block size. Reported: real-time factor (audio seconds per CPU second).
static void BM_ProcessBlock (benchmark::State& state)
{
    const auto voices = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    constexpr double sampleRate = 48000.0;

    QuorlSynthAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int v = 0; v < voices; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 4 * v, 0.8f), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessBlock)->ArgsProduct ({ { 1, 6 }, { 64, 512 } })->ArgNames ({ "voices", "block" });
