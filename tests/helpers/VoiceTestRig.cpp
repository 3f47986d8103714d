/*
 * Plays a single voice through a juce::Synthesiser and collects what it renders. The voice is
 * given the processor's own parameter object, so values written by the set and publish methods go
 * to the object it was built with. Nothing here runs the processor's audio callback, so a test
 * publishes the per-block values itself. Notes and wheel moves go to the synthesiser and are heard
 * in the blocks rendered afterwards.
 */
#include "helpers/VoiceTestRig.h"

#include "helpers/ProcessorHarness.h"

#include <cmath>

VoiceTestRig::VoiceTestRig (double rate, int block) : sampleRate (rate), blockSize (block), buffer (2, block)
{
    synth.addSound (new SynthSound());
    // The synthesiser owns the voice and deletes it; the member is only a borrowed pointer to the
    // same object, cast back from the base type.
    voice = static_cast<SynthVoice*> (synth.addVoice (new SynthVoice (&tables, ProcessorHarness::pluginParametersOf (processor), 0)));
    synth.setCurrentPlaybackSampleRate (sampleRate);
    voice->prepare_to_play (sampleRate, blockSize);
}

void VoiceTestRig::set (const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    jassert (parameter != nullptr);
    // The host side works in 0 to 1: in a linear range of 0 to 10, a value of 5 is sent as 0.5.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void VoiceTestRig::setRaw (const juce::String& id, float value)
{
    processor.getValueTreeState().getRawParameterValue (id)->store (value);
}

void VoiceTestRig::publishVolumes (float path1, float path2)
{
    ProcessorHarness::pluginParametersOf (processor).smoothedVolume[0] = path1;
    ProcessorHarness::pluginParametersOf (processor).smoothedVolume[1] = path2;
}

void VoiceTestRig::publishSync (float path1, float path2)
{
    ProcessorHarness::pluginParametersOf (processor).smoothedSync[0] = path1;
    ProcessorHarness::pluginParametersOf (processor).smoothedSync[1] = path2;
}

void VoiceTestRig::publishRing (float ring) { ProcessorHarness::pluginParametersOf (processor).smoothedRing = ring; }

void VoiceTestRig::noteOn (int note, float velocity) { synth.noteOn (1, note, velocity); }

void VoiceTestRig::noteOff (int note, bool allowTailOff) { synth.noteOff (1, note, 0.0f, allowTailOff); }

void VoiceTestRig::pitchWheel (int value)
{
    // As a MIDI event, so the synthesiser also remembers the position for the next note.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, value), 0);
    // Rendering zero samples handles the event without letting any audio time pass.
    synth.renderNextBlock (buffer, midi, 0, 0);
}

std::vector<float> VoiceTestRig::renderBlocks (int numBlocks)
{
    std::vector<float> samples;
    samples.reserve ((size_t) (numBlocks * blockSize));

    for (int block = 0; block < numBlocks; ++block)
    {
        // Synthesiser voices add to what the buffer holds, so the previous block must be wiped
        // first.
        buffer.clear();
        synth.renderNextBlock (buffer, noMidi, 0, blockSize);
        const auto* channel = buffer.getReadPointer (0);
        samples.insert (samples.end(), channel, channel + blockSize);
    }

    return samples;
}

std::vector<float> VoiceTestRig::render (double seconds)
{
    // Rounds up to whole blocks: 1 s at 44100 Hz in blocks of 512 is 86.1, so 87 blocks give 44544
    // samples.
    return renderBlocks ((int) std::ceil (seconds * sampleRate / blockSize));
}
