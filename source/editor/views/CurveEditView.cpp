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
    repaint();
}

void CurveEditView::mouseMove (const juce::MouseEvent& e)
{
    cursor = e.getPosition();
    repaint();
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
    constexpr float hintFontHeight = 11.0f;

    const juce::Colour cursorColours[] { juce::Colours::aquamarine, juce::Colours::orange, juce::Colours::orangered };
    g.setColour (cursorColours[editingIndex + 1]);

    const auto centre = cursor.toFloat();
    g.drawEllipse (centre.x - ringDiameter / 2, centre.y - ringDiameter / 2, ringDiameter, ringDiameter, ringThickness);

    const auto hint = editingIndex < 0 ? juce::String ("Mouse L/R")
                                       : editingName + " " + juce::String (editingIndex + 1) + " ";
    g.setFont (hintFontHeight);
    g.drawText (hint, juce::Rectangle<int> (cursor.x + 10, cursor.y - 5, 100, 5), juce::Justification (0), true);
}
