#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse handling shared by the filter-response and envelope views: a drag with the left button
// edits oscillator 1's knobs, a drag with only the right button oscillator 2's. The view shows
// a cursor ring with a hint while the mouse is over it.
class CurveEditView : public juce::Component
{
public:
    // editingName: "Filter" or "ADSR", shown next to the cursor while dragging.
    explicit CurveEditView (juce::String editingName);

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

    // The knobs follow with an asynchronous notification, so their attachments write the
    // parameters as a gesture of the user.
    static void moveKnob (juce::Slider* knob, double newValue);

private:
    static int oscillatorFor (const juce::MouseEvent& e) noexcept;

    juce::String editingName;
    juce::Point<int> cursor;
    bool hover = false;
    int editingIndex = -1; // -1 none, else the oscillator being edited
    juce::Point<float> lastMouse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveEditView)
};
