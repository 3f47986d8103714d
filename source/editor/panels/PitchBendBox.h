#pragma once

#include "editor/EditorContext.h"
#include "editor/lookandfeel/MyLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The top bar's choice of the pitch wheel's range ("Bend ±12"), 0 to 24 semitones either way. It
// follows the range whenever a program, the host state or another editor changes it.
class PitchBendBox : public juce::Component, private juce::ChangeListener
{
public:
    explicit PitchBendBox (EditorContext& contextToUse);
    ~PitchBendBox() override;

    void resized() override;

    // The box's item for a range, and back: items count from 1.
    static int itemFor (int semitones) noexcept { return semitones + 1; }
    static int semitonesOf (int item) noexcept { return item - 1; }

    juce::ComboBox& getBox() noexcept { return box; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { showRange(); }
    void showRange();

    EditorContext& context;
    MyLookAndFeel lookAndFeel; // the editor's choice boxes' look: outlives the box
    juce::ComboBox box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchBendBox)
};
