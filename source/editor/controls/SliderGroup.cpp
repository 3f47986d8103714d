/*
 * Builds a panel of knobs from a parameter table and keeps an optional display view in step with
 * them. Construction binds the knobs, links the groups of oscillator 1 to the tables of oscillator
 * 2 and pushes the starting values to the view. After that each knob change refreshes its text
 * and, when there is a view, goes through the oscillator link and on to the display. The view's
 * dynamic type decides whether it gets a wave type or four envelope proportions.
 */
#include "editor/controls/SliderGroup.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/PanelBackground.h"
#include "editor/views/ADSRGui.h"
#include "editor/views/WaveFormGUI.h"

namespace
{
constexpr int envelopeKnobs = 4; // attack, decay, sustain, release lead every envelope table
constexpr int oscWaveKnob = 1; // the "Osc" table's waveform row
const juce::Rectangle<int> groupTitleBounds { 10, 0, 120, 30 };
constexpr int nameLabelHeight = 20, valueLabelHeight = 10;

KnobRow::Style groupKnobStyle() { return { 20, juce::Font ("Courier", "Regular", 12.0f) }; }

juce::Colour titleColourFor (int oscillatorIndex)
{
    switch (oscillatorIndex)
    {
        case 0:
            return juce::Colours::orange;
        case 1:
            return juce::Colours::orangered;
        default:
            return juce::Colours::gold;
    }
}
} // namespace

// The group keeps a pointer to the table, so the table must outlive it. knobs is handed
// knobLookAndFeel, which has to stay declared before it to be constructed by then.
SliderGroup::SliderGroup (EditorContext& contextToUse, const std::vector<ParametersData>& tableToUse,
                          const juce::String& titleToUse, juce::Component* displayView, int oscillatorIndexToUse)
    : context (contextToUse),
      table (&tableToUse),
      knobCount ((int) tableToUse.size()),
      title (titleToUse),
      view (displayView),
      oscillatorIndex (oscillatorIndexToUse),
      knobs (contextToUse, *this, knobLookAndFeel, *this, tableToUse, (int) tableToUse.size(), groupKnobStyle())
{
    createMainGUI (title);
}

// Index -1 stands for no oscillator: the title gets no number and the default colour.
SliderGroup::SliderGroup (EditorContext& contextToUse, const std::vector<ParametersData>& tableToUse,
                          const juce::String& titleToUse)
    : SliderGroup (contextToUse, tableToUse, titleToUse, nullptr, -1)
{
}

SliderGroup::~SliderGroup()
{
    // The label holds a bare pointer to the listener, so the two are parted before either is
    // destroyed.
    titleLabel.removeMouseListener (&titleClickListener);
}

void SliderGroup::createMainGUI (const juce::String& titleText)
{
    // The index counts from zero, so "Osc" with index 0 reads "Osc 1".
    titleLabel.setText (oscillatorIndex == -1 ? titleText : titleText + " " + juce::String (oscillatorIndex + 1),
                        juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, titleColourFor (oscillatorIndex));
    titleLabel.setBounds (groupTitleBounds);
    addAndMakeVisible (titleLabel);

    knobs.bind();
    for (int i = 0; i < knobCount; ++i)
        update_slider (i);

    if (const auto* partnerTable = secondOscillatorTable(); partnerTable != nullptr && oscillatorIndex == 0)
        knobs.linkTo (*partnerTable, knobCount);

    if (auto* envelopeView = dynamic_cast<ADSRGui*> (view); envelopeView != nullptr && knobCount >= envelopeKnobs)
        envelopeView->setKnobs (oscillatorIndex, &knobs.knob (0), &knobs.knob (1), &knobs.knob (2), &knobs.knob (3));

    // Gives the view its first values, before any knob has moved.
    updateDisplayView();

    // Control-click on the title locks or unlocks the whole group; a plain click does nothing.
    titleClickListener.onMouseDown = [this] (const juce::MouseEvent&) { knobs.toggleLocksIfControlHeld(); };
    titleLabel.addMouseListener (&titleClickListener, false);
}

void SliderGroup::update_slider (int i)
{
    knobs.showValue (i);
}

void SliderGroup::resetRandomize (const std::vector<juce::String>& ids)
{
    knobs.resetRandomize (ids);
}

void SliderGroup::sliderValueChanged (juce::Slider* slider)
{
    update_slider (knobs.indexOf (slider));

    // Both the link and the display update lie behind this check, so a linked group needs a view.
    if (view == nullptr)
        return;

    knobs.knobMoved (*slider);
    updateDisplayView();
}

const std::vector<ParametersData>* SliderGroup::secondOscillatorTable() const
{
    // Tables are recognised by address, not content: a copy of one, or a table of oscillator 2,
    // yields null and so no link.
    if (table == &envAmpParData[0])
        return &envAmpParData[1];
    if (table == &envFilterParData[0])
        return &envFilterParData[1];
    if (table == &oscGenParData[0])
        return &oscGenParData[1];
    return nullptr;
}

void SliderGroup::sliderDragEnded (juce::Slider*)
{
    knobs.dragEnded();
}

void SliderGroup::updateDisplayView()
{
    if (auto* waveView = dynamic_cast<WaveFormGUI*> (view); waveView != nullptr && knobCount > oscWaveKnob)
    {
        waveView->setWaveType (wholePartOf (shownValueOf (knobs.knob (oscWaveKnob))), oscillatorIndex);
    }
    else if (auto* envelopeView = dynamic_cast<ADSRGui*> (view); envelopeView != nullptr && knobCount >= envelopeKnobs)
    {
        // The share is measured from zero, not from the knob's minimum: 2.5 with a maximum of 5
        // gives 0.5. A maximum of 0 gives 0 instead of a division by zero.
        const auto share = [this] (int i) {
            const auto& knob = knobs.knob (i);
            const auto maximum = knob.getMaximum();
            return maximum != 0.0 ? shownValueOf (knob) / maximum : 0.0;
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

    const auto d = (int) (ratio * (float) knobs.knobImageWidth());
    const auto step = getWidth() / (n + 1);
    const auto gap = (getWidth() - d * n) / (n + 1);
    const auto shift = gap < 0 ? gap : 0; // knobs that do not fit close up around the middle
    const auto y = (int) (0.45 * getHeight());
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 14.0f * ratio);

    for (int i = 0; i < n; ++i)
    {
        // With 4 knobs of 38 px in a width of 100, step is 20 and shift is -10, so the left edges
        // are 21, 31, 41, 51 rather than 1, 21, 41, 61.
        const auto x = (int) ((i - n / 2.0) * shift + (i + 1) * step - d / 2);
        knobs.place (i, { x, y, d, d }, { x, y + d, d, nameLabelHeight }, fontHeight, { x, y - valueLabelHeight, d, valueLabelHeight });
    }
}

void SliderGroup::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds(), EditorTheme::of (*this));
    paintPanelTitleBar (g, getWidth(), EditorTheme::of (*this));
}
