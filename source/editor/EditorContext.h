#pragma once

#include "editor/controls/ControlBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class QuorlSynthAudioProcessor;

// What the editor's widgets may ask of the plug-in, and the one place where controls are bound to
// parameters. Each editor owns one; its panels, views and the "Effect Network" window take it
// instead of the processor. It also carries the editor's own scale, so two editors of different
// sizes in one process lay out and paint each at its own size.
class EditorContext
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
    std::unique_ptr<ControlBinding> bindControl (juce::Slider& knob, const juce::String& parameterId);
    std::unique_ptr<ControlBinding> bindControl (juce::ComboBox& box, const juce::String& parameterId);
    std::unique_ptr<ControlBinding> bindControl (juce::Button& button, const juce::String& parameterId);

    // The parameter a control is bound to, or null.
    juce::RangedAudioParameter* getParameterBoundTo (const juce::Component& control) const;

    //==============================================================================================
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
    // What the displays show, written by the audio thread (message thread readers, one each).
    const juce::AudioBuffer<float>& getScopeSnapshot();
    float lowerClipPeak (float step);
    float getRmsLevel (int channel) const;
    // The newest spectrum block, or null while none is waiting; hand it back when done.
    float* getReadySpectrumBlock();
    void releaseSpectrumBlock();

    //==============================================================================================
    juce::ChangeBroadcaster& getProgramChangeBroadcaster();
    juce::MidiKeyboardState& getKeyboardState();

    // The parameter state tree, where the editor keeps its sizes and colours.
    juce::ValueTree& getStateTree();
    void storeColours();

    //==============================================================================================
    // The scale of this editor (its width / 1150) and of its "Effect Network" window (width / 1000).
    // Both start at 1, the design size.
    float getEditorScale() const noexcept { return editorScale; }
    void setEditorScale (float scale) noexcept { editorScale = scale; }
    float getEffectWindowScale() const noexcept { return effectWindowScale; }
    void setEffectWindowScale (float scale) noexcept { effectWindowScale = scale; }

    // The preset strip and the bank browser still work on the processor itself.
    QuorlSynthAudioProcessor& getProcessor() noexcept { return processor; }

private:
    template <typename Control>
    std::unique_ptr<ControlBinding> bind (Control& control, const juce::String& parameterId);

    QuorlSynthAudioProcessor& processor;
    std::map<const juce::Component*, juce::RangedAudioParameter*> boundParameters;
    float editorScale = 1.0f;
    float effectWindowScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContext)
};
