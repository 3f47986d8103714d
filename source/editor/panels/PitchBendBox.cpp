/*
 * Fills a combo box with one item per semitone range and keeps it in step with the context: a pick
 * is written there, and each broadcast from there selects the matching item again.
 */
#include "editor/panels/PitchBendBox.h"

#include "voice/PitchBendRange.h"

PitchBendBox::PitchBendBox (EditorContext& contextToUse) : context (contextToUse)
{
    const auto plusMinus = juce::String::fromUTF8 ("\xc2\xb1");
    for (int semitones = PitchBendRange::minSemitones; semitones <= PitchBendRange::maxSemitones; ++semitones)
        box.addItem ("Bend " + plusMinus + juce::String (semitones), itemFor (semitones));

    box.setLookAndFeel (&lookAndFeel);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::orange);
    box.setTooltip ("Pitch wheel range, in semitones up and down (saved with each preset)");
    box.onChange = [this] {
        // An id of 0 means that nothing is selected; semitonesOf() would turn it into a range of
        // -1.
        if (box.getSelectedId() > 0)
            context.setPitchBendRange (semitonesOf (box.getSelectedId()));
    };
    addAndMakeVisible (box);

    context.getPitchBendRangeBroadcaster().addChangeListener (this);
    showRange();
}

PitchBendBox::~PitchBendBox()
{
    context.getPitchBendRangeBroadcaster().removeChangeListener (this);
    box.setLookAndFeel (nullptr);
}

void PitchBendBox::resized() { box.setBounds (getLocalBounds()); }

void PitchBendBox::showRange()
{
    // Silent, or following the context would write the range straight back to it.
    box.setSelectedId (itemFor (context.getPitchBendRange()), juce::dontSendNotification);
}
