#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Instances read the factory bank as installed, from a folder of their own.
static void useInstalledFactoryBank()
{
    static const bool ready = [] {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quorlsynth-benchmark-bank");
        (void) folder.createDirectory();
        const auto written = FactoryPresets::writeFactoryBank (folder);
        setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1);
        return written;
    }();

    if (! ready)
        std::abort();
}

// Six voices playing a phrase: every second six notes start (each a few milliseconds after the
// last), are held half a second and released; the next six take over the voices while the last
// ones are still in their release, so six voices sound throughout and every cycle starts and ends
// notes inside blocks. `program` 0 is the default sound, k the factory bank's program k. Reported:
// real-time factor (audio seconds per CPU second) and the average number of voices sounding at
// the end of a block.
static void runPhrase (benchmark::State& state, int blockSize, int program)
{
    constexpr double sampleRate = 48000.0;
    constexpr int cycleLength = 94 * 512; // about a second, a whole number of blocks of either size
    constexpr int holdLength = cycleLength / 2;
    constexpr int noteSpacing = 173; // not a multiple of any block size
    constexpr int firstNotes[] { 48, 52, 55, 59, 62, 67 };

    useInstalledFactoryBank();
    QuorlSynthAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    if (program > 0)
    {
        processor.setCurrentProgram (program);
        state.SetLabel (processor.getProgramName (program).toStdString());
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    int cycle = 0;
    double sounding = 0.0;
    std::int64_t blocks = 0;

    auto scheduleBlock = [&] {
        midi.clear();
        for (int v = 0; v < 6; ++v)
        {
            const auto note = firstNotes[v] + (cycle % 2) * 2;
            const auto onAt = v * noteSpacing;
            const auto offAt = onAt + holdLength;
            if (onAt >= position && onAt < position + blockSize)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), onAt - position);
            if (offAt >= position && offAt < position + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), offAt - position);
        }
    };

    for (auto _ : state)
    {
        scheduleBlock();
        buffer.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        position += blockSize;
        if (position >= cycleLength)
        {
            position -= cycleLength;
            ++cycle;
        }

        sounding += processor.getNumSoundingVoices();
        ++blocks;
    }

    const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["voices"] = blocks > 0 ? sounding / (double) blocks : 0.0;
}

// The default sound. Argument: block size.
static void BM_SixVoicePhrase (benchmark::State& state) { runPhrase (state, (int) state.range (0), 0); }

// Blocks of 1 and 8 samples are what hosts hand in around dense automation or MIDI; there the
// per-block work counts, not the sample loops.
BENCHMARK (BM_SixVoicePhrase)->Arg (1)->Arg (8)->Arg (64)->Arg (512)->ArgName ("block");

// Every program of the factory bank, as players hear them. Arguments: program number, block size.
static void BM_FactoryProgramPhrase (benchmark::State& state) { runPhrase (state, (int) state.range (1), (int) state.range (0)); }

BENCHMARK (BM_FactoryProgramPhrase)->ArgsProduct ({ benchmark::CreateDenseRange (1, NUM_OF_DEFAULT_PRESET, 1), { 64 } })->ArgNames ({ "program", "block" });

// The same phrase for exactly eight seconds of audio, for instruction counts under callgrind
// (--benchmark_filter=Counted): six voices times 384 000 samples.
BENCHMARK (BM_SixVoicePhrase)->Name ("BM_SixVoicePhraseCounted")->Arg (64)->Iterations (6000);
// One program at a time (--benchmark_filter='FactoryProgramCounted/24/'), same length.
BENCHMARK (BM_FactoryProgramPhrase)->Name ("BM_FactoryProgramCounted")->ArgsProduct ({ benchmark::CreateDenseRange (1, NUM_OF_DEFAULT_PRESET, 1), { 64 } })->Iterations (6000);
BENCHMARK (BM_SixVoicePhrase)->Name ("BM_SixVoicePhraseCounted")->Arg (512)->Iterations (750);
// Small blocks, two seconds of audio each (callgrind runs these slowly): six voices times 96 000 samples.
BENCHMARK (BM_SixVoicePhrase)->Name ("BM_SixVoicePhraseCounted")->Arg (1)->Iterations (96000);
BENCHMARK (BM_SixVoicePhrase)->Name ("BM_SixVoicePhraseCounted")->Arg (8)->Iterations (12000);

// What a host waits for when it adds the plug-in: construction (parameters, factory bank, voices,
// effects) and prepareToPlay.
static void BM_InstanceCreation (benchmark::State& state)
{
    useInstalledFactoryBank();

    for (auto _ : state)
    {
        QuorlSynthAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        benchmark::DoNotOptimize (&processor);
    }
}

BENCHMARK (BM_InstanceCreation)->Unit (benchmark::kMillisecond);

// The first instance in a process, which reads the factory bank (later ones find it already read).
// Meaningful only when it runs alone in its process: --benchmark_filter=FirstInstanceCreation.
BENCHMARK (BM_InstanceCreation)->Name ("BM_FirstInstanceCreation")->Iterations (1)->Unit (benchmark::kMillisecond);

// Five instances in a row, for instruction counts under callgrind (--benchmark_filter=InstanceCreationCounted):
// the first parses the factory bank, the others find it already parsed.
BENCHMARK (BM_InstanceCreation)->Name ("BM_InstanceCreationCounted")->Iterations (5)->Unit (benchmark::kMillisecond);
