#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Checks that a window's captions can be read, from where their text is inked.
namespace LabelInk
{
// Where a label's text is inked, laid out as JUCE's look and feel draws a label (fitted into the
// label's area at its font), in the coordinates of the label's parent.
inline juce::Rectangle<float> inkOf (const juce::Label& label)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    const auto font = label.getFont();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, label.getText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          label.getJustificationType(), juce::jmax (1, (int) (area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    juce::Path outlines;
    glyphs.createPath (outlines);
    return outlines.getBounds().translated ((float) label.getX(), (float) label.getY());
}

inline std::vector<juce::Label*> visibleLabelsIn (juce::Component& root)
{
    std::vector<juce::Label*> found;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().trim().isNotEmpty())
                found.push_back (label);
            collect (*child);
        }
    };
    collect (root);
    return found;
}

// Every visible label with text under `root` shows its whole text on one line (JUCE squeezes a
// line to 70 % before it cuts it short), inked inside the label and the component that holds it,
// clear of the labels beside it.
inline void expectEveryLabelReadable (juce::Component& root, const juce::String& where)
{
    const auto labels = visibleLabelsIn (root);
    for (auto* label : labels)
    {
        auto* parent = label->getParentComponent();
        SCOPED_TRACE (where + ", \"" + label->getText() + "\" in " + parent->getComponentID() + " " + parent->getName());
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        const auto squeeze = label->getMinimumHorizontalScale() > 0.0f ? label->getMinimumHorizontalScale()
                                                                       : juce::Font::getDefaultMinimumHorizontalScaleFactor();
        EXPECT_LT (label->getFont().getStringWidthFloat (label->getText().trim()) * squeeze, (float) area.getWidth())
            << "cut short";

        const auto ink = inkOf (*label);
        EXPECT_TRUE (label->getBounds().toFloat().expanded (0.5f).contains (ink))
            << ink.toString() << " outside the label " << label->getBounds().toString();
        EXPECT_TRUE (parent->getLocalBounds().toFloat().expanded (0.5f).contains (ink))
            << ink.toString() << " outside its panel " << parent->getLocalBounds().toString();

        for (auto* other : labels)
        {
            if (other == label || other->getParentComponent() != parent)
                continue;
            EXPECT_FALSE (inkOf (*other).intersects (ink)) << "runs into \"" << other->getText() << "\"";
        }
    }
}
} // namespace LabelInk
