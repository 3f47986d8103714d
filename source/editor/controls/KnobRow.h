#pragma once

#include "editor/controls/ControlBinding.h"
#include "editor/controls/MySlider.h"
#include "editor/controls/OscillatorLink.h"
#include "parameters/ParametersData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

class EditorContext;
class FilmstripKnobLookAndFeel;

// The knobs of one panel, one per row of a parameter table, each with its name below and its value
// above: SliderGroup, LFOSliderGroup and FilterGUI are each one row and say only where the knobs
// sit and what a move of one means to their views. The row creates the knobs and labels as
// children of its panel, binds each knob to its row's parameter, and holds the Shift-link to
// oscillator 2 for the panels of oscillator 1.
class KnobRow
{
public:
    struct Style
    {
        int textBoxHeight = 20; // kept by the knob though its text box is hidden
        std::optional<juce::Font> nameFont; // until resized() sets the height; JUCE's label font if none
    };

    // The first `count` rows of `table`; `look` and `listener` must outlive the row.
    KnobRow (EditorContext& context, juce::Component& panel, FilmstripKnobLookAndFeel& look,
             juce::Slider::Listener& listener, const std::vector<ParametersData>& table, int count, const Style& style);
    ~KnobRow();

    // Attaches every knob to its row's parameter. Panels whose views follow the knobs bind once
    // those views are told of the knobs, so loading the parameters already draws them.
    void bind();

    // After bind(): knob i of the first `rows` moves the knob of row i of `partnerTable` when the
    // player Shift-drags it.
    void linkTo (const std::vector<ParametersData>& partnerTable, int rows);
    // The panel forwards its knobs' value changes and drag ends here.
    void knobMoved (juce::Slider& knob);
    void dragEnded();

    int size() const noexcept { return knobs.size(); }
    MySlider& knob (int i) const { return *knobs[i]; }
    juce::Label& nameLabel (int i) const { return *nameLabels[i]; }
    juce::Label& valueLabel (int i) const { return *valueLabels[i]; }
    const ParametersData& row (int i) const { return table[(size_t) i]; }
    // The index of `knob` in the row, or -1.
    int indexOf (const juce::Slider* knob) const noexcept;

    // Shows knob i's value above it, as its row's kind and unit say.
    void showValue (int i);

    // Lays out knob i and its two labels; the value label's font keeps its height unless one is given.
    void place (int i, juce::Rectangle<int> knobBounds, juce::Rectangle<int> nameBounds, float nameFontHeight,
                juce::Rectangle<int> valueBounds, std::optional<float> valueFontHeight = std::nullopt);
    // The knob picture's width at the design size (0 while the look has no picture).
    int knobImageWidth() const noexcept;

    // Control-click on a panel's title: toggles the randomizer lock of every knob of the row.
    void toggleLocksIfControlHeld();
    void resetRandomize (const std::vector<juce::String>& ids);

private:
    EditorContext& context;
    FilmstripKnobLookAndFeel& look;
    const std::vector<ParametersData>& table;
    juce::OwnedArray<MySlider> knobs;
    juce::OwnedArray<juce::Label> nameLabels;
    juce::OwnedArray<juce::Label> valueLabels;
    std::vector<std::unique_ptr<ControlBinding>> bindings;
    std::unique_ptr<OscillatorLink> link;

    JUCE_DECLARE_NON_COPYABLE (KnobRow)
};
