/*
 * Turns clicks on the preset strip into requests to the program bank or the editor context, and
 * keeps the selector in step through change messages from both. Saving, deleting and resetting
 * first put up a dialog; its answer comes back through a SafePointer, and a refusal from the bank
 * opens a further dialog. The selector is refilled and set without notification, so showing a
 * program does not select it again. Two load counters decide whether a bank message means a new
 * bank or an edited list.
 */
#include "editor/panels/ControlPanel.h"

#include "editor/lookandfeel/EditorGlobals.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "editor/windows/PresetDialogs.h"
#include "parameters/ParametersData.h"

namespace
{
const juce::Colour dimYellow { 0xB2FFFF00 };

constexpr int numRows = 5;
constexpr int sideMargin = 10;
constexpr int buttonInset = 4;
constexpr float outlineCornerSize = 10.0f;

void styleControlButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    button.setColour (juce::TextButton::buttonColourId, myButtonColour);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
}
} // namespace

// The members must stay in the header's order: bank comes from the context, bankLoadsAtOpening is
// read from bank, and bankLoadsShown copies that count.
ControlPanel::ControlPanel (EditorContext& contextToUse)
    : context (contextToUse), bank (contextToUse.getProgramBank()),
      bankLoadsAtOpening (bank.getBankLoadCount()), bankLoadsShown (bankLoadsAtOpening)
{
    myLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, myPopupColour);
    myLookAndFeel.setColour (juce::ComboBox::textColourId, myComboBoxColour);
    presetSelector.setLookAndFeel (&myLookAndFeel);
    // A colour set on the selector itself wins over the one its look carries, so the closed box
    // has orange text whatever myComboBoxColour is.
    presetSelector.setColour (juce::ComboBox::textColourId, juce::Colours::orange);
    presetSelector.setColour (juce::ComboBox::arrowColourId, dimYellow);
    presetSelector.setColour (juce::ComboBox::outlineColourId, dimYellow);
    presetSelector.setColour (juce::ComboBox::focusedOutlineColourId, dimYellow);
    presetSelector.onChange = [this] {
        // Item ids are program numbers counted from 1, and a ComboBox reports 0 when nothing is
        // selected, so an empty selection never reaches selectProgram.
        if (presetSelector.getNumItems() > 0 && presetSelector.getSelectedId() != 0)
            context.selectProgram (presetSelector.getSelectedId());
    };
    addAndMakeVisible (presetSelector);

    monoButton.setColour (juce::ToggleButton::textColourId, dimYellow);
    // The switch only writes the parameter; the processor's voice set follows it.
    monoBinding = context.bindControl (monoButton, monoSynth_str);
    addAndMakeVisible (monoButton);

    presetsLabel.setColour (juce::Label::textColourId, dimYellow);
    addAndMakeVisible (presetsLabel);

    for (auto* button : { &saveButton, &deleteButton, &factoryButton, &randomizeButton, &banksButton })
    {
        styleControlButton (*button);
        addAndMakeVisible (*button);
    }

    saveButton.onClick = [this] { savePresetMenu(); };
    deleteButton.onClick = [this] { deletePresetMenu(); };
    factoryButton.onClick = [this] { factoryPresetsMenu(); };
    randomizeButton.onClick = [this] { randomizeClicked(); };
    banksButton.onClick = [this] { openPresetPanel(); };
    randomizeButton.setTooltip ("To Reset All Selection \n Press Shift+Randomize ");

    context.getProgramChangeBroadcaster().addChangeListener (this);
    bank.addChangeListener (this);

    refillPresetSelector();
}

ControlPanel::~ControlPanel()
{
    // Unregistered first, so no change message can reach the selector while the strip is being
    // taken down.
    bank.removeChangeListener (this);
    context.getProgramChangeBroadcaster().removeChangeListener (this);

    // The panels and dialogs point at this strip and the editor context; they go with the editor.
    PresetDialogs::closeAll (openDialogs);
    presetPanelWindows.clear();

    presetSelector.setLookAndFeel (nullptr);
}

//==================================================================================================
void ControlPanel::refillPresetSelector()
{
    presetSelector.clear (juce::dontSendNotification);

    // A preset without a name gets a text all the same: the selector drops items without one.
    const auto numPrograms = bank.size();
    // The id is the program number and the item index is one less: program 3 has id 3 at index 2.
    // A ComboBox reserves id 0 for no selection, so counting starts at 1.
    for (int number = 1; number <= numPrograms; ++number)
        presetSelector.addItem (bank.getDisplayName (number), number);
}

void ControlPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &bank)
        followBank();
    else
        followProgramChange();
}

void ControlPanel::followBank()
{
    // With a file present and the count unchanged since opening, neither branch runs and the text
    // stays. Opened at count 3, the button keeps its text until the count differs; a loaded file
    // named Lead then gives "Bank (Lead)".
    if (! bank.getLoadedBankFile().existsAsFile())
        banksButton.setButtonText ("Banks");
    else if (bank.getBankLoadCount() != bankLoadsAtOpening)
        banksButton.setButtonText ("Bank (" + bank.getLoadedBankFile().getFileNameWithoutExtension() + ")");

    // A bank just loaded or rebuilt shows nothing chosen: the current program number still counts
    // in the list before it. A list changed by a save or a delete shows the current program.
    if (bank.getBankLoadCount() != bankLoadsShown)
    {
        // Recorded before the refill, so a later message with the same count is taken as an edited
        // list and goes to the other branch.
        bankLoadsShown = bank.getBankLoadCount();
        refillPresetSelector();
    }
    else
    {
        followProgramChange();
    }
}

void ControlPanel::followProgramChange()
{
    // The selector shows the program without applying it a second time.
    const auto numPrograms = bank.size();
    // Unequal counts already settle it and keep the loop from running, so item texts are read only
    // within the list. With equal counts the names are compared up to the first difference, which
    // catches a renamed or replaced program.
    auto listChanged = presetSelector.getNumItems() != numPrograms;
    for (int number = 1; number <= numPrograms && ! listChanged; ++number)
        listChanged = presetSelector.getItemText (number - 1) != bank.getDisplayName (number);

    if (listChanged)
        refillPresetSelector();

    const auto current = bank.getCurrentProgram();
    // A number past the end of the list selects nothing: with 12 programs, 12 selects id 12, while
    // 13 or a negative number gives 0.
    presetSelector.setSelectedId (juce::isPositiveAndNotGreaterThan (current, numPrograms) ? current : 0,
                                  juce::dontSendNotification);
}

void ControlPanel::tellIfRefused (const ProgramBank::Outcome& outcome)
{
    // A failed outcome without a title is passed over in silence.
    if (! outcome && outcome.title.isNotEmpty())
        PresetDialogs::keep (openDialogs, PresetDialogs::tell (outcome.title, outcome.message));
}

//==================================================================================================
void ControlPanel::savePresetMenu()
{
    // The answer can come after the strip is gone; the pointer then reads null and the answer is
    // dropped.
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    const auto onOk = [safeThis] (const juce::String& name) {
        if (safeThis != nullptr)
            safeThis->savePreset (name);
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::askForName ("Add Preset", "Please enter your preset name", "Preset", "Preset ?", onOk));
}

void ControlPanel::savePreset (const juce::String& name)
{
    tellIfRefused (bank.saveCurrentAs (name));
}

void ControlPanel::deletePresetMenu()
{
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    const auto onYes = [safeThis] {
        if (safeThis != nullptr)
            safeThis->deleteCurrentPreset();
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::confirm ("The preset will be deleted.", "Are you sure to delete it?", onYes));
}

void ControlPanel::deleteCurrentPreset()
{
    // The preset deleted is the one the selector shows: after a bank is loaded the current number
    // still counts in the previous bank (or past the end of this one), and deleting by it would
    // remove a preset the player never chose.
    const auto current = bank.getCurrentProgram();
    // After a load the selector holds id 0 while the current number may be 7, so nothing is
    // deleted. Testing for less than 1 also covers a current number of 0, which would otherwise
    // match the empty selection.
    if (current < 1 || presetSelector.getSelectedId() != current)
        return;

    tellIfRefused (bank.deleteProgram (current));
}

void ControlPanel::factoryPresetsMenu()
{
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    // clang-format off
    const auto onYes = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->factoryConfirmed();
    };
    PresetDialogs::keep (openDialogs, PresetDialogs::confirm ("All user defined presets will be deleted!! ",
                                                              "Are you sure you want to reset to factory preset?", onYes));
}
// clang-format on

void ControlPanel::factoryConfirmed()
{
    // Resets at once: the question is asked in factoryPresetsMenu, so a direct call goes ahead
    // without one.
    tellIfRefused (bank.resetToFactory());
}

//==================================================================================================
void ControlPanel::randomizeClicked()
{
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
        resetRandomizeMarks();
    else
        context.randomize();
}

void ControlPanel::resetRandomizeMarks()
{
    // Copied by value, so the list handed to the knob groups stays whole while each knob clears
    // its own mark.
    const auto marked = context.getRandomizerLocks();

    if (onResetRandomizeMarks != nullptr)
        onResetRandomizeMarks (marked);

    // A mark whose knob is not on this page (or no editor page at all) is cleared all the same.
    for (const auto& id : context.getRandomizerLocks())
        context.setLockedAgainstRandomizer (id, false);
}

//==================================================================================================
void ControlPanel::openPresetPanel()
{
    auto panel = std::make_unique<PresetPanelManager> (context, this);
    auto* centreAround = getParentComponent() != nullptr ? getParentComponent() : this;
    juce::Component::SafePointer<ControlPanel> safeThis (this);

    presetPanelWindows.add (new PresetPanelWindow (context, std::move (panel), centreAround, [safeThis] (PresetPanelWindow& window) {
        // Deleted later: the window is still inside its own close handler here.
        juce::MessageManager::callAsync ([safeThis, closed = &window] {
            // The raw window pointer is used only while the strip lives, because the strip owns
            // the windows and deletes them with itself.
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

    const auto& theme = EditorTheme::of (*this);
    // Both ends share one x, so the colour runs straight down; darker (0.4f) divides each channel
    // by 1.4, taking 140 at the top to 100 at the bottom.
    g.setGradientFill (juce::ColourGradient (theme.mycolour, bounds.getCentreX(), 0.0f,
                                             theme.mycolour.darker (0.4f), bounds.getCentreX(), bounds.getHeight(), false));
    g.fillAll();

    g.setColour (theme.mybordercolour);
    g.drawRoundedRectangle (bounds, outlineCornerSize, panelOutlineThickness);
}

void ControlPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // At 200 by 153, r is 30 and half is 100: the left column spans 10 to 90, the right one 110 to
    // 190, and the buttons are 22 high. The division drops 3 pixels, which the bank button takes
    // up, being 153 - 120 - 8 = 25 high.
    const auto r = h / numRows;
    const auto half = w / 2;
    // Subtracting the margins in a tiny strip can go below zero, as a half of 15 minus 20 does;
    // such a size becomes 0.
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
