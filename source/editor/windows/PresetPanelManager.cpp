#include "editor/windows/PresetPanelManager.h"

#include "editor/windows/PresetDialogs.h"

namespace
{
constexpr int labelHeight = 20;
constexpr int buttonHeight = 30;

void stylePresetButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
}

void styleLabel (juce::Label& label)
{
    label.setColour (juce::Label::backgroundColourId, juce::Colours::lightgrey);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setJustificationType (juce::Justification::centred);
}

void styleList (juce::ListBox& list)
{
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    list.setMultipleSelectionEnabled (false);
    list.setClickingTogglesRowSelection (true);
}
} // namespace

PresetPanelManager::PresetPanelManager (EditorContext& context, ControlPanel*)
    : bank (context.getProgramBank())
{
    bankModel.listener = this;
    presetsModel.listener = this;

    for (auto* list : { &presetList, &bankList })
    {
        styleList (*list);
        addAndMakeVisible (*list);
    }

    for (auto* label : { &banksLabel, &presetsLabel })
    {
        styleLabel (*label);
        addAndMakeVisible (*label);
    }

    for (auto* button : { &deleteBankButton, &newBankButton })
    {
        stylePresetButton (*button);
        addAndMakeVisible (*button);
    }

    deleteBankButton.onClick = [this] { deleteBankMenu(); };
    newBankButton.onClick = [this] { newBankCreate(); };

    for (const auto& name : bank.findBanks())
        bankModel.banks.push_back ({ name, name });
    bankList.updateContent();

    presetsModel.selectedRow = bank.getCurrentProgram() - 1;
    bank.addChangeListener (this);

    setSize (defaultWidth, defaultHeight);
}

PresetPanelManager::~PresetPanelManager()
{
    bank.removeChangeListener (this);
    PresetDialogs::closeAll (openDialogs);
    bankModel.listener = nullptr;
    presetsModel.listener = nullptr;
}

//==================================================================================================
juce::File PresetPanelManager::bankFileOf (const MyBankList& row) const
{
    return bank.getStore().getBankFile (row.bankName);
}

int PresetPanelManager::rowOf (const juce::File& bankFile) const
{
    for (size_t row = 0; row < bankModel.banks.size(); ++row)
        if (bankFileOf (bankModel.banks[row]) == bankFile)
            return (int) row;

    return -1;
}

void PresetPanelManager::selectBankRow (int row)
{
    // Through the list box, as a click would; deselecting first makes a row that is already
    // selected load again.
    bankList.updateContent();
    bankList.deselectAllRows();
    bankList.selectRow (row);
    bankModel.selectionMadeWithoutClick();
}

void PresetPanelManager::selectedFilesChanged (BankListBoxModel* model)
{
    const auto row = model->selectedRow;
    if (! juce::isPositiveAndBelow (row, (int) bankModel.banks.size()))
        return;

    const auto chosen = bankModel.banks[(size_t) row];

    // A bank deleted since the scan (by another panel, or outside the plug-in) is not brought back
    // as an empty file. Its row goes; the highlight stays on the bank it was on, so that "Delete
    // Bank" never acts on a neighbour the user did not click.
    if (! bankFileOf (chosen).existsAsFile())
    {
        removeBankRow (row);
        bankModel.selectedRow = rowOf (highlightedBankFile);
        bankList.repaint();
        tell ("The bank is gone.", "The bank \"" + chosen.bankName + "\" was deleted elsewhere.");
        return;
    }

    loadBank (chosen);
}

void PresetPanelManager::loadBank (const MyBankList& chosen)
{
    const juce::ScopedValueSetter<bool> refreshing (refreshingLists, true);

    listedBankFile = highlightedBankFile = bankFileOf (chosen);
    bank.load (chosen.bankName);
    listLoadedPrograms();

    presetsModel.selectedRow = -1;
    presetList.deselectAllRows();
}

void PresetPanelManager::listLoadedPrograms()
{
    const juce::ScopedValueSetter<bool> refreshing (refreshingLists, true);

    presetsModel.names.clear();
    const auto numPrograms = bank.size();
    for (int number = 1; number <= numPrograms; ++number)
        presetsModel.names.add (bank.getDisplayName (number));

    presetList.updateContent();
    presetList.repaint();
    repaint();
}

void PresetPanelManager::selectedFilesChanged (PresetsListBoxModel* model)
{
    if (refreshingLists)
        return;

    const auto row = model->selectedRow;
    presetList.repaint();

    if (! juce::isPositiveAndBelow (row, presetsModel.names.size()))
        return;

    const auto chosenName = presetsModel.names[row];

    // The list may be older than the program list: another panel may have loaded a different bank,
    // or the preset strip saved or deleted a preset. The click then means this bank's preset, so the
    // bank is loaded again, and a preset is applied only where the list still names it.
    if (bank.getLoadedBankFile() != listedBankFile)
    {
        const auto listedRow = rowOf (listedBankFile);
        if (listedRow < 0 || ! listedBankFile.existsAsFile())
            return;

        loadBank (bankModel.banks[(size_t) listedRow]);
    }
    else
    {
        listLoadedPrograms();
    }

    if (row < bank.size() && bank.getDisplayName (row + 1) == chosenName)
    {
        presetsModel.selectedRow = row;
        bank.apply (row + 1);
    }
    else
    {
        presetsModel.selectedRow = -1;
    }

    presetList.repaint();
}

void PresetPanelManager::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A save, a delete or a factory reset here or in another panel, or a bank file found changed
    // by another instance: the list shows the bank as it is now.
    if (listedBankFile != juce::File() && listedBankFile == bank.getLoadedBankFile())
        listLoadedPrograms();
}

//==================================================================================================
void PresetPanelManager::newBankCreate()
{
    juce::Component::SafePointer<PresetPanelManager> safeThis (this);

    const auto onOk = [safeThis] (const juce::String& text) {
        if (safeThis != nullptr)
            safeThis->createBank (text);
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::askForName ("Add Preset", "Please enter your bank name", "Bank", "Bank ?", onOk));
}

void PresetPanelManager::createBank (const juce::String& typedName)
{
    juce::String name;
    const auto outcome = bank.createBank (typedName, name);
    if (! outcome)
    {
        tellIfRefused (outcome);
        return;
    }

    // A name that is taken selects the bank that has it: one row per file.
    auto row = rowOf (bank.getStore().getBankFile (name));
    if (row < 0)
    {
        bankModel.banks.push_back ({ name, name });
        row = (int) bankModel.banks.size() - 1;
    }
    selectBankRow (row);
}

void PresetPanelManager::deleteBankMenu()
{
    // Until a bank is chosen in this panel there is nothing to delete.
    if (! juce::isPositiveAndBelow (bankModel.selectedRow, (int) bankModel.banks.size()))
        return;

    const auto chosen = bankModel.banks[(size_t) bankModel.selectedRow];
    const auto file = bankFileOf (chosen);
    juce::Component::SafePointer<PresetPanelManager> safeThis (this);

    // clang-format off
    const auto onYes = [safeThis, file, name = chosen.bankName]
    {
        if (safeThis != nullptr)
            safeThis->deleteBank (file, name);
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::confirm ("The bank will be deleted.",
                                                              "Are you sure to delete the bank \"" + chosen.bankName + "\"?", onYes));
}
// clang-format on

void PresetPanelManager::deleteBank (const juce::File& bankFile, const juce::String& bankName)
{
    const auto row = rowOf (bankFile);
    if (row < 0)
        return;

    const auto outcome = bank.deleteBank (bankName);
    if (! outcome)
    {
        tellIfRefused (outcome);
        return; // the bank is still there, and so is its row
    }

    removeBankRow (row);

    // Nothing is highlighted afterwards: a second Return must not delete another bank.
    bankModel.selectedRow = -1;
    highlightedBankFile = juce::File();
    bankList.repaint();

    if (bankFile == listedBankFile)
    {
        listedBankFile = juce::File();
        presetsModel.names.clear();
        presetsModel.selectedRow = -1;
        const juce::ScopedValueSetter<bool> refreshing (refreshingLists, true);
        presetList.updateContent();
        presetList.repaint();
    }
}

void PresetPanelManager::removeBankRow (int row)
{
    bankModel.banks.erase (bankModel.banks.begin() + row);

    const auto bankCount = (int) bankModel.banks.size();
    if (bankModel.selectedRow >= bankCount)
        bankModel.selectedRow = bankCount - 1;

    // The list box forgets its own selection so that a click on the highlighted row loads it.
    bankList.deselectAllRows();
    bankList.updateContent();
    bankList.repaint();
}

void PresetPanelManager::tell (const juce::String& title, const juce::String& message)
{
    PresetDialogs::keep (openDialogs, PresetDialogs::tell (title, message));
}

void PresetPanelManager::tellIfRefused (const ProgramBank::Outcome& outcome)
{
    if (! outcome && outcome.title.isNotEmpty())
        tell (outcome.title, outcome.message);
}

//==================================================================================================
void PresetPanelManager::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkgrey);
}

void PresetPanelManager::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto half = w / 2;
    const auto listsHeight = h - 2 * buttonHeight;
    const auto clamp = [] (int size) { return juce::jmax (0, size); };

    deleteBankButton.setBounds (0, h - buttonHeight, clamp (w), buttonHeight);
    newBankButton.setBounds (0, h - 2 * buttonHeight, clamp (w), buttonHeight);
    banksLabel.setBounds (1, 1, clamp (half - 2), labelHeight);
    bankList.setBounds (1, labelHeight + 1, clamp (half - 2), clamp (listsHeight - labelHeight - 2));
    presetsLabel.setBounds (half, 0, clamp (w - half), labelHeight);
    presetList.setBounds (half, labelHeight, clamp (w - half), clamp (listsHeight - labelHeight));
}
