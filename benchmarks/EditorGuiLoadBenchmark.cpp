#include "core/PluginProcessor.h"
#include "helpers/BareXServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace juce
{
// The Linux message loop's single step; JUCE's own loop functions are compiled out of a plug-in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// Renders 512-sample blocks at the pace of real time, as a host's audio thread does; with
// `chords`, a four-note chord changes every second.
void renderInRealTime (QuorlSynthAudioProcessor& processor, bool chords, const std::atomic<bool>& running)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;
    constexpr int chordSets[2][4] { { 48, 55, 60, 64 }, { 50, 57, 62, 65 } };

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto period = std::chrono::duration<double> (blockSize / sampleRate);
    auto deadline = std::chrono::steady_clock::now();
    for (std::int64_t block = 0; running.load(); ++block)
    {
        midi.clear();
        const auto blocksPerChord = (std::int64_t) (sampleRate / blockSize);
        if (chords && block % blocksPerChord == 0)
        {
            const auto chord = (block / blocksPerChord) % 2;
            for (const auto note : chordSets[1 - chord])
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            for (const auto note : chordSets[chord])
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.7f), 1);
        }
        buffer.clear();
        processor.processBlock (buffer, midi);

        deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
        std::this_thread::sleep_until (deadline);
    }
}
} // namespace

// What the open editor costs the GUI thread: the message thread's own CPU time over ten seconds,
// with the whole editor on the (virtual) screen and an audio thread rendering in real time beside
// it. Argument: 0 silence, 1 chords, 2 chords with the mouse moving to and fro over the envelope
// and filter views (a move every 16 ms, as a pointer sends them). Reported: percent of one core.
// Run under `xvfb-run -a`.
static void BM_EditorGuiThreadLoad (benchmark::State& state)
{
    if (! prepareBareXServer())
    {
        state.SkipWithError ("no display (run under xvfb-run -a)");
        return;
    }

    constexpr double seconds = 10.0;
    juce::ScopedJuceInitialiser_GUI gui;
    QuorlSynthAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->addToDesktop (0);
    editor->setVisible (true);

    std::atomic<bool> running { true };
    std::thread audio (renderInRealTime, std::ref (processor), state.range (0) != 0, std::cref (running));
    const auto movingMouse = state.range (0) == 2;
    auto* peer = editor->getPeer();

    // The editor settles on the screen first.
    const auto settle = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < settle)
        juce::dispatchNextMessageOnSystemQueue (false);

    for (auto _ : state)
    {
        const auto cpuStart = threadCpuSeconds();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto end = start + seconds * 1000.0;
        auto nextMove = start;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (movingMouse && juce::Time::getMillisecondCounterHiRes() >= nextMove)
            {
                // Across the display row (envelope, filter, envelope views) and back every two seconds.
                const auto phase = std::fmod ((nextMove - start) / 2000.0, 1.0);
                const auto x = 240.0f + 690.0f * (float) (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase);
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, 200.0f }, {},
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
                nextMove += 16.0;
            }
            if (! movingMouse)
                juce::dispatchNextMessageOnSystemQueue (false); // waits for the next event, as a host's loop does
            else if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1)); // idle until the next move is due
        }
        state.counters["gui_core_percent"] = 100.0 * (threadCpuSeconds() - cpuStart) / seconds;
    }

    running = false;
    audio.join();
    processor.editorBeingDeleted (editor.get());
}

BENCHMARK (BM_EditorGuiThreadLoad)->Arg (0)->Arg (1)->Arg (2)->ArgName ("chords")->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
