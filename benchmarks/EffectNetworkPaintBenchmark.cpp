#include "core/PluginProcessor.h"
#include "editor/EditorContext.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"
#include "helpers/BareXServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

// One full repaint of the "Effect Network" window at its full size with ten connections drawn
// (boxes, curves, arrows and level labels, and all ten effect panels), into an image
// with JUCE's software renderer: what a drag costs when the window repaints on every mouse step.
// The window is a desktop window, so this one runs under a display (xvfb-run -a).
static void BM_EffectNetworkFullPaint (benchmark::State& state)
{
    if (! prepareBareXServer())
    {
        state.SkipWithError ("no display: run under xvfb-run -a");
        return;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    QuorlSynthAudioProcessor processor;

    const int edges[][2] { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 }, { 6, 7 }, { 7, 8 }, { 8, 9 }, { 9, 10 } };
    std::vector<std::vector<int>> matrix (numEffectNodes, std::vector<int> (numEffectNodes, 0));
    for (const auto& e : edges)
        matrix[(size_t) e[0]][(size_t) e[1]] = 1;
    processor.seyEffectmatrixProcessor (matrix);

    EditorContext context (processor);
    MainWindow window (context);
    window.setSize (1000, 600);

    juce::Image image (juce::Image::ARGB, 1000, 600, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (500, 300));
    }
}
BENCHMARK (BM_EffectNetworkFullPaint)->Unit (benchmark::kMillisecond);
