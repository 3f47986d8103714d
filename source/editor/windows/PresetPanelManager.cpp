#include "editor/windows/PresetPanelManager.h"

#include "editor/panels/ControlPanel.h"
#include "editor/windows/PresetDialogs.h"
#include "presets/PresetBankFile.h"
#include "presets/PresetBankScan.h"

namespace
{
constexpr int labelHeight = 20;
constexpr int buttonHeight = 30;

void styleButton (juce::TextButton& button)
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

PresetPanelManager::PresetPanelManager (QuorlSynthAudioProcessor& processorToUse, ControlPanel* controlPanelToUse)
    : processor (processorToUse), controlPanel (controlPanelToUse)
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
        styleButton (*button);
        addAndMakeVisible (*button);
    }

    deleteBankButton.onClick = [this] { deleteBankMenu(); };
    newBankButton.onClick = [this] { newBankCreate(); };

    for (const auto& name : findPresetBanks (processor.presetStore.getFolder()))
        bankModel.banks.push_back ({ name, name });
    bankList.updateContent();

    presetsModel.selectedRow = processor.getCurrentProgram() - 1;

    setSize (defaultWidth, defaultHeight);
}

PresetPanelManager::~PresetPanelManager()
{
    PresetDialogs::closeAll (openDialogs);
    bankModel.listener = nullptr;
    presetsModel.listener = nullptr;
}

//==================================================================================================
juce::File PresetPanelManager::bankFileOf (const MyBankList& bank) const
{
    return processor.presetStore.getBankFile (bank.bankName);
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
}

void PresetPanelManager::selectedFilesChanged (BankListBoxModel* model)
{
    const auto row = model->selectedRow;
    if (! juce::isPositiveAndBelow (row, (int) bankModel.banks.size()))
        return;

    const auto bank = bankModel.banks[(size_t) row];

    // A bank deleted since the scan (by another panel, or outside the plug-in) is not brought back
    // as an empty file.
    if (! bankFileOf (bank).existsAsFile())
    {
        removeBankRow (row);
        return;
    }

    loadBank (bank);
}

void PresetPanelManager::loadBank (const MyBankList& bank)
{
    const juce::ScopedValueSetter<bool> refreshing (refreshingLists, true);

    listedBankFile = bankFileOf (bank);
    processor.setAndGetPresetJson (bank.bankName);
    listLoadedPrograms();

    presetsModel.selectedRow = -1;
    presetList.deselectAllRows();

    if (controlPanel != nullptr)
    {
        controlPanel->refillPresetSelector();
        controlPanel->showLoadedBank (bank.bankName);
    }
}

void PresetPanelManager::listLoadedPrograms()
{
    const juce::ScopedValueSetter<bool> refreshing (refreshingLists, true);

    presetsModel.names.clear();
    const auto numPrograms = processor.getNumProgramsInBank();
    for (int number = 1; number <= numPrograms; ++number)
        presetsModel.names.add (processor.getProgramName (number));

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
    if (processor.getLoadedBankFile() != listedBankFile)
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

    if (row < processor.getNumProgramsInBank() && processor.getProgramName (row + 1) == chosenName)
    {
        presetsModel.selectedRow = row;
        processor.setCurrentProgram (row + 1);
    }
    else
    {
        presetsModel.selectedRow = -1;
    }

    presetList.repaint();
}

void PresetPanelManager::programListChanged()
{
    if (listedBankFile != juce::File() && listedBankFile == processor.getLoadedBankFile())
        listLoadedPrograms();
}

//==================================================================================================
void PresetPanelManager::newBankCreate()
{
    juce::Component::SafePointer<PresetPanelManager> safeThis (this);

    const auto onOk = [safeThis] (const juce::String& text)
    {
        if (safeThis != nullptr)
            safeThis->createBank (text);
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::askForName ("Add Preset", "Please enter your bank name", "Bank", "Bank ?", onOk));
}

void PresetPanelManager::createBank (const juce::String& typedName)
{
    // Spaces around a typed name are a slip of the keyboard, not part of the name.
    const auto name = typedName.trim();
    const auto file = processor.presetStore.getBankFile (name);

    if (name.isEmpty() || file == juce::File())
    {
        tell ("The bank was not created.", "\"" + typedName + "\" cannot be the name of a file.");
        return;
    }

    // A name that is taken selects the bank that has it; its file is never written here.
    if (const auto row = rowOf (file); row >= 0)
    {
        selectBankRow (row);
        return;
    }

    if (file.exists())
    {
        if (! findPresetBanks (processor.presetStore.getFolder()).contains (file.getFileNameWithoutExtension()))
        {
            tell ("The bank was not created.", "The file \"" + file.getFileName() + "\" exists and is not a bank.");
            return;
        }
    }
    else if (! PresetBankFile::write (file, {}))
    {
        tell ("The bank was not created.", "The file \"" + file.getFileName() + "\" could not be written.");
        return;
    }

    bankModel.banks.push_back ({ name, name });
    selectBankRow ((int) bankModel.banks.size() - 1);
}

void PresetPanelManager::deleteBankMenu()
{
    // Until a bank is chosen in this panel there is nothing to delete.
    if (! juce::isPositiveAndBelow (bankModel.selectedRow, (int) bankModel.banks.size()))
        return;

    const auto file = bankFileOf (bankModel.banks[(size_t) bankModel.selectedRow]);
    juce::Component::SafePointer<PresetPanelManager> safeThis (this);

    const auto onYes = [safeThis, file]
    {
        if (safeThis != nullptr)
            safeThis->deleteBank (file);
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::confirm ("The bank will be deleted.", "Are you sure to delete it?", onYes));
}

void PresetPanelManager::deleteBank (const juce::File& bankFile)
{
    const auto row = rowOf (bankFile);
    if (row < 0)
        return;

    bankFile.deleteFile();
    if (bankFile.exists())
        return; // the bank is still there, and so is its row

    removeBankRow (row);

    // The loaded programs stay in memory, but they no longer belong to a bank: the preset strip
    // refuses to save into the deleted file rather than bring it back.
    if (bankFile == processor.getLoadedBankFile() && controlPanel != nullptr)
        controlPanel->showNoBankLoaded();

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

    const auto numRows = (int) bankModel.banks.size();
    if (bankModel.selectedRow >= numRows)
        bankModel.selectedRow = numRows - 1;

    // The list box forgets its own selection so that a click on the highlighted row loads it.
    bankList.deselectAllRows();
    bankList.updateContent();
    bankList.repaint();
}

void PresetPanelManager::tell (const juce::String& title, const juce::String& message)
{
    PresetDialogs::keep (openDialogs, PresetDialogs::tell (title, message));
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
