#include "core/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

// One full repaint of the synthesizer page at its design size, into an image with JUCE's software
// renderer: what a host pays when the whole window is invalidated (opening, resizing, a colour
// change).
static void BM_EditorFullPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    QuorlSynthAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setSize (1150, 600);

    juce::Image image (juce::Image::ARGB, 1150, 600, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (600, 300));
    }

    processor.editorBeingDeleted (editor.get());
}
BENCHMARK (BM_EditorFullPaint)->Unit (benchmark::kMillisecond);
