#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The colours one editor paints with. Each editor has its own, read from its instance's state when
// it opens, so two instances in one process show and keep two colour schemes. The editor and its
// "Effect Network" window are the sources; every panel inside them finds its theme through its
// parents. Message thread only.
struct EditorTheme
{
    juce::Colour mycolour { 0xFF0F0F0F }; // main panel colour
    juce::Colour mycolourdark { 0xFF0F0F0F }; // panel title bars; follows mycolour
    juce::Colour mybordercolour { juce::Colours::black }; // panel outlines
    juce::Colour myFromDrawBackgroundColour { 0x00000000 }; // translucent tint over the display views

    void setMainColour (juce::Colour colour) noexcept
    {
        mycolour = colour;
        mycolourdark = colour;
    }

    // A window that carries a theme for everything inside it.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual const EditorTheme& getEditorTheme() const noexcept = 0;
    };

    // The theme of the nearest source among `component` and its parents; the design colours for a
    // component outside any editor (drawn on its own, as a snapshot tool does).
    static const EditorTheme& of (const juce::Component& component) noexcept;
};
