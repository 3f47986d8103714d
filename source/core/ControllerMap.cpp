/*
 * Lets MIDI controllers and channel pressure move plug-in parameters, and passes program changes
 * on to a callback. handleMidi runs on the audio thread: it writes the raw value the sound reads
 * at once, then queues the move in a lock-free ring. dispatchPending empties that ring on the
 * message thread and brings the parameter objects, and through them the host, up to date. The two
 * sides share the atomic source table, the learning index and the learnt flag. The table can be
 * stored in and restored from a value tree or the user's defaults file.
 */
#include "core/ControllerMap.h"

#include "core/GuardedXmlReader.h"
#include "core/UserConfigFolder.h"

namespace
{
constexpr int dispatchIntervalMs = 10;
constexpr const char* mapTag = "Map";
constexpr size_t largestMappingsFile = 1 << 20;
} // namespace

ControllerMap::ControllerMap (juce::AudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& stateToUse,
                              ProgramSelector selectProgramToUse, WriteScope writeScopeToUse)
    : processor (processorToUse), state (stateToUse), selectProgram (std::move (selectProgramToUse)),
      writeScope (std::move (writeScopeToUse))
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // A parameter of another type still takes a slot, as a null pointer, so positions here
        // match the processor's own parameter indices.
        parameters.push_back (ranged);
        rawValues.push_back (ranged != nullptr ? state.getRawParameterValue (ranged->paramID) : nullptr);
    }

    // Atomics can be neither copied nor moved, so the table is one fixed allocation rather than a
    // growing vector.
    sources = std::make_unique<std::atomic<int>[]> (parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        sources[i].store (noSource);

    // Without a message loop (a command-line renderer) nothing needs telling: the raw values
    // carry the sound, and dispatchPending may be called by hand.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (dispatchIntervalMs);
}

// Stopping first keeps a timer callback from running while the members are being destroyed.
ControllerMap::~ControllerMap() { stopTimer(); }

//==================================================================================================
void ControllerMap::startLearning (int parameterIndex)
{
    // An index out of range leaves a parameter already being learnt as it is; listeners are told
    // either way.
    if (juce::isPositiveAndBelow (parameterIndex, (int) parameters.size()))
        learning.store (parameterIndex);
    changes.sendChangeMessage();
}

void ControllerMap::cancelLearning()
{
    // -1 means nothing is being learnt; handleSource takes only values from 0 up as an index.
    learning.store (-1);
    changes.sendChangeMessage();
}

int ControllerMap::getSource (int parameterIndex) const noexcept
{
    return juce::isPositiveAndBelow (parameterIndex, (int) parameters.size()) ? sources[(size_t) parameterIndex].load() : noSource;
}

void ControllerMap::map (int source, int parameterIndex)
{
    if (! isLearnable (source) || ! juce::isPositiveAndBelow (parameterIndex, (int) parameters.size())
        || parameters[(size_t) parameterIndex] == nullptr)
        return;

    // Replaces the parameter's previous source. Other parameters on the same source keep theirs,
    // so one controller can move several.
    sources[(size_t) parameterIndex].store (source);
    changes.sendChangeMessage();
}

void ControllerMap::forget (int parameterIndex)
{
    if (juce::isPositiveAndBelow (parameterIndex, (int) parameters.size()))
        sources[(size_t) parameterIndex].store (noSource);
    changes.sendChangeMessage();
}

// Clears the sources only: learning in progress and the program change switch stay as they are,
// unlike in fromState.
void ControllerMap::forgetAll()
{
    for (size_t i = 0; i < parameters.size(); ++i)
        sources[i].store (noSource);
    changes.sendChangeMessage();
}

//==================================================================================================
void ControllerMap::handleMidi (const juce::MidiBuffer& midi) noexcept
{
    // The MIDI channel is not looked at, so a controller acts the same from each channel. A value
    // of 64 becomes 64 / 127, about 0.504.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        // 120–127 are channel mode messages, never sources (120 stands for channel pressure here).
        if (message.isController() && message.getControllerNumber() < 120)
            handleSource (message.getControllerNumber(), (float) message.getControllerValue() / 127.0f);
        else if (message.isChannelPressure())
            handleSource (channelPressure, (float) message.getChannelPressureValue() / 127.0f);
        else if (message.isProgramChange() && programChangeOn.load())
            push (-1, message.getProgramChangeNumber(), 0.0f);
    }
}

void ControllerMap::handleSource (int source, float normalised) noexcept
{
    if (! isLearnable (source))
        return;

    // The parameter being learnt takes this very move; the editor hears of it on the message
    // thread.
    auto expected = learning.load();
    // The exchange succeeds only if the index is still the one just read. If the message thread
    // cancels or picks another parameter in between, this move is treated as an ordinary one.
    if (expected >= 0 && learning.compare_exchange_strong (expected, -1))
    {
        // Stored before the flag is raised, so whoever sees learnt set also finds the new source.
        sources[(size_t) expected].store (source);
        learnt.store (true);
    }

    // There is no early exit, as several parameters may share the source; one learnt just above is
    // moved in this same pass.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (sources[i].load (std::memory_order_relaxed) != source)
            continue;

        // The sound follows at once; the parameter object follows on the message thread.
        const auto& range = parameters[i]->getNormalisableRange();
        // For a linear range of 0 to 10 in steps of 0.5, 0.504 converts to 5.04 and snaps to 5.0.
        rawValues[i]->store (range.snapToLegalValue (range.convertFrom0to1 (normalised)));
        push ((int) i, source, normalised);
    }
}

bool ControllerMap::push (int parameterIndex, int source, float normalised) noexcept
{
    // A full ring drops the move: the next one of the same controller brings the value anyway.
    const auto scope = fifo.write (1);
    // With one slot requested, it lies in either the first or the second block, depending on where
    // the ring wraps; both are empty when the ring is full.
    if (scope.blockSize1 + scope.blockSize2 < 1)
        return false;

    auto& move = queue[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    // The slot reaches the reader only when scope is destroyed on return, after the move has been
    // filled in.
    move = { parameterIndex, source, normalised };
    return true;
}

void ControllerMap::dispatchPending()
{
    for (;;)
    {
        Move move {};
        {
            // The inner block ends the read before any callback runs, so the slot is free again by
            // then and the copy in move is used. The break leaves the outer loop.
            const auto scope = fifo.read (1);
            if (scope.blockSize1 + scope.blockSize2 < 1)
                break;
            move = queue[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        }

        // A negative index marks a program change, whose program number travels in the source
        // field.
        if (move.parameterIndex < 0)
        {
            if (selectProgram != nullptr)
                selectProgram (move.source);
            continue;
        }

        if (writeScope != nullptr)
            writeScope ([this, move] { write (move); });
        else
            write (move);
    }

    // Testing and clearing in one step loses no learn that completes meanwhile; several since the
    // last call give one message.
    if (learnt.exchange (false))
        changes.sendChangeMessage();
}

void ControllerMap::write (const Move& move)
{
    auto* parameter = parameters[(size_t) move.parameterIndex];
    if (parameter == nullptr || parameter->getValue() == move.normalised)
        return;

    // The audio thread already wrote the new value to the raw value the sound reads; the
    // parameter object only passes a change on (to the host, the value tree and the listeners)
    // when it differs from that raw value, so it is handed the old one back first.
    rawValues[(size_t) move.parameterIndex]->store (parameter->convertFrom0to1 (parameter->getValue()));
    // Hosts expect a change from the user to lie inside a gesture, for instance when recording
    // automation.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (move.normalised);
    parameter->endChangeGesture();
}

//==================================================================================================
juce::ValueTree ControllerMap::toState() const
{
    juce::ValueTree tree (stateTag);
    tree.setProperty ("programChange", programChangeOn.load() ? 1 : 0, nullptr);
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto source = sources[i].load();
        if (source == noSource || parameters[i] == nullptr)
            continue;
        juce::ValueTree entry (mapTag);
        // Saved by ID rather than by index, so a stored mapping still fits if the parameters'
        // order changes.
        entry.setProperty ("parameter", parameters[i]->paramID, nullptr);
        entry.setProperty ("source", source, nullptr);
        tree.appendChild (entry, nullptr);
    }
    return tree;
}

void ControllerMap::fromState (const juce::ValueTree& stored)
{
    // Everything is reset first, so an empty or foreign tree ends with nothing mapped and program
    // changes on.
    for (size_t i = 0; i < parameters.size(); ++i)
        sources[i].store (noSource);
    learning.store (-1);
    programChangeOn.store (true);

    if (stored.hasType (stateTag))
    {
        programChangeOn.store ((int) stored.getProperty ("programChange", 1) != 0);

        for (const auto& entry : stored)
        {
            if (! entry.hasType (mapTag))
                continue;
            const auto id = entry.getProperty ("parameter").toString();
            const auto sourceValue = entry.getProperty ("source");
            if (! (sourceValue.isInt() || sourceValue.isInt64() || sourceValue.isDouble() || sourceValue.isString()))
                continue;
            const auto source = sourceValue.toString().getIntValue();
            // The text must survive the round trip through int: "7x" reads as 7 but differs from
            // "7", so it is refused, while " 7 " passes after trimming.
            if (! isLearnable (source) || sourceValue.toString().trim() != juce::String (source))
                continue;
            // An unknown ID matches nothing, and of two entries for one parameter the later wins.
            for (size_t i = 0; i < parameters.size(); ++i)
                if (parameters[i] != nullptr && parameters[i]->paramID == id)
                    sources[i].store (source);
        }
    }

    changes.sendChangeMessage();
}

juce::File ControllerMap::defaultsFile() { return userConfigFolder().getChildFile ("midi-mappings.xml"); }

// Returns false if the folder can't be created or the file can't be written.
bool ControllerMap::saveAsDefaults() const
{
    const auto file = defaultsFile();
    if (! file.getParentDirectory().createDirectory())
        return false;
    const auto xml = toState().createXml();
    return xml != nullptr && xml->writeTo (file);
}

// A file that is accepted replaces the current mappings through fromState; otherwise they stay
// untouched and no change message is sent.
void ControllerMap::loadDefaults()
{
    // A damaged file is ignored; the instance starts with nothing mapped.
    if (const auto xml = GuardedXmlReader::parseFile (defaultsFile(), { largestMappingsFile, GuardedXmlReader::plugInDocumentShape }))
        if (xml->hasTagName (stateTag))
            fromState (juce::ValueTree::fromXml (*xml));
}
