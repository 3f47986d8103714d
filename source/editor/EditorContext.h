#pragma once

#include "core/DisplayFeeds.h"
#include "core/PlayerEdits.h"
#include "editor/controls/ControlBinding.h"
#include "core/ShownColours.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "presets/ProgramBank.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QuorlSynthAudioProcessor;

// What the editor's widgets may ask of the plug-in, and the one place where controls are bound to
// parameters. Each editor owns one; its panels, views and the "Effect Network" window take it
// instead of the processor. It also carries the editor's own scale, so two editors of different
// sizes in one process lay out and paint each at its own size.
class EditorContext : private ShownColours
{
public:
    explicit EditorContext (QuorlSynthAudioProcessor& processor);
    ~EditorContext();

    // The base an editor of `processor` is built on (so the editor needs no processor header).
    static juce::AudioProcessor& audioProcessorOf (QuorlSynthAudioProcessor& processor) noexcept;

    //==============================================================================================
    // Parameters.
    juce::AudioProcessorValueTreeState& getParameterState() const noexcept;
    juce::RangedAudioParameter* getParameter (const juce::String& id) const;
    // The parameter's value in its own units, 0 for an unknown ID.
    float getPlainValue (const juce::String& id) const;

    // Ties a knob, choice box or switch to its parameter both ways for as long as the returned
    // binding lives (null for an unknown ID). Every control of the editor is bound here.
    std::unique_ptr<ControlBinding> bindControl (BoundControl& control, const juce::String& parameterId);

    // The parameter a control is bound to, or null.
    juce::RangedAudioParameter* getParameterBoundTo (const juce::Component& control) const;

    //==============================================================================================
    // Programs and banks: the program bank carries out every program and bank workflow.
    ProgramBank& getProgramBank() noexcept;
    // Makes a program of the loaded bank current (1-based, as the strip's selector counts), as
    // choosing it in the host's program list would.
    void selectProgram (int index);

    //==============================================================================================
    // MIDI learn: the next controller that moves is mapped to `parameter`.
    void startMidiLearn (const juce::RangedAudioParameter& parameter);
    void cancelMidiLearn();
    bool isLearning (const juce::RangedAudioParameter& parameter) const;
    // The controller mapped to `parameter` (0–119, or 120 for channel pressure), or -1.
    int getMidiSource (const juce::RangedAudioParameter& parameter) const;
    void forgetMidiMapping (const juce::RangedAudioParameter& parameter);
    bool saveMidiMappingsAsDefault();
    // Tells of learnt, forgotten and restored mappings and of learning started or cancelled.
    juce::ChangeBroadcaster& getMidiMappingChanges();

    //==============================================================================================
    // The randomizer: rolls every parameter not on its exclusion list.
    void randomize();
    // The randomizer's exclusion list: parameters it leaves alone.
    bool isLockedAgainstRandomizer (const juce::String& id) const;
    void setLockedAgainstRandomizer (const juce::String& id, bool locked);
    std::vector<juce::String> getRandomizerLocks() const;

    //==============================================================================================
    // The effect network's routing as its parameters hold it.
    bool isConnected (int from, int to) const;
    float getConnectionSwitch (int from, int to) const; // the raw switch value
    float getConnectionLevel (int from, int to) const;
    float getNodeX (int node) const;
    float getNodeY (int node) const;
    juce::RangedAudioParameter* getConnectionLevelParameter (int from, int to) const;
    juce::RangedAudioParameter* getNodeXParameter (int node) const;
    juce::RangedAudioParameter* getNodeYParameter (int node) const;
    // Hands a whole connection matrix to the processor, which applies it as one change.
    void setConnections (std::vector<std::vector<int>>& matrix);

    //==============================================================================================
    // Undo and redo of the player's edits. An action that writes many parameters holds a
    // PlayerEdits::ScopedStep on getPlayerEdits() so that it undoes as one step.
    PlayerEdits& getPlayerEdits() noexcept;
    bool undo();
    bool redo();
    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac); true when `key` was one of them.
    bool handleUndoKey (const juce::KeyPress& key);

    //==============================================================================================
    // What the displays show, written by the audio thread and read by the views' timers.
    DisplayFeeds& getDisplayFeeds();

    //==============================================================================================
    // The pitch wheel's range in semitones either way (0–24); programs carry it.
    int getPitchBendRange() const;
    void setPitchBendRange (int semitones);
    juce::ChangeBroadcaster& getPitchBendRangeBroadcaster();

    //==============================================================================================
    // The instance's tuning. Each load returns "" or a message naming the file's line; on a
    // message the tuning stays as it was.
    juce::String loadTuningScale (const juce::File& sclFile);
    juce::String loadTuningKeyboardMap (const juce::File& kbmFile);
    void useStandardTuning();
    bool isStandardTuning() const;
    juce::String getTuningDescription() const; // the scale's description line
    juce::ChangeBroadcaster& getTuningChangeBroadcaster();
    // The folder the last tuning file came from (kept in the state tree), or the home folder.
    juce::File getLastTuningFolder();
    void setLastTuningFolder (const juce::File& folder);

    //==============================================================================================
    juce::ChangeBroadcaster& getProgramChangeBroadcaster();
    juce::MidiKeyboardState& getKeyboardState();

    // Runs `access` on the parameter state tree, where the editor keeps its sizes and colours,
    // while no host thread saves or restores the state; returns what `access` returns.
    template <typename Access>
    auto accessStateTree (Access&& access)
    {
        using Result = decltype (access (std::declval<juce::ValueTree&>()));
        if constexpr (std::is_void_v<Result>)
        {
            runOnStateTree ([&access] (juce::ValueTree& state) { access (state); });
        }
        else
        {
            std::optional<Result> result;
            runOnStateTree ([&access, &result] (juce::ValueTree& state) { result.emplace (access (state)); });
            return std::move (*result);
        }
    }

    // This editor's colours. After changing them, storeColours() keeps them with the instance.
    EditorTheme& getTheme() noexcept { return theme; }
    const EditorTheme& getTheme() const noexcept { return theme; }
    void storeColours();

    //==============================================================================================
    // The scale of this editor (its width / 1150) and of its "Effect Network" window (width / 1000).
    // Both start at 1, the design size.
    float getEditorScale() const noexcept { return editorScale; }
    void setEditorScale (float scale) noexcept { editorScale = scale; }
    float getEffectWindowScale() const noexcept { return effectWindowScale; }
    void setEffectWindowScale (float scale) noexcept { effectWindowScale = scale; }

    // How much larger than their design size this editor and its windows are drawn: the player's
    // UI size times the host's scale factor. The windows follow a change at once.
    float getWindowZoom() const noexcept { return windowZoom; }
    void setWindowZoom (float zoom);
    juce::ChangeBroadcaster& getWindowZoomBroadcaster() noexcept { return windowZoomBroadcaster; }

private:
    juce::Colour getShownMainColour() const override;
    juce::Colour getShownTint() const override;

    void runOnStateTree (const std::function<void (juce::ValueTree&)>& access);

    QuorlSynthAudioProcessor& processor;
    std::map<const juce::Component*, juce::RangedAudioParameter*> boundParameters;
    EditorTheme theme;
    float editorScale = 1.0f;
    float effectWindowScale = 1.0f;
    float windowZoom = 1.0f;
    juce::ChangeBroadcaster windowZoomBroadcaster;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContext)
};
