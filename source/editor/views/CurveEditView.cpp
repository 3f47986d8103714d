/*
 * Turns mouse events into knob moves and draws the ring and hint that follow the cursor. A press
 * chooses the oscillator and calls startEditing; each drag event passes the distance moved to
 * dragBy, which a subclass answers through moveKnob, and the release drops the gestures gathered
 * on the way. The editing index ties these steps together and also picks the ring's colour and
 * hint.
 */
#include "editor/views/CurveEditView.h"

#include "editor/EditorContext.h"
#include "editor/views/ViewBackground.h"

#include <cmath>

CurveEditView::CurveEditView (EditorContext& contextToUse, juce::String nameWhileEditing)
    : context (contextToUse), editingName (std::move (nameWhileEditing))
{
}

CurveEditView::~CurveEditView() = default;

int CurveEditView::oscillatorFor (const juce::MouseEvent& e) noexcept
{
    // With both buttons down the left one wins: oscillator 2 needs the right button alone.
    return e.mods.isRightButtonDown() && ! e.mods.isLeftButtonDown() ? 1 : 0;
}

void CurveEditView::mouseEnter (const juce::MouseEvent&)
{
    editingIndex = -1;
    hover = true;
}

void CurveEditView::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    // hover is already false here, so this repaint wipes the ring instead of drawing it again.
    repaint (cursorArea (cursor));
}

void CurveEditView::mouseMove (const juce::MouseEvent& e)
{
    // Only where the ring and its hint were and are now: the curves above keep their pictures.
    repaint (cursorArea (cursor));
    cursor = e.getPosition();
    repaint (cursorArea (cursor));
}

juce::Rectangle<int> CurveEditView::cursorArea (juce::Point<int> at)
{
    // The ring, and the hint beside it, whose text may reach a line's height below its box.
    return { at.x - cursorMargin, at.y - cursorMargin, hintOffset + hintWidth + 2 * cursorMargin, 2 * cursorMargin + hintFontHeight };
}

void CurveEditView::mouseDown (const juce::MouseEvent& e)
{
    editingIndex = oscillatorFor (e);
    lastMouse = e.position;
    startEditing (editingIndex, e.position);
    repaint();
}

void CurveEditView::mouseDrag (const juce::MouseEvent& e)
{
    // The buttons are read again at each event, so changing them in mid-drag switches oscillator
    // without a new startEditing call.
    editingIndex = oscillatorFor (e);
    const auto move = e.position - lastMouse;
    dragBy (editingIndex, move.x, move.y);

    cursor = e.getPosition();
    lastMouse = e.position;
    repaint();
}

void CurveEditView::mouseUp (const juce::MouseEvent&)
{
    heldGestures.clear();
    editingIndex = -1;
    repaint();
}

void CurveEditView::moveKnob (juce::Slider* knob, double newValue)
{
    if (knob == nullptr || ! std::isfinite (newValue))
        return;

    // The gesture must be held before setValue, whose synchronous notification runs the knob's
    // listeners before it returns. A knob with no bound parameter still moves.
    if (auto* parameter = context.getParameterBoundTo (*knob))
        heldGestures[knob].hold (*parameter);
    knob->setValue (newValue, juce::sendNotificationSync);
}

void CurveEditView::paintBackgroundAndCursor (juce::Graphics& g) const
{
    ViewBackground::paintSectionView (g, *this);

    if (! hover)
        return;

    constexpr float ringDiameter = 10.0f;
    constexpr float ringThickness = 2.0f;

    const juce::Colour cursorColours[] { juce::Colours::aquamarine, juce::Colours::orange, juce::Colours::orangered };
    // The index runs from -1 to 1, so adding 1 gives aquamarine when idle, orange for oscillator 1
    // and orangered for oscillator 2.
    g.setColour (cursorColours[editingIndex + 1]);

    const auto centre = cursor.toFloat();
    g.drawEllipse (centre.x - ringDiameter / 2, centre.y - ringDiameter / 2, ringDiameter, ringDiameter, ringThickness);

    const auto hint = editingIndex < 0 ? juce::String ("Mouse L/R")
                                       : editingName + " " + juce::String (editingIndex + 1) + " ";
    g.setFont ((float) hintFontHeight);
    g.drawText (hint, juce::Rectangle<int> (cursor.x + hintOffset, cursor.y - 5, hintWidth, 5), juce::Justification (0), true);
}
