/*
 * Joins an LFO's knob group with a sync switch and reports its wave to a shared view. The switch
 * is bound to its parameter, and each click on it reaches buttonClicked, which sets the group's
 * mode and refreshes both rate knobs. When the page becomes visible it sends its own wave type, so
 * the view follows the tab in front.
 */
#include "editor/panels/LFOGui.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "editor/views/WaveFormGUI.h"
#include "parameters/ParametersData.h"

namespace
{
constexpr int lfoTitleWidth = 80, lfoTitleHeight = 20;
constexpr float syncWidth = 60.0f, syncHeight = 20.0f;
} // namespace

LFOGui::LFOGui (EditorContext& contextToUse, int oscillatorIndex, int lfoIndex, WaveFormGUI* waveView)
    : context (contextToUse),
      view (waveView),
      oscillator (juce::jlimit (0, 1, oscillatorIndex)),
      lfo (juce::jlimit (0, 3, lfoIndex))
{
    // Built before the switch gets its listener and binding and before the page can be shown,
    // because buttonClicked and showWaveType use the group without a null check.
    knobGroup = std::make_unique<LFOSliderGroup> (context, oscillator, lfo, view);
    addAndMakeVisible (*knobGroup);

    syncButton.setColour (juce::ToggleButton::tickColourId, juce::Colours::yellow.darker (0.4f));
    syncButton.setButtonText ("Sync");
    syncButton.addListener (this);
    addAndMakeVisible (syncButton);
    syncBinding = context.bindControl (syncButton, LFOParData[oscillator][lfo][(size_t) LFOSliderGroup::syncRow].id);

    titleLabel.setColour (juce::Label::textColourId, oscillator == 0 ? juce::Colours::orange : juce::Colours::orangered);
    titleLabel.setSize (lfoTitleWidth, lfoTitleHeight);
    addAndMakeVisible (titleLabel);

    // Control-click on the (empty) title area locks or unlocks the LFO's four knobs.
    titleClickListener.onMouseDown = [this] (const juce::MouseEvent&) { knobGroup->toggleLocksIfControlHeld(); };
    titleLabel.addMouseListener (&titleClickListener, false);
}

LFOGui::~LFOGui()
{
    titleLabel.removeMouseListener (&titleClickListener);
    // The listener goes before the binding, so letting go of the parameter cannot call back into
    // the page.
    syncButton.removeListener (this);
    syncBinding.reset();
}

void LFOGui::showWaveType()
{
    if (view != nullptr)
        view->setWaveType (wholePartOf (shownValueOf (knobGroup->getKnob (LFOSliderGroup::waveKnob))), oscillator);
}

void LFOGui::resetRandomize (const std::vector<juce::String>& ids)
{
    knobGroup->resetRandomize (ids);
}

void LFOGui::resized()
{
    const auto r = context.getEditorScale();
    knobGroup->setBounds (getLocalBounds());
    syncButton.setBounds (0, 0, (int) (syncWidth * r), (int) (syncHeight * r));
    // The title starts where the switch ends, so a click on one does not land on the other: at a
    // scale of 1.5 the switch is 90 wide and the title begins at 90.
    titleLabel.setBounds (syncButton.getWidth(), 0, (int) ((float) getWidth() * r * 0.5f), (int) (syncHeight * r));
}

void LFOGui::visibilityChanged()
{
    // The tabs hide every page but the front one; the front one decides what the view shows.
    if (isVisible())
        showWaveType();
}

void LFOGui::buttonClicked (juce::Button* button)
{
    if (button != &syncButton)
        return;

    // The mode is set first, then both rate knobs are refreshed, the one going out of use as well.
    knobGroup->setSync (syncButton.getToggleState());
    knobGroup->update_slider (LFOSliderGroup::rateKnob);
    knobGroup->update_slider (LFOSliderGroup::rateSyncKnob);
}
