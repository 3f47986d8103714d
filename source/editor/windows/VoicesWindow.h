#pragma once

#include "editor/EditorContext.h"
#include "editor/panels/VoicesPage.h"

// The window of the "Voices" page, opened from the top bar. Not modal: closing it (title-bar
// button or Escape) only hides it; the editor owns it and deletes it with itself. It is drawn at
// the editor's zoom (the player's UI size times the host's scale).
class VoicesWindow : public juce::DialogWindow, private juce::ChangeListener
{
public:
    VoicesWindow (EditorContext& contextToUse, juce::Component* centreAround);
    ~VoicesWindow() override;

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;
    float getDesktopScaleFactor() const override;

    VoicesPage* getPage() const noexcept { return dynamic_cast<VoicesPage*> (getContentComponent()); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    EditorContext& context;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicesWindow)
};
