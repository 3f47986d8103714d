#pragma once

#include "editor/EditorContext.h"
#include "editor/controls/MenuSwitch.h"
#include "editor/lookandfeel/MyLookAndFeel.h"
#include "editor/windows/PresetPanelWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The preset strip of the editor: "Monophonic", the preset selector and the buttons that save,
// delete, reset and randomize programs and open the bank browser. The buttons ask the program
// bank to act and show what it refused; the selector follows every program change and
// every change of the list, whoever makes it.
class ControlPanel : public juce::Component,
                     private juce::ChangeListener
{
public:
    explicit ControlPanel (EditorContext& context);
    ~ControlPanel() override;

    // Shift+"Randomize" hands every knob group a copy of the randomizer's exclusion list through
    // this, so that each knob clears its own mark (the editor sets it to call the groups'
    // resetRandomize).
    std::function<void (const std::vector<juce::String>&)> onResetRandomizeMarks;

    void deletePresetMenu();
    void factoryConfirmed();

    // Lists the loaded bank's programs again, nothing selected.
    void refillPresetSelector();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void followProgramChange();
    void followBank();
    void tellIfRefused (const ProgramBank::Outcome& outcome);

    void savePresetMenu();
    void savePreset (const juce::String& name);
    void deleteCurrentPreset();
    void factoryPresetsMenu();
    void randomizeClicked();
    void resetRandomizeMarks();
    void openPresetPanel();
    void closePresetPanel (PresetPanelWindow& window);

    EditorContext& context;
    ProgramBank& bank;
    int bankLoadsAtOpening = 0; // "Banks" until a bank is chosen or rebuilt
    int bankLoadsShown = 0; // the load whose list the selector shows

    MyLookAndFeel myLookAndFeel; // the preset selector's look
    juce::ComboBox presetSelector;
    MenuSwitch<juce::ToggleButton> monoButton { "Monophonic" };
    std::unique_ptr<ControlBinding> monoBinding;
    juce::Label presetsLabel { {}, "PRESETS:" };
    juce::TextButton saveButton { "Save Preset" };
    juce::TextButton deleteButton { "Delete Preset" };
    juce::TextButton factoryButton { "Factory Presets" };
    juce::TextButton randomizeButton { "Randomize" };
    juce::TextButton banksButton { "Banks" };
    juce::TooltipWindow tooltipWindow { this, 100 };

    juce::OwnedArray<PresetPanelWindow> presetPanelWindows;
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
