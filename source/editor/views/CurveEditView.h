#pragma once

#include "editor/controls/HeldGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class EditorContext;

// Mouse handling shared by the filter-response and envelope views: a drag with the left button
// edits oscillator 1's knobs, a drag with only the right button oscillator 2's. The view shows
// a cursor ring with a hint while the mouse is over it. Each parameter a drag moves is held in
// one host gesture from its first move until the button comes up.
class CurveEditView : public juce::Component
{
public:
    // editingName: "Filter" or "ADSR", shown next to the cursor while dragging.
    CurveEditView (EditorContext& context, juce::String editingName);
    ~CurveEditView() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int getEditingIndex() const noexcept { return editingIndex; }

protected:
    // Called after the editing index is chosen for a press at `position` (view coordinates).
    virtual void startEditing (int oscillatorIndex, juce::Point<float> position) = 0;
    // Called for each drag move; dx and dy are the moves since the previous mouse event.
    virtual void dragBy (int oscillatorIndex, float dx, float dy) = 0;

    // The common background plus the cursor ring and its hint.
    void paintBackgroundAndCursor (juce::Graphics& g) const;

    // Sets a knob during a drag; its binding writes the parameter inside the drag's gesture.
    void moveKnob (juce::Slider* knob, double newValue);

private:
    static constexpr int cursorMargin = 8, hintOffset = 10, hintWidth = 100, hintFontHeight = 11;

    static int oscillatorFor (const juce::MouseEvent& e) noexcept;
    // What the cursor ring and its hint cover with the mouse at `at`.
    static juce::Rectangle<int> cursorArea (juce::Point<int> at);

    EditorContext& context;
    std::map<const juce::Slider*, HeldGesture> heldGestures;

    juce::String editingName;
    juce::Point<int> cursor;
    bool hover = false;
    int editingIndex = -1; // -1 none, else the oscillator being edited
    juce::Point<float> lastMouse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveEditView)
};
