/*
 * Lists the UI sizes with the percentage itself as item id, so the selected id goes to onChoose
 * without conversion.
 */
#include "editor/panels/UiSizeBox.h"

#include "editor/windows/UiSize.h"

UiSizeBox::UiSizeBox()
{
    // The item IDs are the sizes in percent.
    box.addSectionHeading ("UI size");
    for (const auto percent : UiSize::choices)
        box.addItem (textFor (percent), percent);

    box.setLookAndFeel (&lookAndFeel);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::orange);
    box.setTooltip ("UI size: how large the editor and its windows are drawn (kept with the project; "
                    "new instances open at the size chosen last)");
    box.onChange = [this] {
        // The id is checked because an empty selection reports 0, and onChoose because the owner
        // may not have set it.
        if (UiSize::isChoice (box.getSelectedId()) && onChoose != nullptr)
            onChoose (box.getSelectedId());
    };
    addAndMakeVisible (box);
}

// The box lets go of the look before either member is destroyed.
UiSizeBox::~UiSizeBox() { box.setLookAndFeel (nullptr); }

void UiSizeBox::resized() { box.setBounds (getLocalBounds()); }

void UiSizeBox::showSize (int percent) { box.setSelectedId (percent, juce::dontSendNotification); }

juce::String UiSizeBox::textFor (int percent) { return "UI " + juce::String (percent) + " %"; }
