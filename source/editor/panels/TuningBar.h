#pragma once

#include "editor/EditorContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The top bar's "Tuning…" button and, while a scale is loaded, its description. The button's menu
// loads a scale (.scl) or keyboard map (.kbm) through a file chooser, or goes back to the standard
// tuning; a file that cannot be used leaves the tuning as it was and says why.
class TuningBar : public juce::Component, private juce::ChangeListener
{
public:
    enum MenuItem
    {
        loadScaleItem = 1,
        loadMapItem,
        standardItem
    };

    explicit TuningBar (EditorContext& contextToUse);
    ~TuningBar() override;

    void resized() override;

    // What the menu's items do once a file is chosen; the file chooser's callback calls them.
    // Returns "" or the message shown.
    juce::String loadFile (MenuItem kind, const juce::File& file);
    void chooseMenuItem (int item);

    const juce::String& getLastMessage() const noexcept { return lastMessage; }
    juce::String getShownDescription() const { return description.getText(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { showTuning(); }
    void showMenu();
    void showTuning();
    void launchChooser (MenuItem kind);

    EditorContext& context;
    juce::TextButton button { juce::String::fromUTF8 ("Tuning\xe2\x80\xa6") };
    juce::Label description;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::String lastMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningBar)
};
