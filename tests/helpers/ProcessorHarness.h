#pragma once

#include "core/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

// A voice with a known output: while a note is held it adds a constant to every channel. It
// stands in for the synthesiser when a test looks at what happens after the voices.
class ConstantVoice : public juce::SynthesiserVoice
{
public:
    explicit ConstantVoice (float levelToUse) : level (levelToUse) {}

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override { clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override
    {
        if (! isVoiceActive())
            return;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.addSample (ch, startSample + i, level);
    }

    float level;
};

// Drives a processor as a host would: prepare, set parameters, play notes, render blocks.
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRateToUse = 48000.0, int blockSizeToUse = 512)
        : sampleRate (sampleRateToUse), blockSize (blockSizeToUse)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Replaces the voices with one whose output is a known constant.
    void useConstantVoice (float level)
    {
        synth().clearVoices();
        synth().addVoice (new ConstantVoice (level));
    }

    // Sets a parameter in its own units, as host automation would.
    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float raw (const juce::String& id) const { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    void connect (int from, int to, bool connected = true)
    {
        set (RoutingParameters::switchId (from, to), connected ? 1.0f : 0.0f);
    }

    void disconnectAll()
    {
        for (int s = 0; s < numEffectNodes; ++s)
            for (int d = 0; d < numEffectNodes; ++d)
                connect (s, d, false);
    }

    // Adds the current settings to the loaded bank as a program; returns its program number.
    int addProgram (const juce::String& name)
    {
        appendProgram (processor, captureCurrentProgram (processor, name));
        return numProgramsInBankOf (processor);
    }

    juce::AudioBuffer<float> render (int numSamples, const juce::MidiBuffer& midiIn = {}, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        auto midi = midiIn;
        processor.processBlock (buffer, midi);
        return buffer;
    }

    juce::AudioBuffer<float> renderWithNoteOn (int numSamples, int note = 60, float velocity = 0.8f)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
        return render (numSamples, midi);
    }

    // The processor's state, as a host saves it with a session.
    juce::MemoryBlock state()
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    //==============================================================================================
    // The processor's own state, which only tests look at.
    using Matrix = std::vector<std::vector<int>>;
    using Counts = NetworkRunningOrder::Counts;

    static const Matrix& effectMatrixOf (const QuorlSynthAudioProcessor& p) { return p.effectNetwork.getMatrix(); }
    static const Counts& effectCountsOf (const QuorlSynthAudioProcessor& p) { return p.effectNetwork.getCounts(); }
    static std::atomic<bool>& routingDirtyOf (QuorlSynthAudioProcessor& p) { return p.effectMatrixDirty; }
    static const EffectValues& effectValuesOf (const QuorlSynthAudioProcessor& p) { return p.effectValues; }
    static LockableSynthesiser& synthOf (QuorlSynthAudioProcessor& p) { return p.synth; }
    static double bpmOf (const QuorlSynthAudioProcessor& p) { return p.bpm; }
    static PluginParameters& pluginParametersOf (QuorlSynthAudioProcessor& p) { return p.pluginParameters; }
    // How many notes may sound at once: one in mono, otherwise as "Voices" says (the set holds spare
    // voices besides, for the tails of stolen notes).
    static int numVoicesOf (const QuorlSynthAudioProcessor& p) { return p.synth.getVoiceLimit(); }
    // True while a change of the whole routing is being written (the audio thread keeps the old one).
    static bool isRoutingChangeOpen (const QuorlSynthAudioProcessor& p) { return RoutingChangeSequence::isOpen (p.routingChanges.stamp()); }

    // Applies a program a host asked for on another thread now, as the message thread's timer
    // would; returns whether one waited.
    static bool applyHandedOverProgram (QuorlSynthAudioProcessor& p) { return p.applyHandedOverProgram(); }

    //==============================================================================================
    // The loaded bank's list, edited directly; writePresetToFileJSON stores such edits.
    static std::vector<QuorlSynthProgram>& programsOf (QuorlSynthAudioProcessor& p) { return p.programBank.programs; }
    static juce::CriticalSection& programListLockOf (QuorlSynthAudioProcessor& p) { return p.programBank.programListLock; }
    static int numProgramsInBankOf (const QuorlSynthAudioProcessor& p) { return p.programBank.size(); }

    static void appendProgram (QuorlSynthAudioProcessor& p, const QuorlSynthProgram& program)
    {
        const juce::ScopedLock lock (programListLockOf (p));
        programsOf (p).push_back (program);
    }

    // Program numbers are 1-based; any other number changes nothing.
    static void removeProgram (QuorlSynthAudioProcessor& p, int programNumber)
    {
        const juce::ScopedLock lock (programListLockOf (p));
        auto& programs = programsOf (p);
        if (programNumber >= 1 && programNumber <= (int) programs.size())
            programs.erase (programs.begin() + (programNumber - 1));
    }

    static QuorlSynthProgram captureCurrentProgram (QuorlSynthAudioProcessor& p, const juce::String& name) { return p.captureCurrentProgram (name); }
    static void resetToFactoryBank (QuorlSynthAudioProcessor& p) { p.programBank.resetToFactory(); }
    static void exportProgramTable (QuorlSynthAudioProcessor& p) { p.programBank.exportProgramTable(); }

    const Matrix& effectMatrix() const { return effectMatrixOf (processor); }
    const Counts& effectCounts() const { return effectCountsOf (processor); }
    LockableSynthesiser& synth() { return synthOf (processor); }
    double bpm() const { return bpmOf (processor); }
    DisplayFeeds& feeds() { return processor.getDisplayFeeds(); }

    QuorlSynthAudioProcessor processor;
    double sampleRate;
    int blockSize;
};
