#include "editor/panels/ControlPanel.h"

#include "editor/lookandfeel/EditorGlobals.h"
#include "editor/windows/PresetDialogs.h"
#include "parameters/ParametersData.h"

namespace
{
const juce::Colour myButtonColour { 0x40000000 };
const juce::Colour myPopupColour { juce::Colours::black };
const juce::Colour dimYellow { 0xB2FFFF00 };

constexpr int numRows = 5;
constexpr int sideMargin = 10;
constexpr int buttonInset = 4;
constexpr float outlineCornerSize = 10.0f;
constexpr float outlineThickness = 2.0f;

void styleButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    button.setColour (juce::TextButton::buttonColourId, myButtonColour);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
}

const juce::String noBankTitle ("The loaded bank was deleted.");
const juce::String noBankMessage ("Its presets are still loaded, but there is no bank to store changes in.\n"
                                  "Choose or create a bank under \"Banks\" first.");
} // namespace

ControlPanel::ControlPanel (QuorlSynthAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    myLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, myPopupColour);
    myLookAndFeel.setColour (juce::ComboBox::textColourId, myComboBoxColour);
    presetSelector.setLookAndFeel (&myLookAndFeel);
    presetSelector.setColour (juce::ComboBox::textColourId, juce::Colours::orange);
    presetSelector.setColour (juce::ComboBox::arrowColourId, dimYellow);
    presetSelector.setColour (juce::ComboBox::outlineColourId, dimYellow);
    presetSelector.setColour (juce::ComboBox::focusedOutlineColourId, dimYellow);
    presetSelector.onChange = [this]
    {
        if (presetSelector.getNumItems() > 0 && presetSelector.getSelectedId() != 0)
            processor.setCurrentProgram (presetSelector.getSelectedId());
    };
    addAndMakeVisible (presetSelector);

    monoButton.setColour (juce::ToggleButton::textColourId, dimYellow);
    monoAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.valueTreeState,
                                                                                             monoSynth_str, monoButton);
    // Also runs when the attachment follows the parameter (a program, the randomizer, the host).
    monoButton.onClick = [this] { processor.rebuildVoices (monoButton.getToggleState()); };
    addAndMakeVisible (monoButton);

    presetsLabel.setColour (juce::Label::textColourId, dimYellow);
    addAndMakeVisible (presetsLabel);

    for (auto* button : { &saveButton, &deleteButton, &factoryButton, &randomizeButton, &banksButton })
    {
        styleButton (*button);
        addAndMakeVisible (*button);
    }

    saveButton.onClick = [this] { savePresetMenu(); };
    deleteButton.onClick = [this] { deletePresetMenu(); };
    factoryButton.onClick = [this] { factoryPresetsMenu(); };
    randomizeButton.onClick = [this] { randomizeClicked(); };
    banksButton.onClick = [this] { openPresetPanel(); };
    randomizeButton.setTooltip ("To Reset All Selection \n Press Shift+Randomize ");

    processor.programChangeBroadcaster.addChangeListener (this);

    refillPresetSelector();
}

ControlPanel::~ControlPanel()
{
    processor.programChangeBroadcaster.removeChangeListener (this);

    // The panels and dialogs point at this strip and the processor; they go with the editor.
    PresetDialogs::closeAll (openDialogs);
    presetPanelWindows.clear();

    presetSelector.setLookAndFeel (nullptr);
}

//==================================================================================================
void ControlPanel::refillPresetSelector()
{
    presetSelector.clear (juce::dontSendNotification);

    const auto numPrograms = processor.getNumProgramsInBank();
    for (int number = 1; number <= numPrograms; ++number)
        presetSelector.addItem (processor.getProgramName (number), number);
}

void ControlPanel::showLoadedBank (const juce::String& bankName)
{
    banksButton.setButtonText ("Bank (" + bankName + ")");
}

void ControlPanel::showNoBankLoaded()
{
    banksButton.setButtonText ("Banks");
}

void ControlPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    followProgramChange();
}

void ControlPanel::followProgramChange()
{
    // The selector shows the program without applying it a second time.
    const auto numPrograms = processor.getNumProgramsInBank();
    auto listChanged = presetSelector.getNumItems() != numPrograms;
    for (int number = 1; number <= numPrograms && ! listChanged; ++number)
        listChanged = presetSelector.getItemText (number - 1) != processor.getProgramName (number);

    if (listChanged)
        refillPresetSelector();

    const auto current = processor.getCurrentProgram();
    presetSelector.setSelectedId (juce::isPositiveAndNotGreaterThan (current, numPrograms) ? current : 0,
                                  juce::dontSendNotification);
}

bool ControlPanel::loadedBankIsOnDisk()
{
    if (processor.getLoadedBankFile().existsAsFile())
        return true;

    PresetDialogs::keep (openDialogs, PresetDialogs::tell (noBankTitle, noBankMessage));
    return false;
}

void ControlPanel::tellPresetPanels()
{
    for (auto* window : presetPanelWindows)
        if (auto* panel = window->getPanel())
            panel->programListChanged();
}

//==================================================================================================
void ControlPanel::savePresetMenu()
{
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    const auto onOk = [safeThis] (const juce::String& name)
    {
        if (safeThis != nullptr)
            safeThis->savePreset (name);
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::askForName ("Add Preset", "Please enter your preset name",
                                                                 "Preset", "Preset ?", onOk));
}

void ControlPanel::savePreset (const juce::String& name)
{
    // Saving into a bank deleted since it was loaded would bring the deleted file back.
    if (! loadedBankIsOnDisk())
        return;

    processor.appendProgram (processor.captureCurrentProgram (name));

    const auto numPrograms = processor.getNumProgramsInBank();
    refillPresetSelector();
    processor.setCurrentProgram (numPrograms);
    presetSelector.setSelectedId (numPrograms, juce::dontSendNotification);
    processor.writePresetToFileJSON();

    tellPresetPanels();
}

void ControlPanel::deletePresetMenu()
{
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    const auto onYes = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->deleteCurrentPreset();
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::confirm ("The preset will be deleted.", "Are you sure to delete it?", onYes));
}

void ControlPanel::deleteCurrentPreset()
{
    const auto numPrograms = processor.getNumProgramsInBank();
    const auto current = processor.getCurrentProgram();

    // The last program of a bank stays. The preset deleted is the one the selector shows: after a
    // bank is loaded the current number still counts in the previous bank (or past the end of
    // this one), and deleting by it would remove a preset the player never chose.
    if (numPrograms <= 1 || current < 1 || current > numPrograms || presetSelector.getSelectedId() != current)
        return;

    if (! loadedBankIsOnDisk())
        return;

    processor.removeProgram (current);

    const auto remaining = processor.getNumProgramsInBank();
    refillPresetSelector();

    const auto next = current == remaining + 1 ? current - 1 : current;
    presetSelector.setSelectedId (next, juce::dontSendNotification);
    processor.setCurrentProgram (next);
    processor.writePresetToFileJSON();

    tellPresetPanels();
}

void ControlPanel::factoryPresetsMenu()
{
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    const auto onYes = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->factoryConfirmed();
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::confirm ("All user defined presets will be deleted!! ",
                                                              "Are you sure you want to reset to factory preset?", onYes));
}

void ControlPanel::factoryConfirmed()
{
    processor.resetToFactoryBank();
    refillPresetSelector();
    showLoadedBank (processor.getLoadedBankFile().getFileNameWithoutExtension());
    tellPresetPanels();
}

//==================================================================================================
void ControlPanel::randomizeClicked()
{
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
        resetRandomizeMarks();
    else
        processor.randomizeParam();
}

void ControlPanel::resetRandomizeMarks()
{
    const auto marked = processor.randomizeFilter;

    if (onResetRandomizeMarks != nullptr)
        onResetRandomizeMarks (marked);

    // A mark whose knob is not on this page (or no editor page at all) is cleared all the same.
    for (const auto& id : std::vector<juce::String> (processor.randomizeFilter))
        processor.addRandomizeFilter (id, false);
}

//==================================================================================================
void ControlPanel::openPresetPanel()
{
    auto panel = std::make_unique<PresetPanelManager> (processor, this);
    auto* centreAround = getParentComponent() != nullptr ? getParentComponent() : this;
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    presetPanelWindows.add (new PresetPanelWindow (std::move (panel), centreAround, [safeThis] (PresetPanelWindow& window)
    {
        // Deleted later: the window is still inside its own close handler here.
        juce::MessageManager::callAsync ([safeThis, closed = &window]
        {
            if (safeThis != nullptr)
                safeThis->closePresetPanel (*closed);
        });
    }));
}

void ControlPanel::closePresetPanel (PresetPanelWindow& window)
{
    presetPanelWindows.removeObject (&window);
}

//==================================================================================================
void ControlPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (mycolour, bounds.getCentreX(), 0.0f,
                                             mycolour.darker (0.4f), bounds.getCentreX(), bounds.getHeight(), false));
    g.fillAll();

    g.setColour (mybordercolour);
    g.drawRoundedRectangle (bounds, outlineCornerSize, outlineThickness);
}

void ControlPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto r = h / numRows;
    const auto half = w / 2;
    const auto clamp = [] (int size) { return juce::jmax (0, size); };

    const auto leftWidth = clamp (half - 2 * sideMargin);
    const auto rightX = half + sideMargin;
    const auto rightWidth = clamp (w - half - 2 * sideMargin);
    const auto buttonHeight = clamp (r - 2 * buttonInset);

    monoButton.setBounds (sideMargin, 0, clamp (w - 2 * sideMargin), clamp (r));
    presetsLabel.setBounds (sideMargin, r, leftWidth, clamp (r));
    presetSelector.setBounds (rightX, r + buttonInset, rightWidth, buttonHeight);
    saveButton.setBounds (sideMargin, 2 * r + buttonInset, leftWidth, buttonHeight);
    deleteButton.setBounds (rightX, 2 * r + buttonInset, rightWidth, buttonHeight);
    factoryButton.setBounds (sideMargin, 3 * r + buttonInset, leftWidth, buttonHeight);
    randomizeButton.setBounds (rightX, 3 * r + buttonInset, rightWidth, buttonHeight);
    banksButton.setBounds (sideMargin, 4 * r + buttonInset, clamp (w - 2 * sideMargin), clamp (h - 4 * r - 2 * buttonInset));
}
