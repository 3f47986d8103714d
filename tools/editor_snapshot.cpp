// Renders the plug-in's editor at its design size (1150 x 600) into a PNG file, as the README shows
// it. Run it under a display (xvfb-run -a quorlsynth_editor_snapshot docs/editor.png).
//
// Usage: quorlsynth_editor_snapshot <out.png> [width] [--scale S]   (a width from 920 to 1150 shows
// a smaller window at the same aspect; --scale renders it as a screen showing it S times enlarged
// would, e.g. 2 for a HiDPI screen at 200 %)

#include "core/PluginProcessor.h"
#include "helpers/BareXServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    auto scale = 1.0f;
    if (const auto index = args.indexOf ("--scale"); index >= 0)
    {
        scale = args[index + 1].getFloatValue();
        args.removeRange (index, 2);
    }

    if (args.size() < 1 || args.size() > 2 || ! (scale >= 0.5f && scale <= 4.0f))
    {
        std::cerr << "usage: quorlsynth_editor_snapshot <out.png> [width] [--scale S]\n";
        return 2;
    }

    if (! prepareBareXServer())
    {
        std::cerr << "quorlsynth_editor_snapshot: no display (run it under xvfb-run -a)\n";
        return 1;
    }

    // Keep the user's own preset folder out of it.
    const auto presets = juce::File::createTempFile ("presets");
    presets.createDirectory();
    setenv ("QUORLSYNTH_PRESET_DIR", presets.getFullPathName().toRawUTF8(), 1);

    int result = 1;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        QuorlSynthAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        const auto width = args.size() == 2 ? juce::jlimit (920, 1150, args[1].getIntValue()) : 1150;
        editor->setBoundsConstrained ({ 0, 0, width, juce::roundToInt (width * 600.0 / 1150.0) });

        // A chord held for a moment, so the oscilloscope, the spectrum and the meter show sound.
        processor.getProgramBank().resetToFactory();
        processor.setCurrentProgram (1);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 60; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                for (const auto note : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);

            // The displays' own timers would run on a message loop; here they are ticked in step.
            std::function<void (juce::Component&)> tick = [&] (juce::Component& component) {
                for (auto* child : component.getChildren())
                {
                    if (auto* timer = dynamic_cast<juce::Timer*> (child))
                        timer->timerCallback();
                    tick (*child);
                }
            };
            tick (*editor);
        }

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
        const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;
        if (stream.openedOk() && png.writeImageToStream (image, stream))
            result = 0;
        else
            std::cerr << "quorlsynth_editor_snapshot: cannot write " << out.getFullPathName() << "\n";

        processor.editorBeingDeleted (editor.get());
    }

    presets.deleteRecursively();
    return result;
}
