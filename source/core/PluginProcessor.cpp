#include "core/PluginProcessor.h"

#include "core/HostNames.h"
#include "core/ParameterWrites.h"
#include "core/StateBlobReader.h"
#include "editor/lookandfeel/EditorGlobals.h"
#include "editor/windows/EditorSettings.h"
#include "editor/windows/PluginEditor.h"
#include "effects/EffectProcessData.h"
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
    bindEffectParameters();
    bindRoutingParameters();
    pluginParameters.bindRawValues();

    synth.clearSounds();
    synth.addSound (new SynthSound());

    effectMatrix.assign (numEffectNodes, std::vector<int> (numEffectNodes, 0));
    effectCounts.assign (numEffectNodes, EffectCount {});
    for (const auto& node : effectProcessData)
        effectProcessors.push_back (node.process);

    lastDryWet = effectValues[EffectParam::effectDryWet]->load();
    lastMasterGain = pluginParameters.algorithmValues[AlgorithmRow::masterVolume]->load();
    effectMatrixDirty = true;

    setAndGetPresetJson (FactoryPresets::bankName);
    programBank.addChangeListener (this);
}

QuorlSynthAudioProcessor::~QuorlSynthAudioProcessor()
{
    messageThreadHold.hold();
    programBank.removeChangeListener (this);
}

juce::AudioProcessorValueTreeState::ParameterLayout QuorlSynthAudioProcessor::createParameterLayout()
{
    HostParameters::Tree tree;
    createEffectParameters (tree);
    createRoutingParameters (tree);
    PluginParameters::createAllParameters (tree);
    jassert (tree.reopenedGroups() == 0);
    return tree.takeLayout();
}

void QuorlSynthAudioProcessor::createEffectParameters (HostParameters::Tree& tree)
{
    using Type = EffectParameterDefinition::Type;

    for (const auto& definition : effectParameterDefinitions)
    {
        const auto& id = valueTreeNames[definition.nameIndex];
        const auto host = HostNames::effect (definition.nameIndex);
        std::unique_ptr<juce::RangedAudioParameter> parameter;

        switch (definition.type)
        {
            case Type::floating:
                parameter = HostParameters::makeFloat (
                    id, host.name,
                    juce::NormalisableRange<float> (definition.minValue, definition.maxValue, definition.interval, definition.skew),
                    definition.defaultValue, host.format);
                break;
            case Type::integer:
                parameter = HostParameters::makeInt (id, host.name, (int) definition.minValue, (int) definition.maxValue,
                                                     (int) definition.defaultValue, host.format);
                break;
            case Type::boolean:
                parameter = HostParameters::makeBool (id, host.name, definition.defaultValue >= 0.5f);
                break;
            case Type::choice:
                parameter = HostParameters::makeChoice (id, host.name, *definition.choices, (int) definition.defaultValue);
                break;
        }

        tree.add (std::move (parameter), host.path);
    }
}

void QuorlSynthAudioProcessor::createRoutingParameters (HostParameters::Tree& tree)
{
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            const auto edge = juce::String (s) + "-" + juce::String (d);
            const auto level = HostNames::routingLevel (s, d);
            const auto connection = HostNames::routingSwitch (s, d);

            tree.add (HostParameters::makeFloat (EffectConnVolStr + edge, level.name,
                                                 juce::NormalisableRange<float> (0.01f, 1.0f), 0.95f, level.format),
                      level.path);

            // A fresh instance routes "In" straight to "Out".
            const auto connectedByDefault = s == 0 && d == numEffectNodes - 1;
            tree.add (HostParameters::makeInt (EffectConnStr + edge, connection.name, 0, 1, connectedByDefault ? 1 : 0,
                                               connection.format),
                      connection.path);
        }
    }

    for (int i = 0; i < numEffectNodes; ++i)
    {
        const auto isEnd = i == 0 || i == numEffectNodes - 1;
        const auto x = i == 0 ? 100 : (i == numEffectNodes - 1 ? 950 : 20 + 80 * i);
        const auto y = isEnd ? 50 : (i % 2 == 1 ? 250 : 200);

        const auto xHost = HostNames::nodePosition (i, 'X');
        const auto yHost = HostNames::nodePosition (i, 'Y');
        tree.add (HostParameters::makeInt (EffectCoordXStr + juce::String (i), xHost.name, 0, 10000, x, xHost.format), xHost.path);
        tree.add (HostParameters::makeInt (EffectCoordYStr + juce::String (i), yHost.name, 0, 10000, y, yHost.format), yHost.path);
    }
}

void QuorlSynthAudioProcessor::bindEffectParameters()
{
    for (const auto& definition : effectParameterDefinitions)
        effectValues[(size_t) definition.nameIndex] = valueTreeState.getRawParameterValue (valueTreeNames[definition.nameIndex]);
}

void QuorlSynthAudioProcessor::bindRoutingParameters()
{
    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            const auto edge = juce::String (s) + "-" + juce::String (d);
            edgeVolumeParams[s][d] = valueTreeState.getRawParameterValue (EffectConnVolStr + edge);
            connectionParams[s][d] = valueTreeState.getRawParameterValue (EffectConnStr + edge);
        }
    }

    for (int i = 0; i < numEffectNodes; ++i)
    {
        nodeXParams[i] = valueTreeState.getRawParameterValue (EffectCoordXStr + juce::String (i));
        nodeYParams[i] = valueTreeState.getRawParameterValue (EffectCoordYStr + juce::String (i));
    }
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
    maxBlockSize = (int) spec.maximumBlockSize;

    synth.setCurrentPlaybackSampleRate (sampleRate);
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);
    rebuildVoices (pluginParameters.monoValue->load() == 1.0f);

    scopeWriteIndex = 0;

    effectBuffers.resize (numEffectNodes);
    for (auto& nodeBuffer : effectBuffers)
        nodeBuffer.setSize (2, maxBlockSize, false, false, false);

    prepareEffects (spec);

    const auto meterRamp = (int) std::floor (0.5 * sampleRate);
    for (auto& level : rmsLevels)
    {
        level.reset (meterRamp);
        level.setCurrentAndTargetValue (-100.0f);
    }
    for (auto& display : rmsLevelDisplay)
        display = -100.0f;

    pluginParameters.prepareSmoothers (sampleRate);
}

void QuorlSynthAudioProcessor::rebuildVoices (bool mono)
{
    constexpr int polyphony = 6;
    const auto count = mono ? 1 : polyphony;
    const auto sampleRate = getSampleRate() > 0.0 ? getSampleRate() : 44100.0;

    // The new voices are built and prepared first, and the old ones deleted after the lock is
    // left: under the synthesiser's lock the audio thread would otherwise wait on the allocator.
    juce::OwnedArray<juce::SynthesiserVoice> voices;
    voices.ensureStorageAllocated (count);
    for (int index = 0; index < count; ++index)
    {
        auto voice = std::make_unique<SynthVoice> (&waveTables, pluginParameters, index);
        voice->setCurrentPlaybackSampleRate (sampleRate);
        voice->prepare_to_play (sampleRate, juce::jmax (1, getBlockSize()));
        voices.add (voice.release());
    }

    {
        const juce::ScopedLock lock (synth.getLock());
        synth.swapVoices (voices);
    }
}

//==================================================================================================
void QuorlSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const auto n = buffer.getNumSamples();
    const auto nc = juce::jmin (buffer.getNumChannels(), 2);
    currentBlockSize = n;
    numProcessChannels = nc;

    reloadRoutingIfChanged();

    keyboardState.processNextMidiBuffer (midi, 0, n, true);
    buffer.clear();
    synth.renderNextBlock (buffer, midi, 0, n);

    // Published after rendering: the voices always use the previous block's values.
    updateTempo();
    pluginParameters.publishSmoothedValues (n);

    // The node buffers hold maxBlockSize samples; a longer host block runs through the network
    // in pieces.
    if (maxBlockSize > 0)
        for (int start = 0; start < n; start += maxBlockSize)
            runEffectNetwork (buffer, start, juce::jmin (maxBlockSize, n - start), midi);
    else
        buffer.clear();

    currentBlockSize = n;
    applyMasterVolumeAndClip (buffer, n);
    feedDisplays (buffer, n);
    updateMeters (buffer, n);
}

void QuorlSynthAudioProcessor::reloadRoutingIfChanged() noexcept
{
    // The routing follows the "EFFECTCONN" parameters whoever changed them (host automation, a
    // state restore, a program, the routing editor), so compare them with the matrix in use. The
    // plug-in's own changes write many switches in a row: while one is open, or if one began or
    // ended while the switches were read, the block keeps the routing it has and the next block
    // looks again. A half-written routing could leave no path to "Out" for a block.
    const auto before = routingChanges.stamp();
    if (RoutingChangeSequence::isOpen (before))
        return;

    // Every switch is read before any is compared: the comparison then runs over whole rows
    // without a branch per switch.
    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
            routingRead[s][d] = (int) connectionParams[s][d]->load();

    auto differences = 0;
    for (int s = 0; s < numEffectNodes; ++s)
    {
        const auto* inUse = effectMatrix[(size_t) s].data();
        for (int d = 0; d < numEffectNodes; ++d)
            differences |= routingRead[s][d] ^ inUse[d];
    }

    const auto changed = effectMatrixDirty.load() || differences != 0;

    if (! changed || routingChanges.stamp() != before)
        return;

    effectMatrixDirty.store (false);
    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
            effectMatrix[(size_t) s][(size_t) d] = routingRead[s][d];

    for (auto& count : effectCounts)
        count = {};

    calculaeOnlineEffect (0);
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

void QuorlSynthAudioProcessor::runEffectNetwork (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                                 juce::MidiBuffer& midi)
{
    currentBlockSize = numSamples;

    for (auto& nodeBuffer : effectBuffers)
        if (! nodeBuffer.hasBeenCleared())
            nodeBuffer.clear();

    for (int ch = 0; ch < numProcessChannels; ++ch)
        effectBuffers[0].copyFrom (ch, 0, buffer, ch, startSample, numSamples);

    buffer.clear (startSample, numSamples);

    for (auto& count : effectCounts)
        count.pending = count.inputs;

    callEfectGraph (0, midi);

    const auto wet = effectValues[EffectParam::effectDryWet]->load();
    const auto& out = effectBuffers[numEffectNodes - 1];
    const auto& in = effectBuffers[0];

    for (int ch = 0; ch < numProcessChannels; ++ch)
        buffer.copyFromWithRamp (ch, startSample, out.getReadPointer (ch), numSamples, lastDryWet, wet);
    for (int ch = 0; ch < numProcessChannels; ++ch)
        buffer.addFromWithRamp (ch, startSample, in.getReadPointer (ch), numSamples, 1.0f - lastDryWet, 1.0f - wet);

    lastDryWet = wet;
}

void QuorlSynthAudioProcessor::applyMasterVolumeAndClip (juce::AudioBuffer<float>& buffer, int numSamples)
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
    // Raised with compare-and-swap: the oscilloscope lowers the same value from the message thread.
    for (auto shown = clipPeak.load (std::memory_order_relaxed);
         peak > shown && ! clipPeak.compare_exchange_weak (shown, peak, std::memory_order_relaxed);)
    {
    }

    lastMasterGain = gain;
}

void QuorlSynthAudioProcessor::feedDisplays (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (numProcessChannels == 0)
        return;

    const auto* samples = buffer.getReadPointer (0);

    // Both feeds are written in runs up to the end of their cycle. The scope's index names the
    // last sample written; the cycle is published just before the sample after index 1023.
    for (int i = 0; i < numSamples;)
    {
        if (scopeWriteIndex == 1023)
        {
            scopeSnapshot.writing().copyFrom (0, 0, scopeBuffer, 0, 0, scopeBuffer.getNumSamples());
            scopeSnapshot.publish();
        }

        const auto first = scopeWriteIndex == 1023 ? 0 : scopeWriteIndex + 1;
        const auto count = juce::jmin (numSamples - i, 1024 - first);
        auto* scope = scopeBuffer.getWritePointer (0, first);
        for (int k = 0; k < count; ++k)
            scope[k] = samples[i + k] * 3.0f;

        scopeWriteIndex = first + count - 1;
        i += count;
    }

    for (int i = 0; i < numSamples;)
    {
        if (fftFifoIndex == 1024)
        {
            fftFifoIndex = 0;
            if (! nextFFTBlockReady.load (std::memory_order_acquire))
            {
                std::fill (std::begin (fftData) + 1024, std::end (fftData), 0.0f);
                std::copy (std::begin (fftFifo), std::end (fftFifo), std::begin (fftData));
                nextFFTBlockReady.store (true, std::memory_order_release);
            }
        }

        const auto count = juce::jmin (numSamples - i, 1024 - fftFifoIndex);
        std::copy (samples + i, samples + i + count, fftFifo + fftFifoIndex);
        fftFifoIndex += count;
        i += count;
    }
}

float QuorlSynthAudioProcessor::lowerClipPeak (float step) noexcept
{
    auto peak = clipPeak.load (std::memory_order_relaxed);
    auto lowered = 0.0f;
    do
        lowered = peak > 0.0f ? peak - step : 0.0f;
    while (! clipPeak.compare_exchange_weak (peak, lowered, std::memory_order_relaxed));
    return lowered;
}

void QuorlSynthAudioProcessor::updateMeters (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int ch = 0; ch < numProcessChannels; ++ch)
    {
        auto& smoother = rmsLevels[ch];
        smoother.skip (numSamples);

        auto level = -100.0f;
        if (numSamples > 0 && ch < buffer.getNumChannels() && ! buffer.hasBeenCleared())
        {
            const auto rms = buffer.getRMSLevel (ch, 0, numSamples);
            if (rms > 0.0f)
                level = juce::jmax (juce::Decibels::gainToDecibels (rms, -100.0f), -100.0f);
        }

        if (level < smoother.getCurrentValue())
            smoother.setTargetValue (level);
        else
            smoother.setCurrentAndTargetValue (level);

        rmsLevelDisplay[ch].store (smoother.getCurrentValue(), std::memory_order_relaxed);
    }
}

//==================================================================================================
juce::AudioProcessorEditor* QuorlSynthAudioProcessor::createEditor()
{
    return new QuorlSynthAudioProcessorEditor (*this);
}

void QuorlSynthAudioProcessor::setAllEColorValue()
{
    EditorSettings::writeColours (valueTreeState.state, mycolour, myFromDrawBackgroundColour);
}

// The host sees "Init" followed by every program of the bank.
int QuorlSynthAudioProcessor::getNumPrograms() { return getNumProgramsInBank() + 1; }
int QuorlSynthAudioProcessor::getCurrentProgram() { return programBank.getCurrentProgram(); }
void QuorlSynthAudioProcessor::setCurrentProgram (int index) { programBank.select (index); }

const juce::String QuorlSynthAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String ("Init") : programBank.getProgramName (index);
}

void QuorlSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

void QuorlSynthAudioProcessor::apply (const QuorlSynthProgram& program)
{
    ProgramParameters::apply (program, valueTreeState, routingChanges);
    markRoutingDirty();

    // Delivered on the message thread: editors redraw the routing and follow the selection there.
    programChangeBroadcaster.sendChangeMessage();
}

void QuorlSynthAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

//==================================================================================================
void QuorlSynthAudioProcessor::appendProgram (const QuorlSynthProgram& program)
{
    const juce::ScopedLock lock (programListLock);
    programs.push_back (program);
}

void QuorlSynthAudioProcessor::removeProgram (int programNumber)
{
    const juce::ScopedLock lock (programListLock);
    if (programNumber >= 1 && programNumber <= (int) programs.size())
        programs.erase (programs.begin() + (programNumber - 1));
}

QuorlSynthProgram QuorlSynthAudioProcessor::captureCurrentProgram (const juce::String& name)
{
    return ProgramParameters::capture (name, valueTreeState);
}

void QuorlSynthAudioProcessor::randomizeParam()
{
    ParameterRandomizer::randomize (valueTreeState, randomizeFilter);
}

void QuorlSynthAudioProcessor::addRandomizeFilter (juce::String id, bool add)
{
    ParameterRandomizer::updateExclusions (randomizeFilter, id, add);
}

//==================================================================================================
void QuorlSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();

    // Only the copy carries it: the live tree never holds a program number that could go stale.
    state.removeChild (state.getChildWithName (currentProgramTag), nullptr);
    juce::ValueTree program (currentProgramTag);
    program.setProperty ("number", getCurrentProgram(), nullptr);
    state.appendChild (program, nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorlSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateBlobReader::readXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (valueTreeState.state.getType().toString()))
        return;

    // A state saved before it carried the current program leaves the current program alone.
    std::optional<int> program;
    if (auto* stored = xml->getChildByName (currentProgramTag))
    {
        program = stored->getIntAttribute ("number");
        xml->removeChildElement (stored, true);
    }

    // Replacing the tree already moves parameters one by one; the audio thread takes the restored
    // routing only once all of it is written.
    {
        const RoutingChangeSequence::ScopedChange routingChange (routingChanges);
        valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
        writeStoredValuesToParameters();
        markRoutingDirty();
    }

    if (program.has_value())
        programBank.restoreCurrentProgram (*program);
}

void QuorlSynthAudioProcessor::writeStoredValuesToParameters()
{
    // The value tree hands a restored value to a parameter only when it differs from the last one
    // the tree saw, so a value the host set since then (or one the parameter rounded) would stay.
    // Every parameter is therefore set to its stored value, or its default when none is stored.
    std::map<juce::String, float> stored;
    for (const auto& child : valueTreeState.state)
    {
        const auto value = (float) child.getProperty ("value", std::numeric_limits<float>::quiet_NaN());
        if (child.hasProperty ("id") && std::isfinite (value))
            stored.emplace (child.getProperty ("id").toString(), value);
    }

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto found = stored.find (ranged->paramID);
        const auto value = found != stored.end() ? found->second : ranged->convertFrom0to1 (ranged->getDefaultValue());
        ParameterWrites::setPlainValue (*ranged, value);
    }
}

//==================================================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorlSynthAudioProcessor();
}
