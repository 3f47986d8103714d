#pragma once

#include "editor/controls/KnobSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EditorContext;

// A knob that can be locked against the parameter randomizer. Its component name is the ID of the
// parameter it is attached to; Control-click toggles the lock, which the randomizer's exclusion
// list keeps, so a lock outlives the editor.
class MySlider : public KnobSlider,
                 private juce::ComponentListener
{
public:
    explicit MySlider (EditorContext& contextToUse);
    ~MySlider() override;

    // Toggles the lock when Control is held (a Control-click on a group title lands here).
    void set_for_randomisation();

    // Unlocks the knob if its parameter is among `ids`.
    void resetTheRandomizeSelection (const std::vector<juce::String>& ids);

    bool isMarked() const noexcept { return marked; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    void componentNameChanged (juce::Component& component) override;
    void toggleMark();

    EditorContext& context;
    bool marked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySlider)
};
