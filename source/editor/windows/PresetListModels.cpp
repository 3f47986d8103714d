#include "editor/windows/PresetListModels.h"

#include <utility>

namespace
{
void paintRow (juce::Graphics& g, const juce::String& text, bool highlighted, int width, int height)
{
    constexpr int textInset = 5;

    g.setColour (juce::Colours::white);
    if (highlighted)
    {
        g.fillAll (juce::Colours::orange);
        g.setColour (juce::Colours::black);
    }

    g.drawText (text, textInset, 0, juce::jmax (0, width - 2 * textInset), height, juce::Justification::centredLeft, true);
}
} // namespace

void BankListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (juce::isPositiveAndBelow (row, (int) banks.size()))
        paintRow (g, banks[(size_t) row].displayText, row == selectedRow, width, height);
}

void BankListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // Row -1: the list box dropped its selection; the bank stays loaded.
    if (lastRowSelected < 0)
        return;

    chosenBySelection = true;
    choose (lastRowSelected);
}

void BankListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // The list box reports a click after any change of selection it made; a click that changed
    // none (the row was selected already) chooses the row all the same, so it loads again.
    if (! std::exchange (chosenBySelection, false) && juce::isPositiveAndBelow (row, (int) banks.size()))
        choose (row);
}

void BankListBoxModel::choose (int row)
{
    selectedRow = row;
    if (listener != nullptr)
        listener->selectedFilesChanged (this);
}

void PresetsListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (juce::isPositiveAndBelow (row, names.size()))
        paintRow (g, names[row], row == selectedRow, width, height);
}

void PresetsListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    selectedRow = lastRowSelected;
    if (listener != nullptr)
        listener->selectedFilesChanged (this);
}
