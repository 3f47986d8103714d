/*
 * Passes the editor's requests on to the processor and keeps what belongs to one editor: its
 * control bindings, colours and zoom. bindControl() enters a control in `boundParameters`, and a
 * callback handed to the binding takes it out again, so bindings have to go before this object.
 * Changes to the connections and the pitch bend range are each wrapped in a PlayerEdits step. The
 * state tree is reached through accessStateTree(), which has the processor run a function on it.
 */
#include "editor/EditorContext.h"

#include "core/PluginProcessor.h"
#include "core/EditorSettings.h"
#include "parameters/RoutingParameters.h"
#include "tuning/TuningFileText.h"

#include <algorithm>

namespace
{
// Guards the array lookups of the routing getters: 0 to numEffectNodes - 1 pass, and for any other
// node they return 0 without touching the arrays.
bool isEffectNode (int node) { return juce::isPositiveAndBelow (node, numEffectNodes); }
} // namespace

EditorContext::EditorContext (QuorlSynthAudioProcessor& processorToUse) : processor (processorToUse)
{
    // Paired with editorClosed() in the destructor, so each context reports itself once in each
    // direction.
    processor.getPlayerEdits().editorOpened();
    processor.lendShownColours (this);
}

EditorContext::~EditorContext()
{
    // Returned while `theme` still exists, because getShownMainColour() and getShownTint() read
    // from it. Members are destroyed only after this body has run.
    processor.returnShownColours (this);
    processor.getPlayerEdits().editorClosed();
    jassert (boundParameters.empty()); // every binding must go before the context
}

// The conversion to the base class needs the full class definition, which callers that see only
// the forward declaration do not have.
juce::AudioProcessor& EditorContext::audioProcessorOf (QuorlSynthAudioProcessor& p) noexcept { return p; }

//==================================================================================================
juce::AudioProcessorValueTreeState& EditorContext::getParameterState() const noexcept { return processor.getValueTreeState(); }

juce::RangedAudioParameter* EditorContext::getParameter (const juce::String& id) const
{
    return processor.getValueTreeState().getParameter (id);
}

float EditorContext::getPlainValue (const juce::String& id) const
{
    const auto* value = processor.getValueTreeState().getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

std::unique_ptr<ControlBinding> EditorContext::bindControl (BoundControl& control, const juce::String& parameterId)
{
    auto* parameter = getParameter (parameterId);
    jassert (parameter != nullptr);
    if (parameter == nullptr)
        return nullptr;

    // The key is the component's address, so there is one entry per control, and binding a control
    // a second time replaces it. The entry is made first, so getParameterBoundTo() already answers
    // while the binding is being constructed. The callback below captures `this`, which is why no
    // binding may outlive the context.
    boundParameters[&control.getControlComponent()] = parameter;
    return std::make_unique<ControlBinding> (*this, processor.getValueTreeState(), *parameter, control,
                                             [this] (const ControlBinding& binding) { boundParameters.erase (&binding.getControl()); });
}

juce::RangedAudioParameter* EditorContext::getParameterBoundTo (const juce::Component& control) const
{
    const auto found = boundParameters.find (&control);
    return found != boundParameters.end() ? found->second : nullptr;
}

//==================================================================================================
bool EditorContext::isLockedAgainstRandomizer (const juce::String& id) const
{
    const auto& locked = processor.getRandomizeFilter();
    return std::find (locked.begin(), locked.end(), id) != locked.end();
}

ProgramBank& EditorContext::getProgramBank() noexcept { return processor.getProgramBank(); }
void EditorContext::selectProgram (int index) { processor.setCurrentProgram (index); }
void EditorContext::randomize() { processor.randomizeParam(); }

void EditorContext::startMidiLearn (const juce::RangedAudioParameter& parameter)
{
    // The controller map knows parameters by their index in the processor, not by their ID. The
    // methods here that take a parameter convert it the same way, so learning, lookup and
    // forgetting all refer to the same entry.
    processor.getControllerMap().startLearning (parameter.getParameterIndex());
}

void EditorContext::cancelMidiLearn() { processor.getControllerMap().cancelLearning(); }

bool EditorContext::isLearning (const juce::RangedAudioParameter& parameter) const
{
    return processor.getControllerMap().getLearningParameter() == parameter.getParameterIndex();
}

int EditorContext::getMidiSource (const juce::RangedAudioParameter& parameter) const
{
    return processor.getControllerMap().getSource (parameter.getParameterIndex());
}

void EditorContext::forgetMidiMapping (const juce::RangedAudioParameter& parameter)
{
    processor.getControllerMap().forget (parameter.getParameterIndex());
}

bool EditorContext::saveMidiMappingsAsDefault() { return processor.getControllerMap().saveAsDefaults(); }
juce::ChangeBroadcaster& EditorContext::getMidiMappingChanges() { return processor.getControllerMap().changes; }

void EditorContext::setLockedAgainstRandomizer (const juce::String& id, bool locked) { processor.addRandomizeFilter (id, locked); }

// Returned by value, so the caller's list does not follow later changes to the locks.
std::vector<juce::String> EditorContext::getRandomizerLocks() const { return processor.getRandomizeFilter(); }

//==================================================================================================
bool EditorContext::isConnected (int from, int to) const { return getConnectionSwitch (from, to) == 1.0f; }

// isConnected() compares this with exactly 1, so a switch at 0.5 counts as not connected, and so
// does a pair with a node out of range, which gives 0 here.
float EditorContext::getConnectionSwitch (int from, int to) const
{
    return isEffectNode (from) && isEffectNode (to) ? processor.getRoutingValues().switches[from][to]->load() : 0.0f;
}

float EditorContext::getConnectionLevel (int from, int to) const
{
    return isEffectNode (from) && isEffectNode (to) ? processor.getRoutingValues().levels[from][to]->load() : 0.0f;
}

float EditorContext::getNodeX (int node) const { return isEffectNode (node) ? processor.getRoutingValues().nodeX[node]->load() : 0.0f; }
float EditorContext::getNodeY (int node) const { return isEffectNode (node) ? processor.getRoutingValues().nodeY[node]->load() : 0.0f; }

juce::RangedAudioParameter* EditorContext::getConnectionLevelParameter (int from, int to) const
{
    return RoutingParameters::levelParameter (processor.getValueTreeState(), from, to);
}

juce::RangedAudioParameter* EditorContext::getNodeXParameter (int node) const
{
    return RoutingParameters::nodeXParameter (processor.getValueTreeState(), node);
}

juce::RangedAudioParameter* EditorContext::getNodeYParameter (int node) const
{
    return RoutingParameters::nodeYParameter (processor.getValueTreeState(), node);
}

void EditorContext::setConnections (std::vector<std::vector<int>>& matrix)
{
    // A connection made or deleted may move two switches (the reverse edge goes): one step.
    const PlayerEdits::ScopedStep step (processor.getPlayerEdits());
    processor.seyEffectmatrixProcessor (matrix);
}

//==================================================================================================
PlayerEdits& EditorContext::getPlayerEdits() noexcept { return processor.getPlayerEdits(); }
bool EditorContext::undo() { return processor.getPlayerEdits().undo(); }
bool EditorContext::redo() { return processor.getPlayerEdits().redo(); }

bool EditorContext::handleUndoKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // On Windows AltGr arrives as Ctrl+Alt, so without the Alt test a character typed with AltGr
    // and Z could trigger an undo.
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;

    // Folds the key code to upper case, so `z` and `Z` both match below.
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    // The results of undo() and redo() are dropped: the key counts as handled even when there was
    // nothing to undo. Ctrl+Shift+Y falls through to false and is left to others.
    if (code == 'Z')
        mods.isShiftDown() ? redo() : undo();
    else if (code == 'Y' && ! mods.isShiftDown())
        redo();
    else
        return false;
    return true;
}

//==================================================================================================
DisplayFeeds& EditorContext::getDisplayFeeds() { return processor.getDisplayFeeds(); }

//==================================================================================================
juce::ChangeBroadcaster& EditorContext::getProgramChangeBroadcaster() { return processor.getProgramChangeBroadcaster(); }
juce::MidiKeyboardState& EditorContext::getKeyboardState() { return processor.getKeyboardState(); }
// Lets the accessStateTree() template work in the header without the processor's class definition.
// `access` has to finish before this returns, because the template's lambdas hold references to
// its locals and it reads the result straight afterwards.
void EditorContext::runOnStateTree (const std::function<void (juce::ValueTree&)>& access)
{
    processor.accessStateTree (access);
}
// Hands over the same two colours that getShownMainColour() and getShownTint() report from the
// live theme.
void EditorContext::storeColours() { processor.setAllEColorValue (theme.mycolour, theme.myFromDrawBackgroundColour); }
juce::Colour EditorContext::getShownMainColour() const { return theme.mycolour; }
juce::Colour EditorContext::getShownTint() const { return theme.myFromDrawBackgroundColour; }

//==================================================================================================
namespace
{
// The file's text for `load`, or a message when there is none to read.
juce::String loadTuningFile (const juce::File& file, const std::function<juce::String (const juce::String&)>& load)
{
    const auto text = TuningFileText::readFile (file);
    // A file that cannot be read and one with nothing in it both arrive as empty text. `load` is
    // then not called, so the tuning is left alone.
    if (text.isEmpty())
        return file.getFileName() + ": the file is missing, unreadable or empty";
    return load (text);
}
} // namespace

juce::String EditorContext::loadTuningScale (const juce::File& file)
{
    return loadTuningFile (file, [this] (const juce::String& text) { return processor.getTuning().loadScale (text); });
}

juce::String EditorContext::loadTuningKeyboardMap (const juce::File& file)
{
    return loadTuningFile (file, [this] (const juce::String& text) { return processor.getTuning().loadKeyboardMap (text); });
}

int EditorContext::getPitchBendRange() const { return processor.getPitchBendRange(); }
void EditorContext::setPitchBendRange (int semitones)
{
    // Has to be a named local: a temporary would end the step before the next line changes the
    // range.
    const PlayerEdits::ScopedStep step (processor.getPlayerEdits());
    processor.setPitchBendRange (semitones);
}
juce::ChangeBroadcaster& EditorContext::getPitchBendRangeBroadcaster() { return processor.getPitchBendRangeBroadcaster(); }

void EditorContext::useStandardTuning() { processor.getTuning().resetToStandard(); }
bool EditorContext::isStandardTuning() const { return processor.getTuning().current().isStandard(); }
juce::String EditorContext::getTuningDescription() const { return processor.getTuning().current().getDescription(); }
juce::ChangeBroadcaster& EditorContext::getTuningChangeBroadcaster() { return processor.getTuning().getChangeBroadcaster(); }

juce::File EditorContext::getLastTuningFolder()
{
    // The path is copied out first, so the disk is queried after the state access has ended.
    const auto path = accessStateTree ([] (juce::ValueTree& state) { return EditorSettings::readTuningFolder (state); });
    // juce::File expects an absolute path, so the text is tested before a File is made from it. A
    // folder that has since been deleted or renamed leads to the home folder.
    if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void EditorContext::setLastTuningFolder (const juce::File& folder)
{
    // Stored as a full path, because getLastTuningFolder() ignores one that is not absolute.
    accessStateTree ([&folder] (juce::ValueTree& state) { EditorSettings::writeTuningFolder (state, folder.getFullPathName()); });
}

//==================================================================================================
void EditorContext::setWindowZoom (float zoom)
{
    // Setting the same zoom again sends nothing, so a listener that sets the value it was just
    // told of does not start another round.
    if (zoom == windowZoom)
        return;
    windowZoom = zoom;
    // The new zoom is stored before this call, so listeners that ask for it get the new value.
    // They have all run by the time it returns, and JUCE requires the call to be made on the
    // message thread.
    windowZoomBroadcaster.sendSynchronousChangeMessage();
}
