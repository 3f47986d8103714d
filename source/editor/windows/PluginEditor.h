#pragma once

#include "editor/EditorContext.h"
#include "editor/controls/SliderGroup.h"
#include "editor/panels/ControlPanel.h"
#include "editor/panels/ControlPanel2.h"
#include "editor/panels/FilterGUI.h"
#include "editor/panels/LFOTabbedComponent.h"
#include "editor/panels/PitchBendBox.h"
#include "editor/panels/TuningBar.h"
#include "editor/panels/UiSizeBox.h"
#include "editor/views/ADSRGui.h"
#include "editor/views/FilterFreqGui.h"
#include "editor/views/SimpleVueMeter.h"
#include "editor/views/SpectrumView.h"
#include "editor/views/Visualiser.h"
#include "editor/views/WaveFormGUI.h"
#include "editor/windows/EditorSizeConstrainer.h"
#include "editor/windows/VoicesWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <memory>

class QuorlSynthAudioProcessor;

// The synthesizer page: two oscillator rows of section panels with a row of display views between
// them, a bottom strip (algorithms, spectrum, oscilloscope, meter, presets), the on-screen keyboard
// and a top bar with the title, the tuning, undo and redo, the colour choice, the tint strip and
// the "Donate" link. Its size and colours live in the processor's state tree so that they travel
// with the host project.
class QuorlSynthAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::Button::Listener,
                                       public juce::Timer,
                                       public juce::ChangeListener,
                                       public EditorTheme::Source
{
public:
    // The tint strip: clicking or dragging across it sets the grey level of the display tint.
    class ColourPanel : public juce::Component
    {
    public:
        ColourPanel (EditorContext& contextToUse, QuorlSynthAudioProcessorEditor* editorToUse);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;

    private:
        void setTintFrom (const juce::MouseEvent& e);

        EditorContext& context;
        QuorlSynthAudioProcessorEditor* editor = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPanel)
    };

    static constexpr const char* donateAddress = "https://quorlsynth.example.org/donate";

    explicit QuorlSynthAudioProcessorEditor (QuorlSynthAudioProcessor& processorToUse);
    ~QuorlSynthAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resizeLine (int row, juce::Rectangle<int>& area);

    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}

    // The host's scale factor (a VST3 host's content scale, an LV2 host's scale option); the
    // player's UI size is applied on top of it.
    void setScaleFactor (float newScale) override;
    // The player's UI size in percent (one of UiSize::choices): applied at once, kept with the
    // instance and as the size new instances open at.
    void chooseUiSize (int percent);
    int getUiSize() const noexcept { return uiSize; }

    int getKnobWidth() const noexcept { return knobWidth; }
    EditorContext& getContext() noexcept { return context; }
    const EditorTheme& getEditorTheme() const noexcept override { return context.getTheme(); }

private:
    struct OscillatorRow
    {
        std::unique_ptr<SliderGroup> ampEnvelope;
        std::unique_ptr<SliderGroup> filterEnvelope;
        std::unique_ptr<FilterGUI> filter;
        std::unique_ptr<SliderGroup> oscillator;
        std::unique_ptr<LFOTabbedComponent> lfoSet;
    };

    void createOscillatorRow (int row);
    void addPanel (juce::Component& panel, const juce::String& id);
    // Shift-"Randomize": clears the marks of every knob the editor shows.
    void resetRandomizeMarks (const std::vector<juce::String>& ids);
    void showColourSelector();
    void coloursChanged();
    void repaintEverywhere();
    void updateUndoButtons();
    void applyZoom();
    void showVoicesWindow();

    // First of the members, last to go: everything below binds through it.
    EditorContext context;
    ADSRGui ampEnvelopeView { context };
    ADSRGui filterEnvelopeView { context };
    std::unique_ptr<FilterFreqGui> filterResponseView;
    WaveFormGUI oscillatorWaveView { 0 };
    WaveFormGUI lfoWaveView { 1 };
    int knobSpacing = 0;
    int knobWidth = 45;
    std::array<OscillatorRow, 2> rows;
    std::unique_ptr<VisualiserRect> oscilloscope;
    std::unique_ptr<SliderGroup> algorithms;
    std::unique_ptr<ControlPanel2> effectMixStrip;
    juce::MidiKeyboardComponent keyboard { context.getKeyboardState(), juce::KeyboardComponentBase::horizontalKeyboard };
    std::unique_ptr<SimpleVueMeter> levelMeter;
    std::unique_ptr<SpectrumView> spectrumView;
    juce::Label titleLabel;
    ColourPanel colourPanel { context, this };
    juce::TextButton selectColourButton { "Select Colour" };
    PitchBendBox pitchBendBox { context };
    UiSizeBox uiSizeBox;
    EditorSizeConstrainer sizeConstrainer { *this };
    float hostScale = 1.0f;
    int uiSize = 100;
    TuningBar tuningBar { context };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    juce::HyperlinkButton donateLink { "Donate", juce::URL (donateAddress) };
    int blinkCount = 0;
    std::unique_ptr<ControlPanel> presetControlPanel;
    // Opens the "Voices" page; it sits at the right end of the title's room, the title fitting
    // itself into what is left.
    juce::TextButton voicesButton { "Voices" };
    std::unique_ptr<VoicesWindow> voicesWindow;

    // The colour selector lives in a call-out box that may outlast the editor.
    juce::Component::SafePointer<juce::ColourSelector> colourSelector;
    juce::Component::SafePointer<juce::CallOutBox> colourCallOut;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlSynthAudioProcessorEditor)
};
