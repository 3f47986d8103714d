#include "editor/controls/SliderGroup.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/PanelBackground.h"
#include "editor/views/ADSRGui.h"
#include "editor/views/WaveFormGUI.h"

#include <utility>

namespace
{
constexpr int envelopeKnobs = 4; // attack, decay, sustain, release lead every envelope table
constexpr int oscWaveKnob = 1;      // the "Osc" table's waveform row
const juce::Rectangle<int> groupTitleBounds { 10, 0, 120, 30 };

juce::Colour titleColourFor (int oscillatorIndex)
{
    switch (oscillatorIndex)
    {
        case 0: return juce::Colours::orange;
        case 1: return juce::Colours::orangered;
        default: return juce::Colours::gold;
    }
}
} // namespace

SliderGroup::SliderGroup (EditorContext& contextToUse, const std::vector<ParametersData>& tableToUse,
                          const juce::String& titleToUse, juce::Component* displayView, int oscillatorIndexToUse)
    : context (contextToUse),
      table (&tableToUse),
      knobCount ((int) tableToUse.size()),
      title (titleToUse),
      view (displayView),
      oscillatorIndex (oscillatorIndexToUse)
{
    createMainGUI (title);
}

SliderGroup::SliderGroup (EditorContext& contextToUse, const std::vector<ParametersData>& tableToUse,
                          const juce::String& titleToUse)
    : SliderGroup (contextToUse, tableToUse, titleToUse, nullptr, -1)
{
}

SliderGroup::~SliderGroup()
{
    titleLabel.removeMouseListener (&titleClickListener);
    linkedGestures.clear();
    bindings.clear();
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
}

void SliderGroup::createMainGUI (const juce::String& titleText)
{
    for (const auto& row : *table)
    {
        auto* slider = sliders.add (std::make_unique<MySlider> (context));
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setName (row.id);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 20);
        slider->setLookAndFeel (&knobLookAndFeel);
        slider->addListener (this);

        auto* nameLabel = nameLabels.add (std::make_unique<juce::Label> (juce::String(), row.name));
        nameLabel->setJustificationType (juce::Justification::centred);
        nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        nameLabel->setFont (juce::Font ("Courier", "Regular", 12.0f));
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

    titleLabel.setText (oscillatorIndex == -1 ? titleText : titleText + " " + juce::String (oscillatorIndex + 1),
                        juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, titleColourFor (oscillatorIndex));
    titleLabel.setBounds (groupTitleBounds);
    addAndMakeVisible (titleLabel);

    for (int i = 0; i < knobCount; ++i)
    {
        bindings.push_back (context.bindControl (*sliders[i], (*table)[(size_t) i].id));
        update_slider (i);
    }

    // Shift-linking measures each move from here on.
    for (int i = 0; i < juce::jmin (knobCount, (int) previousValues.size()); ++i)
        previousValues[(size_t) i] = (float) sliders[i]->getValue();

    if (auto* envelopeView = dynamic_cast<ADSRGui*> (view); envelopeView != nullptr && knobCount >= envelopeKnobs)
        envelopeView->setKnobs (oscillatorIndex, sliders[0], sliders[1], sliders[2], sliders[3]);

    updateDisplayView();

    // Control-click on the title locks or unlocks the whole group; a plain click does nothing.
    titleClickListener.onMouseDown = [this] (const juce::MouseEvent&)
    {
        for (auto* slider : sliders)
            slider->set_for_randomisation();
    };
    titleLabel.addMouseListener (&titleClickListener, false);
}

void SliderGroup::update_slider (int i)
{
    if (juce::isPositiveAndBelow (i, knobCount))
        valueLabels[i]->setText (knobValueText ((*table)[(size_t) i], *sliders[i]), juce::dontSendNotification);
}

void SliderGroup::resetRandomize (const std::vector<juce::String>& ids)
{
    for (auto* slider : sliders)
        slider->resetTheRandomizeSelection (ids);
}

void SliderGroup::sliderValueChanged (juce::Slider* slider)
{
    for (int i = 0; i < knobCount; ++i)
        if (sliders[i] == slider)
            update_slider (i);

    if (view == nullptr)
        return;

    if (oscillatorIndex == 0)
        linkToSecondOscillator (*slider);

    updateDisplayView();
}

const std::vector<ParametersData>* SliderGroup::secondOscillatorTable() const
{
    if (table == &envAmpParData[0])
        return &envAmpParData[1];
    if (table == &envFilterParData[0])
        return &envFilterParData[1];
    if (table == &oscGenParData[0])
        return &oscGenParData[1];
    return nullptr;
}

void SliderGroup::linkToSecondOscillator (const juce::Slider& moved)
{
    const auto* partnerTable = secondOscillatorTable();
    if (partnerTable == nullptr)
        return;

    // Only the user's own drag links: automation or a program change moving this knob while Shift
    // happens to be held must not touch oscillator 2.
    const auto linking = juce::ModifierKeys::currentModifiers.isShiftDown() && moved.isMouseButtonDown();
    const auto rows = juce::jmin (knobCount, (int) previousValues.size(), (int) partnerTable->size());

    for (int a = 0; a < rows; ++a)
    {
        const auto value = (float) sliders[a]->getValue();
        const auto previous = std::exchange (previousValues[(size_t) a], value);
        if (! linking || value == previous)
            continue;

        auto* own = context.getParameter ((*table)[(size_t) a].id);
        auto* partner = context.getParameter ((*partnerTable)[(size_t) a].id);
        if (own == nullptr || partner == nullptr)
            continue;

        // The same share of each range, measured on the parameters themselves: the two rows of a
        // pair need not start at 0 or end at the same value.
        const auto share = own->convertTo0to1 (value) - own->convertTo0to1 (previous);
        linkedGestures[a].setNormalised (*partner, juce::jlimit (0.0f, 1.0f, partner->getValue() + share));
    }
}

void SliderGroup::sliderDragEnded (juce::Slider*)
{
    // The partner's gesture lasts exactly as long as the drag that moves it.
    linkedGestures.clear();
}

void SliderGroup::updateDisplayView()
{
    if (auto* waveView = dynamic_cast<WaveFormGUI*> (view); waveView != nullptr && knobCount > oscWaveKnob)
    {
        waveView->setWaveType (wholePartOf (shownValueOf (*sliders[oscWaveKnob])), oscillatorIndex);
    }
    else if (auto* envelopeView = dynamic_cast<ADSRGui*> (view); envelopeView != nullptr && knobCount >= envelopeKnobs)
    {
        const auto share = [this] (int i)
        {
            const auto maximum = sliders[i]->getMaximum();
            return maximum != 0.0 ? shownValueOf (*sliders[i]) / maximum : 0.0;
        };
        envelopeView->setProportions (oscillatorIndex, share (0), share (1), share (2), share (3));
    }
}

void SliderGroup::resized()
{
    const auto ratio = context.getEditorScale();
    const auto n = knobCount;
    if (n == 0)
        return;

    const auto& image = knobLookAndFeel.getKnobImage();
    const auto imageWidth = image.isValid() ? image.getWidth() : 0;
    const auto d = (int) (ratio * (float) imageWidth);

    const auto step = getWidth() / (n + 1);
    const auto gap = (getWidth() - d * n) / (n + 1);
    const auto shift = gap < 0 ? gap : 0; // knobs that do not fit close up around the middle
    const auto y = (int) (0.45 * getHeight());
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 14.0f * ratio);

    for (int i = 0; i < n; ++i)
    {
        const auto x = (int) ((i - n / 2.0) * shift + (i + 1) * step - d / 2);
        sliders[i]->setBounds (x, y, d, d);
        nameLabels[i]->setBounds (x, y + d, d, 20);
        nameLabels[i]->setFont (nameLabels[i]->getFont().withHeight (fontHeight));
        valueLabels[i]->setBounds (x, y - 10, d, 10);
    }
}

void SliderGroup::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds(), EditorTheme::of (*this));
    paintPanelTitleBar (g, getWidth(), EditorTheme::of (*this));
}
