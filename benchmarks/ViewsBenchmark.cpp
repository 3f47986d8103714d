#include "core/PluginProcessor.h"
#include "editor/EditorContext.h"
#include "editor/views/ADSRGui.h"
#include "editor/views/FilterFreqGui.h"
#include "editor/views/SimpleVueMeter.h"
#include "editor/views/SpectrumView.h"
#include "editor/views/Visualiser.h"
#include "editor/views/WaveFormGUI.h"

#include <benchmark/benchmark.h>

// One frame of each display of the synthesizer page at its size in the 1150 × 600 editor: the
// visualisers' timer work plus their paint, and one repaint of each section view. The processor
// has played a chord first, so the scope, spectrum and meter show sound. Run under a display
// (xvfb-run) like the GUI tests.
namespace
{
constexpr int rowHeight = 117; // (600 - 15) / 5
constexpr int displayHeight = 95; // the display row, (int) (117 * 5 / 6) - 2
constexpr double sampleRate = 48000.0;

struct PlayingProcessor
{
    PlayingProcessor()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
        juce::MidiBuffer midi;
        for (const auto note : { 48, 52, 55, 60 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 20; ++block)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
        }
    }

    // What the audio thread leaves for the spectrum between two of its frames: after the first
    // push, each push of a whole block hands the previous one over.
    void handOverSpectrumBlock()
    {
        if (spectrumBlock.getNumSamples() == 0)
        {
            spectrumBlock.setSize (1, 1024);
            for (int i = 0; i < 1024; ++i)
                spectrumBlock.setSample (0, i, 0.3f * std::sin (0.05f * (float) i) + 0.1f * std::sin (0.31f * (float) i));
        }
        feeds().push (spectrumBlock, 1, 1024, 0.0f);
    }

    // Keeps the clip frame showing: each repaint lowers it a step.
    void overshoot (float amount) { feeds().push (spectrumBlock, 0, 0, amount); }

    DisplayFeeds& feeds() { return processor.getDisplayFeeds(); }

    juce::ScopedJuceInitialiser_GUI gui;
    QuorlSynthAudioProcessor processor;
    juce::AudioBuffer<float> spectrumBlock;
};

void paintFrames (benchmark::State& state, juce::Component& view, const std::function<void()>& beforePaint = {})
{
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : state)
    {
        if (beforePaint)
            beforePaint();
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (view.getWidth() / 2, view.getHeight() / 2));
    }
}
} // namespace

static void BM_OscilloscopeFrame (benchmark::State& state)
{
    PlayingProcessor playing;
    VisualiserRect scope (playing.feeds());
    scope.setSize (330, rowHeight);
    paintFrames (state, scope, [&] { playing.overshoot (0.2f); }); // the clip frame showing
}

static void BM_SpectrumFrame (benchmark::State& state)
{
    PlayingProcessor playing;
    SpectrumView spectrum (playing.feeds());
    spectrum.stopTimer();
    spectrum.setSize (330, rowHeight);
    paintFrames (state, spectrum, [&] {
        playing.handOverSpectrumBlock();
        spectrum.timerCallback();
    });
}

static void BM_LevelMeterFrame (benchmark::State& state)
{
    PlayingProcessor playing;
    SimpleVueMeter meter (playing.feeds());
    meter.setSize (30, rowHeight);
    paintFrames (state, meter);
}

static void BM_FilterViewRepaint (benchmark::State& state)
{
    QuorlSynthAudioProcessor processor;
    EditorContext context (processor);
    FilterFreqGui view (context);
    view.setSize (173, displayHeight);
    view.getCurve (0).setResponse (0.5, 0.8, FilterFreqDrawGui::lowPass);
    view.getCurve (1).setResponse (0.3, 0.4, FilterFreqDrawGui::bandPass);
    paintFrames (state, view);
}

static void BM_EnvelopeViewRepaint (benchmark::State& state)
{
    QuorlSynthAudioProcessor processor;
    EditorContext context (processor);
    ADSRGui view (context);
    view.setSize (268, displayHeight);
    view.setProportions (0, 0.1, 0.3, 0.7, 0.4);
    view.setProportions (1, 0.4, 0.2, 0.3, 0.8);
    paintFrames (state, view);
}

static void BM_WaveformViewRepaint (benchmark::State& state)
{
    WaveFormGUI view ((int) state.range (0));
    view.setSize (223, displayHeight);
    view.setWaveType (0, 0);
    view.setWaveType (4, 1);
    paintFrames (state, view);
}

BENCHMARK (BM_OscilloscopeFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SpectrumFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LevelMeterFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FilterViewRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EnvelopeViewRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WaveformViewRepaint)->Arg (0)->Arg (1)->ArgName ("kind")->Unit (benchmark::kMicrosecond);
