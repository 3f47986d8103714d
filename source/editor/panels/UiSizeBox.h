#pragma once

#include "editor/lookandfeel/MyLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The top bar's "UI size" choice ("UI 125 %"). The editor applies what the player picks.
class UiSizeBox : public juce::Component
{
public:
    UiSizeBox();
    ~UiSizeBox() override;

    void resized() override;

    // Shows `percent` without telling `onChoose`.
    void showSize (int percent);

    std::function<void (int percent)> onChoose;

    static juce::String textFor (int percent);
    juce::ComboBox& getBox() noexcept { return box; }

private:
    MyLookAndFeel lookAndFeel; // the editor's choice boxes' look: outlives the box
    juce::ComboBox box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UiSizeBox)
};
