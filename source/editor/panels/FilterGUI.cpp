#include "editor/panels/FilterGUI.h"

#include "editor/EditorContext.h"
#include "parameters/ValueFormat.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/PanelBackground.h"
#include "editor/views/FilterFreqGui.h"

#include <utility>

namespace
{
using ValueFormats::cutoffDisplayHz; // the value label shows the cutoff share of this
constexpr int filterTitleWidth = 80, filterTitleHeight = 20;
const juce::Rectangle<int> filterTitleBounds { 10, 5, filterTitleWidth, filterTitleHeight }; // level with the knob groups' titles

int filterTypeOf (double knobValue) { return juce::jlimit (0, 2, wholePartOf (knobValue)); }
} // namespace

FilterGUI::FilterGUI (EditorContext& contextToUse, int oscillatorIndex, FilterFreqGui* responseView)
    : context (contextToUse),
      view (responseView),
      index (juce::jlimit (0, 1, oscillatorIndex)),
      table (fiterParData[index])
{
    for (int i = 0; i < knobCount; ++i)
    {
        const auto& row = table[(size_t) i];

        auto& knob = knobs[(size_t) i];
        knob = std::make_unique<MySlider> (context);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 30);
        knob->setLookAndFeel (&knobLookAndFeel);
        knob->addListener (this);
        knob->setName (row.id);

        auto& nameLabel = nameLabels[(size_t) i];
        nameLabel.setText (row.name, juce::dontSendNotification);
        nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        nameLabel.setFont (juce::Font (12.0f));
        nameLabel.setJustificationType (juce::Justification::centred);
        nameLabel.setBorderSize ({});

        auto& valueLabel = valueLabels[(size_t) i];
        valueLabel.setFont (juce::Font (10.0f));
        valueLabel.setColour (juce::Label::textColourId, juce::Colours::azure);
        valueLabel.setJustificationType (juce::Justification::centred);
        valueLabel.setBorderSize ({});

        addAndMakeVisible (*knob);
        addAndMakeVisible (nameLabel);
        addAndMakeVisible (valueLabel);
    }

    titleLabel.setText ("Filter " + juce::String (index + 1), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, index == 0 ? juce::Colours::orange : juce::Colours::orangered);
    titleLabel.setBounds (filterTitleBounds);
    addAndMakeVisible (titleLabel);

    if (view != nullptr)
        view->setKnobs (index, knobs[cutoffKnob].get(), knobs[resonanceKnob].get());

    // The knobs listen before they are attached, so loading the parameters already draws the curve.
    for (int i = 0; i < knobCount; ++i)
        bindings[(size_t) i] = context.bindControl (*knobs[(size_t) i], table[(size_t) i].id);

    previousCutoff = (float) knobs[cutoffKnob]->getValue();
    previousResonance = (float) knobs[resonanceKnob]->getValue();
    updateCurve();
    for (int i = 0; i < knobCount; ++i)
        updateValueLabel (i);

    // Control-click on the title locks or unlocks the three knobs; a plain click does nothing.
    titleClickListener.onMouseDown = [this] (const juce::MouseEvent&)
    {
        for (auto& knob : knobs)
            knob->set_for_randomisation();
    };
    titleLabel.addMouseListener (&titleClickListener, false);
}

FilterGUI::~FilterGUI()
{
    titleLabel.removeMouseListener (&titleClickListener);
    if (view != nullptr)
        view->setKnobs (index, nullptr, nullptr);
    linkedGesture.release();
    for (auto& binding : bindings)
        binding.reset();
    for (auto& knob : knobs)
        knob->setLookAndFeel (nullptr);
}

void FilterGUI::resetRandomize (const std::vector<juce::String>& ids)
{
    for (auto& knob : knobs)
        knob->resetTheRandomizeSelection (ids);
}

void FilterGUI::updateCurve()
{
    if (view == nullptr)
        return;

    const auto& cutoff = *knobs[cutoffKnob];
    const auto& resonance = *knobs[resonanceKnob];
    view->getCurve (index).setResponse (
        FilterFreqDrawGui::displayCutoff (shownValueOf (cutoff), cutoff.getMaximum()),
        FilterFreqDrawGui::dampingOf (shownValueOf (resonance), resonance.getMinimum(), resonance.getMaximum()),
        filterTypeOf (shownValueOf (*knobs[typeKnob])));
    view->repaint();
}

void FilterGUI::updateValueLabel (int i)
{
    const auto value = shownValueOf (*knobs[(size_t) i]);
    juce::String text;
    switch (i)
    {
        case cutoffKnob: text = juce::String (wholePartOf (value * cutoffDisplayHz)) + "Hz"; break;
        case resonanceKnob: text = juce::String (value, 2); break;
        default: text = filterType[filterTypeOf (value)]; break;
    }
    valueLabels[(size_t) i].setText (text, juce::dontSendNotification);
}

void FilterGUI::sliderValueChanged (juce::Slider* slider)
{
    updateCurve();

    for (int i = 0; i < knobCount; ++i)
        if (knobs[(size_t) i].get() == slider)
            updateValueLabel (i);

    if (slider == knobs[cutoffKnob].get())
        linkToSecondFilter (*slider, cutoffKnob, std::exchange (previousCutoff, (float) slider->getValue()));
    else if (slider == knobs[resonanceKnob].get())
        linkToSecondFilter (*slider, resonanceKnob, std::exchange (previousResonance, (float) slider->getValue()));
}

void FilterGUI::linkToSecondFilter (const juce::Slider& moved, int row, float previous)
{
    // Only the user's own Shift-drag of oscillator 1's knob links; automation never does.
    if (index != 0 || ! juce::ModifierKeys::currentModifiers.isShiftDown() || ! moved.isMouseButtonDown())
        return;

    const auto& partnerRow = fiterParData[1][(size_t) row];
    auto* partner = context.getParameter (partnerRow.id);
    if (partner == nullptr || partnerRow.maxValue == 0.0)
        return;

    const auto share = (float) ((moved.getValue() - previous) / partnerRow.maxValue);
    linkedGesture.setNormalised (*partner, juce::jlimit (0.0f, 1.0f, partner->getValue() + share));
}

void FilterGUI::sliderDragEnded (juce::Slider*)
{
    linkedGesture.release();
}

void FilterGUI::resized()
{
    const auto& image = knobLookAndFeel.getKnobImage();
    const auto k = image.isValid() ? image.getWidth() : 0;
    const auto d = (int) (context.getEditorScale() * (float) k);
    const auto y = (int) (0.45 * getHeight());
    const auto q = getWidth() / 4;
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 14.0f * context.getEditorScale());

    const int knobX[knobCount] { q - d / 2 - 5, 2 * q - d / 2, 3 * q - d / 2 + 5 };
    for (int i = 0; i < knobCount; ++i)
    {
        const auto x = knobX[i];
        knobs[(size_t) i]->setBounds (x, y, d, d);
        nameLabels[(size_t) i].setBounds (x - (int) (d * 0.5), y + d, 2 * d, 30);
        nameLabels[(size_t) i].setFont (nameLabels[(size_t) i].getFont().withHeight (fontHeight));
        if (i == cutoffKnob)
            valueLabels[(size_t) i].setBounds (x - d / 2, y - 10, 2 * d, 10);
        else
            valueLabels[(size_t) i].setBounds (x, y - 10, d, 10);
    }
}

void FilterGUI::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds(), EditorTheme::of (*this));
    paintPanelTitleBar (g, getWidth(), EditorTheme::of (*this));
}
