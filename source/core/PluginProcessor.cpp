#include "core/PluginProcessor.h"

#include "core/StateBlobReader.h"
#include "core/EditorSettings.h"
#include "core/EditorFactory.h"
#include "parameters/ParameterWrites.h"
#include "parameters/VoiceCount.h"
#include "presets/FactoryPresets.h"
#include "presets/ParameterRandomizer.h"
#include "presets/PresetBankFile.h"
#include "presets/ProgramParameters.h"
#include "voice/SynthSound.h"
#include "voice/SynthVoice.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>

QuorlSynthAudioProcessor::QuorlSynthAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "VembSynth", createParameterLayout())
{
    pluginParameters.bindRawValues();
    voiceBlockValues.bind (pluginParameters);

    synth.clearSounds();
    synth.addSound (new SynthSound (&audioTuningKeys));
    synth.followVoiceCount (valueTreeState.getRawParameterValue (VoiceCount::parameterId));

    lastMasterGain = pluginParameters.algorithmValues[AlgorithmRow::masterVolume]->load();
    effectMatrixDirty = true;

    keyboardState.addListener (&keyboardNotes);
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadSeen.store (juce::Thread::getCurrentThreadId());

    setAndGetPresetJson (FactoryPresets::bankName);
    programBank.addChangeListener (this);
    controllerMap.loadDefaults();
}

QuorlSynthAudioProcessor::~QuorlSynthAudioProcessor()
{
    messageThreadHold.hold();
    programBank.removeChangeListener (this);
    keyboardState.removeListener (&keyboardNotes);
}

juce::AudioProcessorValueTreeState::ParameterLayout QuorlSynthAudioProcessor::createParameterLayout()
{
    HostParameters::Tree tree;
    EffectParameters::create (tree);
    RoutingParameters::create (tree);
    PluginParameters::createAllParameters (tree);
    VoiceCount::create (tree);
    jassert (tree.reopenedGroups() == 0);
    return tree.takeLayout();
}

//==================================================================================================
const juce::String QuorlSynthAudioProcessor::getName() const { return JucePlugin_Name; }

bool QuorlSynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void QuorlSynthAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (1, samplesPerBlock), 2 };

    synth.setCurrentPlaybackSampleRate (sampleRate);
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);
    rebuildVoices (pluginParameters.monoValue->load() == 1.0f);

    displayFeeds.prepare (sampleRate);

    effectNetwork.prepare (spec);

    pluginParameters.prepareSmoothers (sampleRate);
}

void QuorlSynthAudioProcessor::rebuildVoices (bool mono)
{
    // Every voice "Voices" could ask for is built now: a change of the count then only changes how
    // many of them notes use.
    const auto count = mono ? 1 : LockableSynthesiser::poolSize;
    const auto sampleRate = getSampleRate() > 0.0 ? getSampleRate() : 44100.0;

    // The new voices are built and prepared first, and the old ones deleted after the lock is
    // left: under the synthesiser's lock the audio thread would otherwise wait on the allocator.
    juce::OwnedArray<juce::SynthesiserVoice> voices;
    voices.ensureStorageAllocated (count);
    for (int index = 0; index < count; ++index)
    {
        auto voice = std::make_unique<SynthVoice> (&waveTables, pluginParameters, index, &audioTuningKeys, &pitchBendSemitones,
                                                   &voiceBlockValues);
        voice->setCurrentPlaybackSampleRate (sampleRate);
        voice->prepare_to_play (sampleRate, juce::jmax (1, getBlockSize()));
        voices.add (voice.release());
    }

    {
        const juce::ScopedLock lock (synth.getLock());
        synth.swapVoices (voices);
    }
    voicesBuiltMono.store (mono ? 1 : 0);
}

int QuorlSynthAudioProcessor::getNumSoundingVoices() const
{
    auto sounding = 0;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        sounding += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
    return sounding;
}

//==================================================================================================
void QuorlSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    // A host that asked for a program on this very thread before rendering here (an offline
    // renderer) hears it from the first block on; a live host's audio thread never asks that way.
    const auto thisThread = juce::Thread::getCurrentThreadId();
    audioThread.store (thisThread, std::memory_order_relaxed);
    if (programHandOver.isWaitingFor (thisThread))
        applyHandedOverProgram();

    const auto n = buffer.getNumSamples();
    const auto nc = juce::jmin (buffer.getNumChannels(), 2);
    numProcessChannels = nc;

    effectNetwork.reloadRoutingIfChanged();
    tuning.takeLatest (audioTuningKeys);

    controllerMap.handleMidi (midi);
    // The keyboard state takes its lock whenever it is asked. A block without MIDI has nothing for it
    // unless a note was played on it (the editor's keyboard) since it was last asked: only such a
    // note leaves it events to hand in, and each one raises the flag after it is stored.
    if (! midi.isEmpty() || (keyboardNotes.pending.load() && keyboardNotes.pending.exchange (false)))
        keyboardState.processNextMidiBuffer (midi, 0, n, true);
    buffer.clear();

    // After the controllers' moves, which write parameter values directly.
    voiceBlockValues.take();
    synth.renderNextBlock (buffer, midi, 0, n);

    // Published after rendering: the voices always use the previous block's values.
    updateTempo();
    pluginParameters.publishSmoothedValues (n);

    effectNetwork.process (buffer, nc, bpm);

    const auto overshoot = applyMasterVolumeAndClip (buffer, n);
    displayFeeds.push (buffer, nc, n, overshoot);
}

void QuorlSynthAudioProcessor::updateTempo() noexcept
{
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    double tempo = 120.0;
    if (const auto position = hostPlayHead->getPosition())
        tempo = position->getBpm().orFallback (120.0);

    // A play head may report anything. Synced LFO phases and delay times are divided by the tempo,
    // so a huge or infinite one would spin the LFO wrap-around without end, NaN would stick in
    // every phase, and a negative one would run phases down without bound: only a musical tempo
    // is taken, otherwise the last good one stays.
    if (! (tempo >= minimumTempo && tempo <= maximumTempo))
        return;

    bpm = tempo;
    pluginParameters.wholeNotesPerSecond = ((float) tempo / 60.0f) * 0.25f;
}

float QuorlSynthAudioProcessor::applyMasterVolumeAndClip (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto gain = pluginParameters.algorithmValues[AlgorithmRow::masterVolume]->load();
    buffer.applyGainRamp (0, numSamples, lastMasterGain, gain);

    auto peak = 0.0f;
    for (int ch = 0; ch < numProcessChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);

        // Almost every block lies within ±1 and holds no NaN; that test runs without a branch per
        // sample, and such a block needs neither clipping nor a peak.
        auto inside = 1;
        for (int i = 0; i < numSamples; ++i)
            inside &= (int) (samples[i] >= -1.0f) & (int) (samples[i] <= 1.0f);
        if (inside != 0)
            continue;

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = samples[i];
            if (x < -1.0f)
            {
                peak = juce::jmax (peak, -1.0f - x);
                x = -1.0f;
            }
            else if (x > 1.0f)
            {
                peak = juce::jmax (peak, x - 1.0f);
                x = 1.0f;
            }
            else if (! (x == x))
            {
                x = 0.0f; // a NaN never reaches the host
            }
            samples[i] = x;
        }
    }
    lastMasterGain = gain;
    return peak;
}

//==================================================================================================
juce::AudioProcessorEditor* QuorlSynthAudioProcessor::createEditor()
{
    return createQuorlSynthEditor (*this);
}

void QuorlSynthAudioProcessor::setAllEColorValue()
{
    if (shownColours != nullptr)
        setAllEColorValue (shownColours->getShownMainColour(), shownColours->getShownTint());
}

void QuorlSynthAudioProcessor::setAllEColorValue (juce::Colour mainColour, juce::Colour tint)
{
    accessStateTree ([mainColour, tint] (juce::ValueTree& state) { EditorSettings::writeColours (state, mainColour, tint); });
}

// The host sees "Init" followed by every program of the bank.
int QuorlSynthAudioProcessor::getNumPrograms() { return programBank.size() + 1; }
int QuorlSynthAudioProcessor::getCurrentProgram()
{
    const auto pending = programHandOver.getPending();
    return pending >= 0 ? pending : programBank.getCurrentProgram();
}

void QuorlSynthAudioProcessor::setCurrentProgram (int index)
{
    // Without any message thread (a tool that links the processor) the caller is all there is.
    const auto noMessageThread = juce::MessageManager::getInstanceWithoutCreating() == nullptr;

    // The audio thread asks without a lock: even asking the message manager which thread this is
    // takes one. An unknown number is ignored when the program is applied.
    const auto thisThread = juce::Thread::getCurrentThreadId();
    if (! noMessageThread && thisThread == audioThread.load (std::memory_order_relaxed) && thisThread != messageThreadSeen.load())
    {
        programHandOver.request (index, true);
        return;
    }

    if (noMessageThread || juce::MessageManager::existsAndIsCurrentThread())
    {
        messageThreadSeen.store (thisThread);
        const juce::ScopedLock scope (programHandOver.getLock());
        programHandOver.cancel();
        programBank.select (index);
        return;
    }

    if (juce::isPositiveAndBelow (index, getNumPrograms()))
        programHandOver.request (index, false);
}

bool QuorlSynthAudioProcessor::applyHandedOverProgram()
{
    if (! programHandOver.applyPending())
        return false;

    // Off the message thread a change of "Monophonic" only raises the voice set's flag.
    voiceSetFollower.follow();
    return true;
}

bool QuorlSynthAudioProcessor::previewProgram (int number, std::vector<float>& normalised)
{
    const auto program = programBank.getProgramSelectWouldApply (number);
    if (! program.has_value())
        return false;

    ProgramParameters::forEachValue (*program, valueTreeState, [&normalised] (juce::RangedAudioParameter& parameter, float value) {
        if (juce::isPositiveAndBelow (parameter.getParameterIndex(), (int) normalised.size()))
            normalised[(size_t) parameter.getParameterIndex()] = value;
    });
    return true;
}

const juce::String QuorlSynthAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String ("Init") : programBank.getProgramName (index);
}

void QuorlSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

void QuorlSynthAudioProcessor::apply (const QuorlSynthProgram& program)
{
    const PlayerEdits::ScopedStep step (playerEdits);
    ProgramParameters::apply (program, valueTreeState, routingChanges);
    markRoutingDirty();
    setPitchBendRange (program.pitchBendRange);

    // Delivered on the message thread: editors redraw the routing and follow the selection there.
    programChangeBroadcaster.sendChangeMessage();
}

void QuorlSynthAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

//==================================================================================================
QuorlSynthProgram QuorlSynthAudioProcessor::captureCurrentProgram (const juce::String& name)
{
    auto program = ProgramParameters::capture (name, valueTreeState);
    program.pitchBendRange = getPitchBendRange();
    return program;
}

void QuorlSynthAudioProcessor::setPitchBendRange (int semitones)
{
    semitones = PitchBendRange::fromStored (semitones);
    if (pitchBendSemitones.exchange (semitones) != semitones)
        pitchBendRangeBroadcaster.sendChangeMessage();
}

void QuorlSynthAudioProcessor::randomizeParam()
{
    const PlayerEdits::ScopedStep step (playerEdits);
    ParameterRandomizer::randomize (valueTreeState, randomizeFilter);
}

void QuorlSynthAudioProcessor::addRandomizeFilter (juce::String id, bool add)
{
    ParameterRandomizer::updateExclusions (randomizeFilter, id, add);
}

//==================================================================================================
void QuorlSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A program the host asked for and saves right away is the sound it saves.
    applyHandedOverProgram();

    juce::ValueTree state;
    {
        const juce::ScopedLock lock (stateTreeLock);
        state = valueTreeState.copyState();
    }

    // Only the copy carries it: the live tree never holds a program number that could go stale.
    state.removeChild (state.getChildWithName (currentProgramTag), nullptr);
    juce::ValueTree program (currentProgramTag);
    program.setProperty ("number", getCurrentProgram(), nullptr);
    state.appendChild (program, nullptr);
    tuning.writeState (state);

    // Written only when it differs from the octave every older project plays with.
    state.removeChild (state.getChildWithName (pitchBendTag), nullptr);
    if (getPitchBendRange() != PitchBendRange::defaultSemitones)
        state.appendChild (juce::ValueTree (pitchBendTag).setProperty ("semitones", getPitchBendRange(), nullptr), nullptr);

    state.removeChild (state.getChildWithName (ControllerMap::stateTag), nullptr);
    state.appendChild (controllerMap.toState(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorlSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto isParameterId = [this] (const juce::String& id) { return valueTreeState.getParameter (id) != nullptr; };
    const auto xml = StateBlobReader::readXml (data, sizeInBytes, isParameterId);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (valueTreeState.state.getType().toString()))
        return;

    // A program the host asked for before is replaced by the state: Ardour chooses the program it
    // remembers and then restores the project's values on top of it.
    const juce::ScopedLock handOverScope (programHandOver.getLock());
    programHandOver.cancel();

    // A state saved before it carried the current program leaves the current program alone.
    std::optional<int> program;
    if (auto* stored = xml->getChildByName (currentProgramTag))
    {
        program = stored->getIntAttribute ("number");
        xml->removeChildElement (stored, true);
    }
    tuning.restoreState (*xml);

    // The range is part of the sound the project was saved with; none stored means the octave.
    auto bend = (double) PitchBendRange::defaultSemitones;
    if (auto* stored = xml->getChildByName (pitchBendTag))
    {
        bend = stored->getDoubleAttribute ("semitones", bend);
        xml->removeChildElement (stored, true);
    }
    setPitchBendRange (PitchBendRange::fromStored (bend));

    // A state saved before it carried the controller mappings keeps the instance's own.
    if (auto* stored = xml->getChildByName (ControllerMap::stateTag))
    {
        controllerMap.fromState (juce::ValueTree::fromXml (*stored));
        xml->removeChildElement (stored, true);
    }

    // Replacing the tree already moves parameters one by one; the audio thread takes the restored
    // routing only once all of it is written.
    {
        const RoutingChangeSequence::ScopedChange routingChange (routingChanges);
        {
            const juce::ScopedLock lock (stateTreeLock);
            valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
        }
        writeStoredValuesToParameters (*xml);
        markRoutingDirty();
    }

    if (program.has_value())
        programBank.restoreCurrentProgram (*program);

    // A project load starts a new history: the steps before it edited another sound.
    playerEdits.clear();
}

void QuorlSynthAudioProcessor::writeStoredValuesToParameters (const juce::XmlElement& restored)
{
    // The value tree hands a restored value to a parameter only when it differs from the last one
    // the tree saw, so a value the host set since then (or one the parameter rounded) would stay.
    // Every parameter is therefore set to its stored value, or its default when none is stored.
    // The values come from the restored document, not the live tree, which the editor may be
    // writing to meanwhile.
    std::map<juce::String, float> stored;
    for (const auto* child : restored.getChildIterator())
    {
        const auto value = (float) child->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());
        if (child->hasAttribute ("id") && std::isfinite (value))
            stored.emplace (child->getStringAttribute ("id"), value);
    }

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto found = stored.find (ranged->paramID);
        const auto value = found != stored.end() ? found->second : ranged->convertFrom0to1 (ranged->getDefaultValue());
        ParameterWrites::setPlainValueExactly (*ranged, value);
    }
}

void QuorlSynthAudioProcessor::writeEditValues (const PlayerEdits::Values& values)
{
    // Routing switches go through the whole-matrix change, so the audio thread never takes a
    // routing that is half the old and half the new one; every other value is one host gesture.
    std::vector<std::vector<int>> matrix (numEffectNodes, std::vector<int> (numEffectNodes, 0));
    std::map<int, std::pair<int, int>> switchAt;
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            matrix[(size_t) s][(size_t) d] = routingValues.switches[s][d]->load() == 1.0f ? 1 : 0;
            if (auto* parameter = valueTreeState.getParameter (RoutingParameters::switchId (s, d)))
                switchAt[parameter->getParameterIndex()] = { s, d };
        }
    }

    auto routingChanged = false;
    const auto& parameters = getParameters();
    const auto numParameters = parameters.size();
    for (const auto& [index, value] : values)
    {
        if (index == numParameters + programNumberSetting) // the number alone: the sound is written apart
        {
            programBank.restoreCurrentProgram ((int) value);
            programChangeBroadcaster.sendChangeMessage();
            updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
        }
        else if (index == numParameters + pitchBendSetting)
        {
            setPitchBendRange ((int) value);
        }
        else if (const auto found = switchAt.find (index); found != switchAt.end())
        {
            matrix[(size_t) found->second.first][(size_t) found->second.second] = value >= 0.5f ? 1 : 0;
            routingChanged = true;
        }
        else if (auto* parameter = parameters[index])
            ParameterWrites::setNormalisedExactly (*parameter, value);
    }

    if (routingChanged)
        seyEffectmatrixProcessor (matrix);
}

//==================================================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorlSynthAudioProcessor();
}
