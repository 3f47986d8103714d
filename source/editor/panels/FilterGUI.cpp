/*
 * Connects three filter knobs to their value labels and to one curve of a shared response view. A
 * knob's change arrives in sliderValueChanged, which redraws the curve, rewrites that knob's label
 * and then passes the move on to the knob row. The oscillator index picks the parameter table, the
 * curve and the title colour. The view holds pointers to two of the knobs from construction until
 * the destructor replaces them with null.
 */
#include "editor/panels/FilterGUI.h"

#include "editor/EditorContext.h"
#include "parameters/ValueFormat.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/PanelBackground.h"
#include "editor/views/FilterFreqGui.h"

namespace
{
using ValueFormats::cutoffDisplayHz; // the value label shows the cutoff share of this
constexpr int filterTitleWidth = 80, filterTitleHeight = 20;
const juce::Rectangle<int> filterTitleBounds { 10, 5, filterTitleWidth, filterTitleHeight }; // level with the knob groups' titles

constexpr int linkedKnobs = 2; // cutoff and resonance; the type is each filter's own

// Limits the type to 0, 1 or 2 for any knob value, since the result indexes filterType and also
// sets the curve: 3 becomes 2, and -1 becomes 0.
int filterTypeOf (double knobValue) { return juce::jlimit (0, 2, wholePartOf (knobValue)); }
} // namespace

// The index is clamped before it picks the table, and the table and the look go into the knob row,
// so the header must keep declaring them in that order. An oscillatorIndex of 5 ends as 1.
FilterGUI::FilterGUI (EditorContext& contextToUse, int oscillatorIndex, FilterFreqGui* responseView)
    : context (contextToUse),
      view (responseView),
      index (juce::jlimit (0, 1, oscillatorIndex)),
      table (fiterParData[index]),
      knobs (contextToUse, *this, knobLookAndFeel, *this, table, knobCount, { 30, juce::Font (12.0f) })
{
    titleLabel.setText ("Filter " + juce::String (index + 1), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, index == 0 ? juce::Colours::orange : juce::Colours::orangered);
    titleLabel.setBounds (filterTitleBounds);
    addAndMakeVisible (titleLabel);

    if (view != nullptr)
        view->setKnobs (index, &knobs.knob (cutoffKnob), &knobs.knob (resonanceKnob));

    // The knobs listen before they are attached, so loading the parameters already draws the curve.
    knobs.bind();
    if (index == 0)
        knobs.linkTo (fiterParData[1], linkedKnobs);

    // A knob whose value stays the same while it is bound sends no change, so the curve and all
    // labels are filled once here.
    updateCurve();
    for (int i = 0; i < knobCount; ++i)
        updateValueLabel (i);

    // Control-click on the title locks or unlocks the three knobs; a plain click does nothing.
    titleClickListener.onMouseDown = [this] (const juce::MouseEvent&) { knobs.toggleLocksIfControlHeld(); };
    titleLabel.addMouseListener (&titleClickListener, false);
}

FilterGUI::~FilterGUI()
{
    titleLabel.removeMouseListener (&titleClickListener);
    // The knobs die with this section, so the view must drop its pointers to them first.
    if (view != nullptr)
        view->setKnobs (index, nullptr, nullptr);
}

void FilterGUI::resetRandomize (const std::vector<juce::String>& ids)
{
    knobs.resetRandomize (ids);
}

void FilterGUI::updateCurve()
{
    if (view == nullptr)
        return;

    const auto& cutoff = knobs.knob (cutoffKnob);
    const auto& resonance = knobs.knob (resonanceKnob);
    // The curve takes all three settings together, so moving one knob reads the other two again.
    view->getCurve (index).setResponse (
        FilterFreqDrawGui::displayCutoff (shownValueOf (cutoff), cutoff.getMaximum()),
        FilterFreqDrawGui::dampingOf (shownValueOf (resonance), resonance.getMinimum(), resonance.getMaximum()),
        filterTypeOf (shownValueOf (knobs.knob (typeKnob))));
    view->repaint();
}

void FilterGUI::updateValueLabel (int i)
{
    const auto value = shownValueOf (knobs.knob (i));
    juce::String text;
    switch (i)
    {
        case cutoffKnob:
            text = juce::String (wholePartOf (value * cutoffDisplayHz)) + "Hz";
            break;
        case resonanceKnob:
            text = juce::String (value, 2);
            break;
        default:
            text = filterType[filterTypeOf (value)];
            break;
    }
    knobs.valueLabel (i).setText (text, juce::dontSendNotification);
}

void FilterGUI::sliderValueChanged (juce::Slider* slider)
{
    updateCurve();
    // A slider outside the row has a negative index and no label to rewrite.
    if (const auto i = knobs.indexOf (slider); i >= 0)
        updateValueLabel (i);
    knobs.knobMoved (*slider);
}

void FilterGUI::sliderDragEnded (juce::Slider*)
{
    knobs.dragEnded();
}

void FilterGUI::resized()
{
    // With a width of 400, a height of 200 and d at 60, q is 100 and y is 90, so the knobs start
    // at 65, 170 and 275. The cutoff's value then spans 35 to 155, centred on its knob at 95.
    const auto k = knobs.knobImageWidth();
    const auto d = (int) (context.getEditorScale() * (float) k);
    const auto y = (int) (0.45 * getHeight());
    const auto q = getWidth() / 4;
    // The lower limit keeps the font height above zero even at a scale of 0; a scale of 1.5 gives
    // 21.
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 14.0f * context.getEditorScale());

    const int knobX[knobCount] { q - d / 2 - 5, 2 * q - d / 2, 3 * q - d / 2 + 5 };
    for (int i = 0; i < knobCount; ++i)
    {
        const auto x = knobX[i];
        // The cutoff's value ("20000Hz") is twice as wide as the others'.
        const auto value = i == cutoffKnob ? juce::Rectangle<int> (x - d / 2, y - 10, 2 * d, 10)
                                           : juce::Rectangle<int> (x, y - 10, d, 10);
        knobs.place (i, { x, y, d, d }, { x - (int) (d * 0.5), y + d, 2 * d, 30 }, fontHeight, value);
    }
}

void FilterGUI::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds(), EditorTheme::of (*this));
    paintPanelTitleBar (g, getWidth(), EditorTheme::of (*this));
}
