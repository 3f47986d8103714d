#pragma once

#include "core/EditHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>
#include <vector>

// Records the player's own edits of the parameters as undoable steps. What the plug-in writes on
// the player's behalf (controls, views, the randomizer, a program chosen, a routing change) comes
// with change gestures on the message thread while an editor is open; host automation carries no
// gestures, and state restores clear the history, so neither ends up in a step. A step keeps only
// the parameters whose gesture began inside it, so automation of other parameters during a drag
// stays out of it too.
//
// One gesture is one step; an action that writes many parameters holds a ScopedStep around them,
// so that it undoes as one. A few settings of the sound are not parameters (the current program's
// number, the pitch-bend range): they are read when a step opens and when it closes, and a step
// carries those that changed under the indices after the parameters' (`getNumParameters() + i`).
// Everything here runs on the message thread except clear(), which a host may call from its own
// thread while it restores a project.
class PlayerEdits : public juce::ChangeBroadcaster,
                    private juce::AudioProcessorListener
{
public:
    using Values = std::vector<std::pair<int, float>>; // parameter index, normalised value
    // Writes values back for undo and redo, with host gestures, as one change.
    using Write = std::function<void (const Values&)>;

    // The settings' current values, always in the same order and number.
    using ReadSettings = std::function<std::vector<float>()>;

    PlayerEdits (juce::AudioProcessor& processor, Write write, EditHistory::Limits limits = {},
                 ReadSettings readSettings = {});
    ~PlayerEdits() override;

    int getNumParameters() const noexcept { return (int) before.size(); }

    // Only what happens while an editor is open is the player's; there may be several editors.
    void editorOpened();
    void editorClosed();

    // Holds one step open across many parameter writes; does nothing where nothing is recorded.
    class ScopedStep
    {
    public:
        explicit ScopedStep (PlayerEdits& editsToUse) : edits (editsToUse), active (edits.holdStep()) {}
        ~ScopedStep() { edits.releaseStep (active); }

    private:
        PlayerEdits& edits;
        const bool active;

        JUCE_DECLARE_NON_COPYABLE (ScopedStep)
    };

    // Leaves out what the plug-in writes on behalf of something other than the player's hand (a
    // mapped hardware controller) while it is held, as host automation is left out.
    class ScopedUnrecorded
    {
    public:
        explicit ScopedUnrecorded (PlayerEdits& editsToUse) : edits (editsToUse), wasReplaying (edits.replaying) { edits.replaying = true; }
        ~ScopedUnrecorded() { edits.replaying = wasReplaying; }

    private:
        PlayerEdits& edits;
        const bool wasReplaying;
        JUCE_DECLARE_NON_COPYABLE (ScopedUnrecorded)
    };

    // What ScopedStep does, for a hold that spans calls: releaseStep takes what holdStep returned.
    bool holdStep();
    void releaseStep (bool held);

    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    void clear();

    std::size_t getNumUndoSteps() const;
    std::size_t getBytesUsed() const;
    EditHistory::Limits getLimits() const;

private:
    bool isRecording() const;
    void openStepIfNone();
    void finishStepIfDone();
    bool replay (bool forward);
    void historyChanged();

    // juce::AudioProcessorListener
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    juce::AudioProcessor& processor;
    Write write;
    ReadSettings readSettings;

    // Guards the history against a host thread's clear().
    juce::CriticalSection lock;
    EditHistory history;

    int editorsOpen = 0;
    bool replaying = false;

    // The step being recorded: values when it began, the parameters it touched, and what holds it open.
    bool stepOpen = false;
    int heldSteps = 0;
    int openGestures = 0;
    std::vector<float> before;
    std::vector<float> settingsBefore;
    std::vector<char> touched;
    std::vector<char> gestureOpen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerEdits)
};
