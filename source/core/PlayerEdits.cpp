/*
 * Turns parameter gestures on the message thread into undo steps while an editor is open. The
 * first gesture or hold opens a step and takes a snapshot of all values; when the last gesture and
 * hold have ended, the differences go into the history as one step. Undo and redo copy a step's
 * values out and pass them to the write callback, with recording switched off meanwhile. The lock
 * guards the history; the recording state is touched by gestures on the message thread alone.
 */
#include "core/PlayerEdits.h"

#include <algorithm>

namespace
{
bool onMessageThread() { return juce::MessageManager::existsAndIsCurrentThread(); }
} // namespace

PlayerEdits::PlayerEdits (juce::AudioProcessor& processorToUse, Write writeToUse, EditHistory::Limits limits,
                          ReadSettings readSettingsToUse)
    : processor (processorToUse), write (std::move (writeToUse)), readSettings (std::move (readSettingsToUse)), history (limits)
{
    const auto count = (size_t) processor.getParameters().size();
    before.assign (count, 0.0f);
    touched.assign (count, 0);
    gestureOpen.assign (count, 0);
    // Registered last, since the callbacks index the arrays sized above.
    processor.addListener (this);
}

PlayerEdits::~PlayerEdits() { processor.removeListener (this); }

void PlayerEdits::editorOpened() { ++editorsOpen; }
void PlayerEdits::editorClosed() { editorsOpen = juce::jmax (0, editorsOpen - 1); }

// The replaying flag keeps the gestures sent by an undo or redo from being recorded as a new edit.
bool PlayerEdits::isRecording() const { return onMessageThread() && editorsOpen > 0 && ! replaying; }

//==================================================================================================
bool PlayerEdits::holdStep()
{
    if (! isRecording())
        return false;

    openStepIfNone();
    ++heldSteps;
    return true;
}

void PlayerEdits::releaseStep (bool held)
{
    if (! held)
        return;
    heldSteps = juce::jmax (0, heldSteps - 1);
    finishStepIfDone();
}

// Gestures arrive on whatever thread writes the parameter, the audio thread included (a host's
// program change): anything but the message thread returns at once, before any lock.
void PlayerEdits::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (! isRecording() || ! juce::isPositiveAndBelow (index, (int) touched.size()))
        return;

    // Must come before the mark below, because opening a step clears touched.
    openStepIfNone();
    touched[(size_t) index] = 1;
    // A repeated begin for the same parameter is not counted, so openGestures is the number of
    // parameters being moved and one end is enough for each.
    if (gestureOpen[(size_t) index] == 0)
    {
        gestureOpen[(size_t) index] = 1;
        ++openGestures;
    }
}

// An end counts only for a gesture this recorder saw begin, so one that began before the editor
// opened, or during an undo, cannot close someone else's step.
void PlayerEdits::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    // Does not ask isRecording: a gesture still open when the editor closes must be able to end,
    // or its step would stay open and block undo.
    if (! onMessageThread() || ! juce::isPositiveAndBelow (index, (int) gestureOpen.size()) || gestureOpen[(size_t) index] == 0)
        return;

    gestureOpen[(size_t) index] = 0;
    --openGestures;
    finishStepIfDone();
}

void PlayerEdits::openStepIfNone()
{
    if (stepOpen)
        return;

    stepOpen = true;
    // Every value is stored, as it is not yet known which parameters the step will touch.
    const auto& parameters = processor.getParameters();
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = parameters[(int) i]->getValue();
    std::fill (touched.begin(), touched.end(), 0);
    settingsBefore = readSettings != nullptr ? readSettings() : std::vector<float>();
}

void PlayerEdits::finishStepIfDone()
{
    // Called after each gesture end and hold release; only the last of them gets past this.
    if (! stepOpen || heldSteps > 0 || openGestures > 0)
        return;

    stepOpen = false;
    EditHistory::Step step;
    const auto& parameters = processor.getParameters();
    for (size_t i = 0; i < touched.size(); ++i)
    {
        // A parameter that changed without a gesture is left out of the step.
        if (touched[i] == 0)
            continue;
        const auto after = parameters[(int) i]->getValue();
        // A knob turned from 0.3 to 0.7 and back to 0.3 leaves no change.
        if (after != before[i])
            step.push_back ({ (int) i, before[i], after });
    }

    if (readSettings != nullptr)
    {
        const auto settingsAfter = readSettings();
        // Settings share the index range after the parameters: with 200 parameters, setting 3 is
        // stored as index 203. Only entries present in both readings are compared.
        for (size_t i = 0; i < juce::jmin (settingsAfter.size(), settingsBefore.size()); ++i)
            if (settingsAfter[i] != settingsBefore[i])
                step.push_back ({ getNumParameters() + (int) i, settingsBefore[i], settingsAfter[i] });
    }

    // Returning here leaves the redo steps in place and sends no change message.
    if (step.empty())
        return;

    {
        const juce::ScopedLock sl (lock);
        history.push (std::move (step));
    }
    historyChanged();
}

//==================================================================================================
bool PlayerEdits::undo() { return replay (false); }
bool PlayerEdits::redo() { return replay (true); }

bool PlayerEdits::replay (bool forward)
{
    // Not in the middle of a drag: the step being recorded would swallow the undo.
    if (stepOpen || replaying)
        return false;

    Values values;
    {
        // The step pointer refers into the history, so the values are copied while the lock is
        // held and written after it is released. The position has already moved by then.
        const juce::ScopedLock sl (lock);
        const auto* step = forward ? history.redo() : history.undo();
        if (step == nullptr)
            return false;
        values.reserve (step->size());
        for (const auto& change : *step)
            values.emplace_back (change.index, forward ? change.after : change.before);
    }

    {
        // Restores the flag when the scope ends, before listeners hear of the change.
        const juce::ScopedValueSetter<bool> quiet (replaying, true);
        write (values);
    }
    historyChanged();
    return true;
}

bool PlayerEdits::canUndo() const
{
    const juce::ScopedLock sl (lock);
    return history.canUndo();
}

bool PlayerEdits::canRedo() const
{
    const juce::ScopedLock sl (lock);
    return history.canRedo();
}

void PlayerEdits::clear()
{
    {
        const juce::ScopedLock sl (lock);
        history.clear();
    }
    historyChanged();
}

std::size_t PlayerEdits::getNumUndoSteps() const
{
    const juce::ScopedLock sl (lock);
    return history.getNumUndoSteps();
}

std::size_t PlayerEdits::getBytesUsed() const
{
    const juce::ScopedLock sl (lock);
    return history.getBytesUsed();
}

EditHistory::Limits PlayerEdits::getLimits() const { return history.getLimits(); }

void PlayerEdits::historyChanged()
{
    // The undo and redo buttons follow at once on the message thread, later from a host's thread.
    if (onMessageThread())
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}
