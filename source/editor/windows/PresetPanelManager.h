#pragma once

#include "editor/EditorContext.h"
#include "editor/windows/PresetListModels.h"

class ControlPanel;

// The content of a "Preset Panel" window: the banks of the store folder on the left, the presets
// of the bank chosen here on the right, "New Bank" and "Delete Bank" below. Choosing a bank loads
// it into the program list without changing the sound; choosing a preset applies it. The work is
// the program bank's; the panel follows its changes, whoever makes them.
class PresetPanelManager : public juce::Component,
                           public BankListBoxModel::Listener,
                           public PresetsListBoxModel::Listener,
                           private juce::ChangeListener
{
public:
    static constexpr int defaultWidth = 400;
    static constexpr int defaultHeight = 500;

    // `controlPanel` is the strip that opened the panel (may be null); it follows the program bank
    // itself.
    PresetPanelManager (EditorContext& context, ControlPanel* controlPanel);
    ~PresetPanelManager() override;

    void newBankCreate();
    void deleteBankMenu();

    void selectedFilesChanged (BankListBoxModel* model) override;
    void selectedFilesChanged (PresetsListBoxModel* model) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::File bankFileOf (const MyBankList& row) const;
    int rowOf (const juce::File& bankFile) const;
    void selectBankRow (int row);
    void loadBank (const MyBankList& chosen);
    void listLoadedPrograms();
    void createBank (const juce::String& typedName);
    void deleteBank (const juce::File& bankFile, const juce::String& bankName);
    void removeBankRow (int row);
    void tell (const juce::String& title, const juce::String& message);
    void tellIfRefused (const ProgramBank::Outcome& outcome);

    ProgramBank& bank;

    BankListBoxModel bankModel;
    PresetsListBoxModel presetsModel;
    juce::ListBox presetList { "Presets", &presetsModel };
    juce::ListBox bankList { "Banks", &bankModel };
    juce::TextButton deleteBankButton { "Delete Bank" };
    juce::TextButton newBankButton { "New Bank" };
    juce::Label banksLabel { {}, "Banks" };
    juce::Label presetsLabel { {}, "Presets" };

    juce::File listedBankFile; // the bank whose presets the preset list shows
    juce::File highlightedBankFile; // the bank of the highlighted row
    bool refreshingLists = false;
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanelManager)
};
