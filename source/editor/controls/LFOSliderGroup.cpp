#include "editor/controls/LFOSliderGroup.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/PanelBackground.h"
#include "editor/views/WaveFormGUI.h"

namespace
{
constexpr int slotOfKnob[LFOSliderGroup::knobCount] { 0, 0, 1, 2 }; // the two rates share a slot
constexpr int maximumGap = 5;
} // namespace

LFOSliderGroup::LFOSliderGroup (EditorContext& contextToUse, int oscillatorIndexToUse, int lfoIndex,
                                WaveFormGUI* waveView)
    : context (contextToUse),
      table (&LFOParData[juce::jlimit (0, 1, oscillatorIndexToUse)][juce::jlimit (0, 3, lfoIndex)]),
      view (waveView),
      oscillatorIndex (juce::jlimit (0, 1, oscillatorIndexToUse))
{
    for (int i = 0; i < knobCount; ++i)
    {
        const auto& row = (*table)[(size_t) i];

        auto* slider = sliders.add (std::make_unique<MySlider> (context));
        slider->setName (row.id);
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 20);
        slider->setLookAndFeel (&knobLookAndFeel);
        slider->addListener (this);

        auto* nameLabel = nameLabels.add (std::make_unique<juce::Label> (juce::String(), row.name));
        nameLabel->setJustificationType (juce::Justification::centred);
        nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        nameLabel->setBorderSize ({});

        auto* valueLabel = valueLabels.add (std::make_unique<juce::Label>());
        valueLabel->setFont (juce::Font (10.0f));
        valueLabel->setColour (juce::Label::textColourId, juce::Colours::azure);
        valueLabel->setJustificationType (juce::Justification::centred);
        valueLabel->setBorderSize ({});

        addAndMakeVisible (slider);
        addAndMakeVisible (nameLabel);
        addAndMakeVisible (valueLabel);
    }

    for (int i = 0; i < knobCount; ++i)
        bindings.push_back (context.bindControl (*sliders[i], (*table)[(size_t) i].id));

    // The rate's name serves both rates.
    nameLabels[rateSyncKnob]->setVisible (false);

    setSync (context.getPlainValue ((*table)[(size_t) syncRow].id) != 0.0f);

    showWaveType();
    for (int i = 0; i < knobCount; ++i)
        update_slider (i);
}

LFOSliderGroup::~LFOSliderGroup()
{
    bindings.clear();
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
}

void LFOSliderGroup::setSync (bool shouldSync)
{
    sync = shouldSync;
    sliders[rateKnob]->setVisible (! sync);
    valueLabels[rateKnob]->setVisible (! sync);
    sliders[rateSyncKnob]->setVisible (sync);
    valueLabels[rateSyncKnob]->setVisible (sync);
}

void LFOSliderGroup::update_slider (int i)
{
    if (juce::isPositiveAndBelow (i, knobCount))
        valueLabels[i]->setText (knobValueText ((*table)[(size_t) i], *sliders[i]), juce::dontSendNotification);
}

void LFOSliderGroup::showWaveType()
{
    if (view != nullptr)
        view->setWaveType (wholePartOf (shownValueOf (*sliders[waveKnob])), oscillatorIndex);
}

void LFOSliderGroup::sliderValueChanged (juce::Slider* slider)
{
    showWaveType();
    for (int i = 0; i < knobCount; ++i)
        if (sliders[i] == slider)
            update_slider (i);
}

void LFOSliderGroup::resized()
{
    const auto& image = knobLookAndFeel.getKnobImage();
    const auto a = image.isValid() ? image.getWidth() : 0;
    const auto n = knobCount;
    const auto step = getWidth() / n;
    const auto middle = (n - 1) / 2.0;
    const auto gap = juce::jmin ((getWidth() - a * (n - 1)) / n, maximumGap);
    const auto y = (int) (0.4 * getHeight());
    const auto ratio = context.getEditorScale();
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 10.0f * ratio);

    // The captions shrink with the editor and never reach past the next knob's slot or the
    // panel's lower edge: the knobs keep their picture's size, so in the smallest editor a caption
    // at the full size would run into its neighbours and be cut off below.
    const auto captionWidth = juce::jmin ((int) (ratio * (float) (a + 20)), step + gap - 2);
    const auto captionHeight = (int) (ratio * 14.0f);
    const auto captionTop = juce::jmin (y + a, getHeight() - captionHeight);
    const auto captionFont = juce::jlimit (0.1f, 10000.0f, 15.0f * ratio);

    for (int i = 0; i < n; ++i)
    {
        const auto slot = slotOfKnob[i];
        const auto x = (int) ((slot + 1) * step - a / 2 + (slot - middle) * gap);
        const auto centreX = x + a / 2;
        sliders[i]->setBounds (x, y, a, a);
        nameLabels[i]->setBounds (centreX - captionWidth / 2, captionTop, captionWidth, captionHeight);
        nameLabels[i]->setFont (nameLabels[i]->getFont().withHeight (captionFont));

        valueLabels[i]->setBounds (centreX - 20, y - 12, 40, 12);
        valueLabels[i]->setFont (valueLabels[i]->getFont().withHeight (fontHeight));
    }
}

void LFOSliderGroup::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds(), EditorTheme::of (*this));
}
