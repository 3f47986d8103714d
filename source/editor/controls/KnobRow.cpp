/*
 * Builds and runs a panel's row of knobs, where one index names the table row, the knob, both
 * labels and the binding. The constructor only creates and styles the components; bind() then ties
 * the knobs to their parameters, and linkTo() may add the link to a partner table. From then on
 * the panel forwards moves and drag ends, and calls showValue() and place() for each index.
 */
#include "editor/controls/KnobRow.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/FilmstripKnobLookAndFeel.h"

// The table is kept by reference and read again by row(), so it must outlive this object.
KnobRow::KnobRow (EditorContext& contextToUse, juce::Component& panel, FilmstripKnobLookAndFeel& lookToUse,
                  juce::Slider::Listener& listener, const std::vector<ParametersData>& tableToUse, int count,
                  const Style& style)
    : context (contextToUse), look (lookToUse), table (tableToUse)
{
    // The shorter of the two decides: a count of 6 on a table of 4 rows makes 4 knobs.
    for (int i = 0; i < juce::jmin (count, (int) table.size()); ++i)
    {
        const auto& row = table[(size_t) i];

        auto* knob = knobs.add (std::make_unique<MySlider> (context));
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setName (row.id);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, style.textBoxHeight);
        knob->setLookAndFeel (&look);
        knob->addListener (&listener);

        auto* nameLabel = nameLabels.add (std::make_unique<juce::Label> (juce::String(), row.name));
        nameLabel->setJustificationType (juce::Justification::centred);
        nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        if (style.nameFont.has_value())
            nameLabel->setFont (*style.nameFont);
        nameLabel->setBorderSize ({});

        auto* valueLabel = valueLabels.add (std::make_unique<juce::Label>());
        valueLabel->setFont (juce::Font (10.0f));
        valueLabel->setColour (juce::Label::textColourId, juce::Colours::azure);
        valueLabel->setJustificationType (juce::Justification::centred);
        valueLabel->setBorderSize ({});

        // The panel only shows these components; the row owns them and deletes them.
        panel.addAndMakeVisible (knob);
        panel.addAndMakeVisible (nameLabel);
        panel.addAndMakeVisible (valueLabel);
    }
}

KnobRow::~KnobRow()
{
    // The link and the bindings go while the knobs still exist, because a binding's destructor
    // still uses its control. The look belongs to the caller, so the knobs let go of it last.
    link.reset();
    bindings.clear();
    for (auto* knob : knobs)
        knob->setLookAndFeel (nullptr);
}

void KnobRow::bind()
{
    // Each call adds a binding for every knob, so call this once.
    for (int i = 0; i < size(); ++i)
        bindings.push_back (context.bindControl (*knobs[i], row (i).id));
}

void KnobRow::linkTo (const std::vector<ParametersData>& partnerTable, int rows)
{
    link = std::make_unique<OscillatorLink> (context);
    // Rows pair up by index, and the smallest of the three counts ends the pairing: 5 rows asked
    // of 4 knobs and 3 partner rows link 3.
    for (int i = 0; i < juce::jmin (rows, size(), (int) partnerTable.size()); ++i)
        link->add (*knobs[i], row (i).id, partnerTable[(size_t) i].id);
}

void KnobRow::knobMoved (juce::Slider& knob)
{
    // Without linkTo() there is no link, and moves and drag ends do nothing here.
    if (link != nullptr)
        link->knobMoved (knob);
}

void KnobRow::dragEnded()
{
    if (link != nullptr)
        link->dragEnded();
}

int KnobRow::indexOf (const juce::Slider* knob) const noexcept
{
    for (int i = 0; i < size(); ++i)
        if (knobs[i] == knob)
            return i;
    return -1;
}

void KnobRow::showValue (int i)
{
    // Accepts the -1 that indexOf() returns for a slider outside the row, and then changes
    // nothing.
    if (juce::isPositiveAndBelow (i, size()))
        valueLabels[i]->setText (knobValueText (row (i), *knobs[i]), juce::dontSendNotification);
}

void KnobRow::place (int i, juce::Rectangle<int> knobBounds, juce::Rectangle<int> nameBounds, float nameFontHeight,
                     juce::Rectangle<int> valueBounds, std::optional<float> valueFontHeight)
{
    // The index is not checked here, so it must lie from 0 to size() - 1.
    knobs[i]->setBounds (knobBounds);
    nameLabels[i]->setBounds (nameBounds);
    // Only the height changes; the typeface and style set by the constructor stay.
    nameLabels[i]->setFont (nameLabels[i]->getFont().withHeight (nameFontHeight));
    valueLabels[i]->setBounds (valueBounds);
    if (valueFontHeight.has_value())
        valueLabels[i]->setFont (valueLabels[i]->getFont().withHeight (*valueFontHeight));
}

int KnobRow::knobImageWidth() const noexcept
{
    const auto& image = look.getKnobImage();
    return image.isValid() ? image.getWidth() : 0;
}

void KnobRow::toggleLocksIfControlHeld()
{
    for (auto* knob : knobs)
        knob->set_for_randomisation();
}

void KnobRow::resetRandomize (const std::vector<juce::String>& ids)
{
    // Every knob gets the whole list of ids, not just its own.
    for (auto* knob : knobs)
        knob->resetTheRandomizeSelection (ids);
}
