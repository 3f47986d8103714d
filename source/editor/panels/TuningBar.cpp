/*
 * Runs the tuning controls as a chain of asynchronous steps: the button opens a menu, the menu
 * opens a file chooser, and the chooser's answer goes through loadFile() to the context. The
 * context holds the tuning; the bar only reads it back in showTuning(), after its own actions and
 * on each broadcast.
 */
#include "editor/panels/TuningBar.h"

namespace
{
constexpr int buttonWidth = 70;
// ARGB: black at about a quarter opacity.
const juce::Colour buttonColour { 0x40000000 };
}

TuningBar::TuningBar (EditorContext& contextToUse) : context (contextToUse)
{
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    button.setColour (juce::TextButton::buttonColourId, buttonColour);
    button.onClick = [this] { showMenu(); };
    addAndMakeVisible (button);

    description.setColour (juce::Label::textColourId, juce::Colours::orange);
    description.setJustificationType (juce::Justification::centredLeft);
    description.setMinimumHorizontalScale (0.8f);
    addAndMakeVisible (description);

    context.getTuningChangeBroadcaster().addChangeListener (this);
    showTuning();
}

TuningBar::~TuningBar()
{
    context.getTuningChangeBroadcaster().removeChangeListener (this);
}

void TuningBar::resized()
{
    auto area = getLocalBounds();
    // At a width of 200 the button takes 70 and the label 126 after a gap of 4; at 50 the button
    // takes it all and the label is left empty.
    button.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), buttonWidth)));
    description.setBounds (area.withTrimmedLeft (juce::jmin (area.getWidth(), 4)));
}

void TuningBar::showTuning()
{
    // The standard tuning gives an empty text, which clears the tooltip too.
    const auto text = context.isStandardTuning() ? juce::String() : context.getTuningDescription();
    description.setText (text, juce::dontSendNotification);
    description.setTooltip (text);
}

void TuningBar::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem (loadScaleItem, juce::String::fromUTF8 ("Load scale (.scl)\xe2\x80\xa6"));
    menu.addItem (loadMapItem, juce::String::fromUTF8 ("Load keyboard map (.kbm)\xe2\x80\xa6"));
    menu.addItem (standardItem, "Standard tuning", true, context.isStandardTuning());

    // The menu answers later, when the bar may already be deleted; the SafePointer is null by
    // then.
    juce::Component::SafePointer<TuningBar> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button), [safeThis] (int item) {
        if (safeThis != nullptr)
            safeThis->chooseMenuItem (item);
    });
}

void TuningBar::chooseMenuItem (int item)
{
    // A menu dismissed without a choice gives 0, which matches no branch.
    if (item == loadScaleItem || item == loadMapItem)
        launchChooser ((MenuItem) item);
    else if (item == standardItem)
    {
        context.useStandardTuning();
        showTuning();
    }
}

void TuningBar::launchChooser (MenuItem kind)
{
    const auto scale = kind == loadScaleItem;
    // Kept as a member because the chooser must live until its callback has run.
    chooser = std::make_unique<juce::FileChooser> (scale ? "Load a Scala scale" : "Load a keyboard map",
                                                   context.getLastTuningFolder(), scale ? "*.scl" : "*.kbm");

    juce::Component::SafePointer<TuningBar> safeThis (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safeThis, kind] (const juce::FileChooser& fc) {
                              // A cancelled chooser gives an empty File, and the tuning stays
                              // untouched.
                              if (safeThis == nullptr || fc.getResult() == juce::File())
                                  return;

                              const auto message = safeThis->loadFile (kind, fc.getResult());
                              if (message.isNotEmpty())
                                  juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Tuning not loaded", message);
                          });
}

juce::String TuningBar::loadFile (MenuItem kind, const juce::File& file)
{
    // Stored before loading, so the next chooser opens in this folder even if the file is refused.
    context.setLastTuningFolder (file.getParentDirectory());
    lastMessage = kind == loadScaleItem ? context.loadTuningScale (file) : context.loadTuningKeyboardMap (file);
    showTuning();
    return lastMessage;
}
