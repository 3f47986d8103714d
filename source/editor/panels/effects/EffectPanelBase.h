#pragma once

#include "editor/controls/ControlBinding.h"
#include "editor/controls/CustomRoratySlider.h"
#include "editor/lookandfeel/MyLookAndFeelx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class EditorContext;

// What the ten effect panels share: the title, knobs, choice boxes and switches bound to their
// parameters, the "Rand" button, the common grid and painting, and the highlight of the panel's
// node in the routing graph while the mouse is held down anywhere on the panel.
class EffectPanelBase : public juce::Component
{
public:
    EffectPanelBase (EditorContext& contextToUse, int nodeToUse);
    ~EffectPanelBase() override;

    int getNode() const noexcept { return node; }

    // Big, bright title while the node is held in the graph; back to normal on release.
    void setTitleFocus (bool focused);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Sets the listed controls to random values within their ranges, as the "Rand" button does:
    // one host gesture per parameter.
    void randomise();

    // Lets tests and tools find a control by its parameter.
    juce::Component* findControlFor (const juce::String& parameterId) const;

    juce::Label title;
    juce::TextButton randButton;

protected:
    // The panel grid, computed from the panel's own size.
    struct Grid
    {
        explicit Grid (juce::Rectangle<int> bounds);

        juce::Rectangle<int> left (int row) const;
        juce::Rectangle<int> right (int row) const;
        juce::Rectangle<int> centre (int row) const;
        int rowTop (int row) const { return t + (row - 1) * q; }

        int w = 0, h = 0, t = 0, a = 0, half = 0, q = 0;
        juce::Rectangle<int> titleArea, randArea;
    };

    CustomRoratySlider& addKnob (const juce::String& caption, const juce::String& parameterId, bool randomised);
    juce::ComboBox& addChoice (const juce::String& parameterId, const juce::StringArray& items, bool randomised);
    juce::TextButton& addToggle (const juce::String& text, const juce::String& parameterId);
    void followToggles(); // call at the end of the panel's constructor
    bool isOn (const juce::TextButton& toggle) const { return toggle.getToggleState(); }

    // Places the title and the "Rand" button; panels call it first in their resized().
    Grid layOutCommon();

    EditorContext& context;

private:
    struct Bound
    {
        juce::String parameterId;
        juce::Component* control = nullptr;
    };

    void highlightInGraph (int nodeToShow);

    const int node;
    MyLookAndFeelx choiceLookAndFeel;
    juce::OwnedArray<CustomRoratySlider> knobs;
    juce::OwnedArray<juce::ComboBox> choices;
    juce::OwnedArray<juce::TextButton> toggles;
    std::vector<std::unique_ptr<ControlBinding>> bindings;
    std::vector<Bound> bound;
    std::vector<juce::Component*> randomised; // in the order "Rand" rolls them

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPanelBase)
};
