#pragma once

#include "core/ControllerMap.h"
#include "core/DisplayFeeds.h"
#include "core/MessageThreadHold.h"
#include "core/PlayerEdits.h"
#include "core/ProgramHandOver.h"
#include "core/ShownColours.h"
#include "core/VoiceSetFollower.h"
#include "support/RoutingChangeSequence.h"
#include "effects/EffectLfo.h"
#include "effects/EffectNetwork.h"
#include "effects/EffectProcessData.h"
#include "presets/ProgramBank.h"
#include "presets/QuorlSynthProgram.h"
#include "parameters/EffectParameters.h"
#include "parameters/ParametersData.h"
#include "parameters/PluginParameters.h"
#include "parameters/RoutingParameters.h"
#include "presets/PresetStore.h"
#include "presets/ProgramTableExport.h"
#include "tuning/InstanceTuning.h"
#include "voice/LockableSynthesiser.h"
#include "voice/PitchBendRange.h"
#include "voice/VoiceBlockValues.h"
#include "voice/WaveTables.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class QuorlSynthAudioProcessor : public juce::AudioProcessor,
                                 private ProgramBank::Synth,
                                 private VoiceSetFollower::VoiceSet,
                                 private juce::ChangeListener
{
public:
    using MyLfo = EffectLfo;

    QuorlSynthAudioProcessor();
    ~QuorlSynthAudioProcessor() override;

    //==============================================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================================
    // Replaces the voice set while audio may run; the synthesiser's lock keeps the audio thread
    // away from voices that are not prepared yet. The set follows "Monophonic" by itself; within a
    // polyphonic set the synthesiser follows "Voices" by itself.
    void rebuildVoices (bool mono) override;
    // How many voices hold a note; the voice benchmark counts them.
    int getNumSoundingVoices() const;

    // Effect network. The routing editor hands over a whole matrix; the audio thread picks it up
    // at the start of the next block, all of it or nothing.
    void seyEffectmatrixProcessor (std::vector<std::vector<int>>& matrix) { effectNetwork.seyEffectmatrixProcessor (valueTreeState, matrix); }
    // The raw values of the routing switches, levels and box positions, for the routing editor.
    const RoutingParameters::RawValues& getRoutingValues() const noexcept { return routingValues; }

    // The node functions of the effect table, in node order; the network runs them.
    void processBlockIn (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockReverb (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockDleay (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockChorus (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockPhaser (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockDistortion (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockDecimator (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockVibrato (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockTremolo (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockPitchShifter (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockCombFilter (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processBlockOut (juce::AudioBuffer<float>&, juce::MidiBuffer&);

    //==============================================================================================
    // What the editor's displays show, pushed by the audio thread after every block.
    DisplayFeeds& getDisplayFeeds() noexcept { return displayFeeds; }
    float clipPeak() const noexcept { return displayFeeds.getClipPeak(); }
    bool nextFFTBlockReady() const noexcept { return displayFeeds.isSpectrumBlockReady(); }

    //==============================================================================================
    // The editor keeps its window sizes and colours as children of the parameter state tree, so
    // they travel with the project. Hosts save and restore the state on threads of their own, so
    // the editor reads and writes that tree only inside `access`, which the state calls exclude.
    template <typename Access>
    auto accessStateTree (Access&& access)
    {
        const juce::ScopedLock lock (stateTreeLock);
        return access (valueTreeState.state);
    }

    // Every parameter; the editor binds its controls to them.
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    // Notes of the editor's keyboard, merged into the host's MIDI each block.
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    // Tells the open editors that a program moved the sound.
    juce::ChangeBroadcaster& getProgramChangeBroadcaster() noexcept { return programChangeBroadcaster; }
    PlayerEdits& getPlayerEdits() noexcept { return playerEdits; }

    //==============================================================================================
    // Programs and banks: the programs of the loaded bank and every workflow on them. Hosts switch
    // and ask for programs from threads of their own; everything else runs on the message thread.
    // Program number k (1-based) is programs[k - 1]; number 0 is "Init", which changes nothing.
    ProgramBank& getProgramBank() noexcept { return programBank; }

    void setAndGetPresetJson (juce::String bankName) { programBank.load (bankName); }
    void readPresetToFileJSON() { programBank.reload(); }
    void writePresetToFileJSON() { programBank.write(); }
    // The loaded bank's file, and the file the program table is exported to.
    const juce::File& resourceJsonFile() const noexcept { return programBank.getLoadedBankFile(); }
    const juce::File& resourceFile() const noexcept { return programBank.getProgramTableFile(); }

    // The state's child that names the current program, so that a host choosing the program again
    // after restoring a project (as Ardour does) keeps the project's edits.
    static constexpr const char* currentProgramTag = "CurrentProgram";

    // Hardware controllers mapped to parameters, and MIDI program changes.
    ControllerMap& getControllerMap() noexcept { return controllerMap; }

    // The instance's scale and keyboard map; saved with the host state, not with programs.
    InstanceTuning& getTuning() noexcept { return tuning; }

    // The pitch wheel's range in semitones either way. Part of the sound: programs carry it and
    // the host state keeps it. Any thread may set it (the voices take it at the next note or
    // wheel move); listeners of the broadcaster hear of changes on the message thread.
    int getPitchBendRange() const noexcept { return pitchBendSemitones.load(); }
    void setPitchBendRange (int semitones);
    juce::ChangeBroadcaster& getPitchBendRangeBroadcaster() noexcept { return pitchBendRangeBroadcaster; }
    static constexpr const char* pitchBendTag = "PitchBend";

    // Stores the current colours of this instance's own editor in the state tree, so they travel
    // with the project; with no editor open the stored colours stay. The second form stores the
    // colours given.
    void setAllEColorValue();
    void setAllEColorValue (juce::Colour mainColour, juce::Colour tint);

    // The open editor lends what it shows while it is open.
    void lendShownColours (const ShownColours* source) noexcept { shownColours = source; }
    void returnShownColours (const ShownColours* source) noexcept
    {
        if (shownColours == source)
            shownColours = nullptr;
    }

    void randomizeParam();
    void addRandomizeFilter (juce::String id, bool add);
    const std::vector<juce::String>& getRandomizeFilter() const noexcept { return randomizeFilter; }

private:
    // Tests drive the audio path through it and look at the network's internals.
    friend struct ProcessorHarness;

    // First of the members, so that it is the last to go: it keeps the message thread out of the
    // others while they are destroyed.
    MessageThreadHold messageThreadHold;

    juce::AudioProcessorValueTreeState valueTreeState;
    PluginParameters pluginParameters { valueTreeState };
    juce::MidiKeyboardState keyboardState;
    juce::ChangeBroadcaster programChangeBroadcaster;

    // clang-format off
    // The player's edits, for undo and redo. It lives here rather than in the editor so that it
    // survives closing and reopening the editor; a state restore clears it.
    // Besides the parameters, a step keeps the current program's number and the pitch-bend range,
    // in this order.
    enum EditSetting { programNumberSetting, pitchBendSetting };
    PlayerEdits playerEdits { *this, [this] (const PlayerEdits::Values& values) { writeEditValues (values); }, {},
                              [this] { return std::vector<float> { (float) getCurrentProgram(), (float) getPitchBendRange() }; } };
    // clang-format on

    ProgramBank programBank { PresetStore::locateFolder(), *this };

    InstanceTuning tuning;
    juce::ChangeBroadcaster pitchBendRangeBroadcaster;

    std::vector<juce::String> randomizeFilter; // parameter IDs the randomizer leaves alone

    // A MIDI program change names a program as the host's program list numbers them; it always
    // applies, as the player's own choice does.
    ControllerMap controllerMap { *this, valueTreeState, [this] (int number) { programBank.apply (number); },
                                  [this] (const std::function<void()>& writes) {
                                      const PlayerEdits::ScopedUnrecorded unrecorded (playerEdits);
                                      writes();
                                  } };

    // Host program changes from threads other than the message thread wait here for it.
    ProgramHandOver programHandOver { *this, [this] (int number) { programBank.select (number); },
                                      [this] (int number, std::vector<float>& normalised) { return previewProgram (number, normalised); } };
    bool previewProgram (int number, std::vector<float>& normalised);
    // The thread that ran the last block: a program change it asks for is the audio thread's,
    // unless it is the message thread as last seen (a test or a tool that runs blocks there).
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr }, messageThreadSeen { nullptr };

    // VoiceSetFollower::VoiceSet
    bool hasVoices() const override { return voicesBuiltMono.load() >= 0; }
    bool isMono() const override { return voicesBuiltMono.load() == 1; }
    std::atomic<int> voicesBuiltMono { -1 }; // what the last rebuild built for; -1 before the first

    // Applies a program a host asked for on another thread than the message thread now, on the
    // calling thread, the voice set with it (the message thread's timer does this by itself).
    // Never on the audio thread of a live host. Returns whether one waited.
    bool applyHandedOverProgram();

    QuorlSynthProgram captureCurrentProgram (const juce::String& name);

    // ProgramBank::Synth
    QuorlSynthProgram capture (const juce::String& name) override { return captureCurrentProgram (name); }
    void apply (const QuorlSynthProgram& program) override;
    bool programChangeBegins() override { return playerEdits.holdStep(); }
    void programChangeEnds (bool begun) override { playerEdits.releaseStep (begun); }
    // The program list or the loaded bank changed: the host's program list follows.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void writeStoredValuesToParameters (const juce::XmlElement& restored);
    void writeEditValues (const PlayerEdits::Values& values);
    void markRoutingDirty() noexcept { effectMatrixDirty.store (true); }
    void calculaeOnlineEffect (int node) { effectNetwork.calculaeOnlineEffect (node); }
    // The network always runs from "In"; the effect functions ignore the MIDI.
    void callEfectGraph (int, juce::MidiBuffer&) { effectNetwork.callEfectGraph(); }
    void updateTempo() noexcept;
    float applyMasterVolumeAndClip (juce::AudioBuffer<float>& buffer, int numSamples);

    const ShownColours* shownColours = nullptr;

    // Taken by the state calls and by the editor's access to the state tree; never by the audio
    // thread.
    juce::CriticalSection stateTreeLock;

    DisplayFeeds displayFeeds;

    // Raised by every note the keyboard state takes: the keyboard state has events to hand the audio
    // thread only after one (see processBlock). It starts raised.
    struct KeyboardNotes : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { pending.store (true); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { pending.store (true); }

        std::atomic<bool> pending { true };
    };
    KeyboardNotes keyboardNotes;

    // Bound before the network, which reads them from its construction on.
    RoutingParameters::RawValues routingValues = RoutingParameters::RawValues::boundTo (valueTreeState);
    EffectValues effectValues = EffectParameters::bind (valueTreeState);

    // Set by the message thread once it has written the routing parameters, cleared by the audio
    // thread once the network took them.
    std::atomic<bool> effectMatrixDirty { true };
    // Open while the plug-in itself rewrites the routing switches; see EffectNetwork::reloadRoutingIfChanged.
    RoutingChangeSequence routingChanges;
    EffectNetwork effectNetwork { effectValues, routingValues, routingChanges, effectMatrixDirty };

    LockableSynthesiser synth;
    TuningKeys audioTuningKeys = TuningKeys::standardKeys(); // the audio thread's copy, read by the voices
    std::atomic<int> pitchBendSemitones { PitchBendRange::defaultSemitones };
    VoiceBlockValues voiceBlockValues; // taken by the audio thread before the voices render, read by them
    WaveTableList waveTables; // shared read-only by every voice

    int numProcessChannels = 2;
    double bpm = 120.0;
    static constexpr double minimumTempo = 1.0, maximumTempo = 1000.0;
    float lastMasterGain = 0.5f;

    // After the synthesiser and the parameters, so that it stops listening before they go.
    VoiceSetFollower voiceSetFollower { valueTreeState, monoSynth_str, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlSynthAudioProcessor)
};
