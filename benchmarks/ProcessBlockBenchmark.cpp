#include "core/PluginProcessor.h"
#include "parameters/VoiceCount.h"

#include <benchmark/benchmark.h>

// processBlock of the whole plug-in with a number of held voices of the default sound, or of the
// default sound with all eight LFOs of each voice modulating (the voice's most expensive case).
// Arguments: voices, block size. Reported: real-time factor (audio seconds per CPU second).
static void runProcessBlock (benchmark::State& state, bool allLfos, int unisonVoices = 1, float unisonSpread = 0.0f)
{
    const auto voices = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    constexpr double sampleRate = 48000.0;

    QuorlSynthAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    if (allLfos)
        for (const auto* id : { "lfodept", "lfodept2", "lfodept3", "lfodept4",
                                "_2lfodept", "_2lfodept2", "_2lfodept3", "_2lfodept4" })
            processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (0.3f);

    // More notes than the six of the default sound need as many voices; six keep the sound as it was.
    if (voices > VoiceCount::defaultVoices)
    {
        auto* count = processor.getValueTreeState().getParameter (VoiceCount::parameterId);
        count->setValueNotifyingHost (count->convertTo0to1 ((float) voices));
    }

    // Unison on both paths: the stack before each filter, and with spread a filter per channel.
    if (unisonVoices > 1)
        for (const auto* suffix : { "", "2" })
        {
            const juce::String path (suffix);
            const auto set = [&] (const juce::String& id, float value) {
                auto* parameter = processor.getValueTreeState().getParameter (id + path);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            };
            set ("unisonvoices", (float) unisonVoices);
            set ("unisondetune", 25.0f);
            set ("unisonspread", unisonSpread);
        }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int v = 0; v < voices; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, voices > VoiceCount::defaultVoices ? 24 + 3 * v : 48 + 4 * v, 0.8f), 0);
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

static void BM_ProcessBlock (benchmark::State& state) { runProcessBlock (state, false); }
static void BM_ProcessBlockAllLfos (benchmark::State& state) { runProcessBlock (state, true); }

static void BM_ProcessBlockUnison (benchmark::State& state) { runProcessBlock (state, false, 4, 0.0f); }
static void BM_ProcessBlockUnisonSpread (benchmark::State& state) { runProcessBlock (state, false, 4, 0.8f); }

BENCHMARK (BM_ProcessBlock)->ArgsProduct ({ { 1, 6, 32 }, { 64, 512 } })->ArgNames ({ "voices", "block" });
BENCHMARK (BM_ProcessBlockAllLfos)->ArgsProduct ({ { 6 }, { 64, 512 } })->ArgNames ({ "voices", "block" });
// Six voices with four unison oscillators on each path, unspread and spread across the stereo field.
BENCHMARK (BM_ProcessBlockUnison)->ArgsProduct ({ { 6 }, { 64, 512 } })->ArgNames ({ "voices", "block" });
BENCHMARK (BM_ProcessBlockUnisonSpread)->ArgsProduct ({ { 6 }, { 64, 512 } })->ArgNames ({ "voices", "block" });
