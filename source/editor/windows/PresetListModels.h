#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// One row of the bank list: the text drawn and the name of the bank file (without ".json").
struct MyBankList
{
    juce::String displayText;
    juce::String bankName;
};

// The banks of the store folder. The highlighted row is `selectedRow`, not the list box's own
// selection. Every click on a row tells the listener, also a click on the row already selected,
// which the list box itself passes over.
class BankListBoxModel : public juce::ListBoxModel
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void selectedFilesChanged (BankListBoxModel* model) = 0;
    };

    BankListBoxModel() = default;

    int getNumRows() override { return (int) banks.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    // After a selection made by the program rather than a click: no click is pending.
    void selectionMadeWithoutClick() noexcept { chosenBySelection = false; }

    std::vector<MyBankList> banks;
    int selectedRow = -1;
    Listener* listener = nullptr;

private:
    void choose (int row);

    bool chosenBySelection = false; // the click being handled already changed the selection

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankListBoxModel)
};

// The presets of the bank last chosen in the panel.
class PresetsListBoxModel : public juce::ListBoxModel
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void selectedFilesChanged (PresetsListBoxModel* model) = 0;
    };

    PresetsListBoxModel() = default;

    int getNumRows() override { return names.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    juce::StringArray names;
    int selectedRow = -1;
    Listener* listener = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsListBoxModel)
};
