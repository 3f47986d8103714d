#pragma once

#include "core/MessageThreadHold.h"
#include "core/ParametersData.h"
#include "core/PluginParameters.h"
#include "core/RoutingChangeSequence.h"
#include "core/TripleBuffer.h"
#include "effects/ChorusEffect.h"
#include "effects/CombFilterEffect.h"
#include "effects/DecimatorEffect.h"
#include "effects/DelayEffect.h"
#include "effects/Distortion.h"
#include "effects/EffectContext.h"
#include "effects/EffectLfo.h"
#include "effects/PhaserEffect.h"
#include "effects/PitchShifterEffect.h"
#include "presets/ProgramBank.h"
#include "presets/QuorlSynthProgram.h"
#include "effects/ReverbEffect.h"
#include "effects/TremoloEffect.h"
#include "effects/VibratoEffect.h"
#include "voice/WaveTables.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// juce::Synthesiser keeps its render lock to itself; the voice rebuild needs to hold it across
// clearing, adding and preparing voices.
class LockableSynthesiser : public juce::Synthesiser
{
public:
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    // Exchanges the whole voice set with `otherVoices`, allocating and freeing nothing, so it may
    // run under the lock. Call with the lock held.
    void swapVoices (juce::OwnedArray<juce::SynthesiserVoice>& otherVoices) noexcept { voices.swapWith (otherVoices); }
};

class QuorlSynthAudioProcessor : public juce::AudioProcessor,
                                 public juce::AudioProcessorValueTreeState::Listener,
                                 private ProgramBank::Synth,
                                 private juce::ChangeListener
{
public:
    using MyLfo = EffectLfo;
    using EffectFunction = void (QuorlSynthAudioProcessor::*) (juce::AudioBuffer<float>&, juce::MidiBuffer&);

    struct EffectCount
    {
        int inputs = 0;  // edges into the node from nodes reachable from "In"
        int pending = 0; // inputs still missing in the current block
    };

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

    void parameterChanged (const juce::String&, float) override {}

    //==============================================================================================
    // Replaces the voice set while audio may run; the synthesiser's lock keeps the audio thread
    // away from voices that are not prepared yet.
    void rebuildVoices (bool mono);
    int getNumVoices() const { return synth.getNumVoices(); }

    // Effect network. The routing editor hands over a whole matrix; the audio thread picks it up
    // at the start of the next block, all of it or nothing.
    void seyEffectmatrixProcessor (std::vector<std::vector<int>>& matrix);
    void calculaeOnlineEffect (int node);
    void callEfectGraph (int node, juce::MidiBuffer& midi);
    void markRoutingDirty() noexcept { effectMatrixDirty.store (true); }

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
    // Display feeds, written by the audio thread and read by the editor's timers.
    float getRmsLevel (int channel) const noexcept { return rmsLevelDisplay[channel].load (std::memory_order_relaxed); }

    // The newest complete oscilloscope cycle (message thread only; one reader per processor).
    const juce::AudioBuffer<float>& getScopeSnapshot() noexcept
    {
        scopeSnapshot.takeLatest();
        return scopeSnapshot.reading();
    }

    static juce::AudioBuffer<float> silentScopeCycle()
    {
        juce::AudioBuffer<float> cycle (1, 1024);
        cycle.clear();
        return cycle;
    }

    // Lowers clipPeak by one display step (to 0 at most) and returns the lowered value. An
    // overshoot the audio thread reports meanwhile is kept, never overwritten.
    float lowerClipPeak (float step) noexcept;

    // First of the members, so that it is the last to go: it keeps the message thread out of the
    // others while they are destroyed.
    MessageThreadHold messageThreadHold;

    juce::AudioProcessorValueTreeState valueTreeState;
    juce::AudioBuffer<float> scopeBuffer = silentScopeCycle();
    TripleBuffer<juce::AudioBuffer<float>> scopeSnapshot { silentScopeCycle() };
    int scopeWriteIndex = 0;
    PluginParameters pluginParameters { valueTreeState };
    std::atomic<float> clipPeak { 0.0f };
    float fftData[2048] {};
    std::atomic<bool> nextFFTBlockReady { false };
    juce::MidiKeyboardState keyboardState;

    std::atomic<float>* edgeVolumeParams[numEffectNodes][numEffectNodes] {};
    std::atomic<float>* connectionParams[numEffectNodes][numEffectNodes] {};
    std::atomic<float>* nodeXParams[numEffectNodes] {};
    std::atomic<float>* nodeYParams[numEffectNodes] {};

    juce::ChangeBroadcaster programChangeBroadcaster;
    float edgeGains[numEffectNodes][numEffectNodes] {};
    std::vector<EffectCount> effectCounts;
    std::vector<std::vector<int>> effectMatrix;

    LockableSynthesiser synth;
    WaveTableList waveTables; // shared read-only by every voice

    float fftFifo[1024] {};
    int fftFifoIndex = 0;
    float lastMasterGain = 0.5f;

    std::vector<EffectFunction> effectProcessors;
    std::vector<juce::AudioBuffer<float>> effectBuffers;
    EffectValues effectValues {};

    // The ten effects, one per node of the network.
    ReverbEffect reverb;
    DelayEffect delay;
    ChorusEffect chorus;
    PhaserEffect phaser;
    DistortionEffect distortion;
    DecimatorEffect decimator;
    VibratoEffect vibrato;
    TremoloEffect tremolo;
    PitchShifterEffect pitchShifter;
    CombFilterEffect combFilter;

    int numProcessChannels = 2;
    double bpm = 120.0;
    static constexpr double minimumTempo = 1.0, maximumTempo = 1000.0;
    juce::LinearSmoothedValue<float> rmsLevels[2];
    std::atomic<float> rmsLevelDisplay[2] { -100.0f, -100.0f };
    int currentBlockSize = 0;
    std::atomic<bool> effectMatrixDirty { true };
    // Open while the plug-in itself rewrites the routing switches; see reloadRoutingIfChanged.
    RoutingChangeSequence routingChanges;
    float lastDryWet = 1.0f;

    //==============================================================================================
    // Programs and banks: the programs of the loaded bank and every workflow on them. Hosts switch
    // and ask for programs from threads of their own; everything else runs on the message thread.
    // Program number k (1-based) is programs[k - 1]; number 0 is "Init", which changes nothing.
    ProgramBank programBank { PresetStore::locateFolder(), *this };

    int getNumProgramsInBank() const { return programBank.size(); }
    juce::String getPresetFilePathName (juce::String name) const { return programBank.getStore().getPresetFilePathName (name); }
    void setAndGetPresetJson (juce::String bankName) { programBank.load (bankName); }
    void readPresetToFileJSON() { programBank.reload(); }
    void writePresetToFileJSON() { programBank.write(); }
    void resetToFactoryBank() { programBank.resetToFactory(); }
    void exportProgramTable() { programBank.exportProgramTable(); }
    // Edits of the list alone, for tools and tests; writePresetToFileJSON stores them.
    void appendProgram (const QuorlSynthProgram& program);
    void removeProgram (int programNumber);
    QuorlSynthProgram captureCurrentProgram (const juce::String& name);
    const juce::File& getLoadedBankFile() const noexcept { return programBank.getLoadedBankFile(); }

    std::vector<QuorlSynthProgram>& programs = programBank.programs;
    juce::CriticalSection& programListLock = programBank.programListLock;
    const juce::File& resourceJsonFile = programBank.resourceJsonFile;
    const juce::File& resourceFile = programBank.resourceFile;
    const PresetStore& presetStore = programBank.getStore();

    // The state's child that names the current program, so that a host choosing the program again
    // after restoring a project (as Ardour does) keeps the project's edits.
    static constexpr const char* currentProgramTag = "CurrentProgram";

    // Stores the editor's current colours in the state tree, so they travel with the project.
    void setAllEColorValue();

    void randomizeParam();
    void addRandomizeFilter (juce::String id, bool add);

    std::vector<juce::String> randomizeFilter; // parameter IDs the randomizer leaves alone

private:
    // ProgramBank::Synth
    QuorlSynthProgram capture (const juce::String& name) override { return captureCurrentProgram (name); }
    void apply (const QuorlSynthProgram& program) override;
    // The program list or the loaded bank changed: the host's program list follows.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static void createEffectParameters (HostParameters::Tree& tree);
    static void createRoutingParameters (HostParameters::Tree& tree);
    void bindEffectParameters();
    void bindRoutingParameters();

    void writeStoredValuesToParameters();
    void prepareEffects (const juce::dsp::ProcessSpec& spec);
    void reloadRoutingIfChanged() noexcept;
    void updateTempo() noexcept;
    void runEffectNetwork (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, juce::MidiBuffer& midi);
    void applyMasterVolumeAndClip (juce::AudioBuffer<float>& buffer, int numSamples);
    void feedDisplays (const juce::AudioBuffer<float>& buffer, int numSamples);
    void updateMeters (const juce::AudioBuffer<float>& buffer, int numSamples);
    EffectContext effectContext() const noexcept { return { numProcessChannels, currentBlockSize, bpm }; }

    int maxBlockSize = 0;
    int routingRead[numEffectNodes][numEffectNodes] {}; // the switches as the audio thread last read them // node buffers hold this many samples; longer host blocks run in pieces

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlSynthAudioProcessor)
};
