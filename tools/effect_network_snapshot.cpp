// Renders the "Effect Network" window (the routing graph over the effect panels, a few connections
// at different levels, one label under the mouse) into a PNG file, as the README shows it. Run it
// under a display (xvfb-run -a quorlsynth_effect_network_snapshot docs/effect-network.png).
//
// Usage: quorlsynth_effect_network_snapshot <out.png> [width]   (750 .. 1000)

#include "core/PluginProcessor.h"
#include "editor/views/EffectGraphGeometry.h"
#include "editor/EditorContext.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"
#include "helpers/BareXServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace juce
{
// Declared here so that pump can handle messages one at a time without entering JUCE's message
// loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Handles window messages for about the given time, sleeping only when none is waiting. The clock
// is read between messages, so a slow handler can overrun the end.
void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

void set (QuorlSynthAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: quorlsynth_effect_network_snapshot <out.png> [width]\n";
        return 2;
    }

    // Keep the user's own preset folder out of it.
    const auto presets = juce::File::createTempFile ("presets");
    presets.createDirectory();
    setenv ("QUORLSYNTH_PRESET_DIR", presets.getFullPathName().toRawUTF8(), 1);

    if (! prepareBareXServer())
    {
        std::cerr << "quorlsynth_effect_network_snapshot: no display (run it under xvfb-run -a)\n";
        return 1;
    }

    int result = 1;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        QuorlSynthAudioProcessor processor;

        // clang-format off
        // "In" -> "Chorus" -> "Delay" -> "Out" and "In" -> "Reverb" -> "Out", at a few levels.
        struct Connection { int from, to; float level; };
        const Connection connections[] { { EffectNode::in, EffectNode::chorus, 0.95f }, { EffectNode::chorus, EffectNode::delay, 0.7f },
                                         { EffectNode::delay, EffectNode::out, 0.5f }, { EffectNode::in, EffectNode::reverb, 0.3f },
                                         { EffectNode::reverb, EffectNode::out, 0.8f } };
        set (processor, RoutingParameters::switchId (EffectNode::in, EffectNode::out), 0.0f);
        for (const auto& c : connections)
        {
            set (processor, RoutingParameters::switchId (c.from, c.to), 1.0f);
            set (processor, RoutingParameters::levelId (c.from, c.to), c.level);
        }
        // clang-format on

        {
            EditorContext context (processor);
            MainWindow window (context);
            const auto width = argc == 3 ? juce::jlimit (750, 1000, std::atoi (argv[2])) : 1000;
            window.setSize (width, width * 600 / 1000);
            window.setVisible (true);
            pump (100);

            // The mouse rests on the label of "Chorus" -> "Delay".
            const auto box = [&] (int node) {
                return EffectGraphGeometry::boxFor (context.getNodeX (node), context.getNodeY (node), context.getEffectWindowScale());
            };
            const auto label = EffectGraphGeometry::labelPoint (box (EffectNode::chorus), box (EffectNode::delay)).toFloat();
            if (auto* peer = window.getPeer())
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, label, {}, juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            pump (50);

            const auto image = window.createComponentSnapshot (window.getLocalBounds());
            const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
            out.deleteFile();
            juce::FileOutputStream stream (out);
            juce::PNGImageFormat png;
            if (stream.openedOk() && png.writeImageToStream (image, stream))
                result = 0;
            else
                std::cerr << "quorlsynth_effect_network_snapshot: cannot write " << out.getFullPathName() << "\n";
        }
    }

    presets.deleteRecursively();
    return result;
}
