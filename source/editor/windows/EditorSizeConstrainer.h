#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// The editor's size limits and aspect, which hold for its layout size whatever its UI size. The
// editor checks its own bounds against them in layout pixels; JUCE's standalone window checks its
// drawn size against the same limits, so a size that comes with the editor's drawn bounds as the
// previous ones is taken back to layout pixels first, checked, and drawn again.
class EditorSizeConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    explicit EditorSizeConstrainer (const juce::Component& editorToUse) : editor (editorToUse) {}

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override
    {
        const auto zoom = (float) std::sqrt (std::abs (editor.getTransform().getDeterminant()));
        if (previousBounds == editor.getBounds() || ! std::isfinite (zoom) || zoom <= 0.0f || zoom == 1.0f)
        {
            juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                           isStretchingLeft, isStretchingBottom, isStretchingRight);
            return;
        }

        const auto inLayoutPixels = [zoom] (juce::Rectangle<int> r) { return (r.toFloat() / zoom).toNearestInt(); };
        auto layoutBounds = inLayoutPixels (bounds);
        juce::ComponentBoundsConstrainer::checkBounds (layoutBounds, inLayoutPixels (previousBounds), inLayoutPixels (limits),
                                                       isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
        bounds = (layoutBounds.toFloat() * zoom).toNearestInt();
    }

private:
    const juce::Component& editor;
};
