#pragma once

#include "editor/views/CurveEditView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// One envelope curve: attack, decay, sustain plateau and release, each time over a quarter of
// the width. Takes no mouse clicks.
class ADSRDrawGui : public juce::Component
{
public:
    enum Handle
    {
        attackHandle = 0,
        decayHandle = 1,
        sustainEndHandle = 2,
        releaseHandle = 3
    };

    explicit ADSRDrawGui (int oscillatorIndex);

    // Shares of each knob's range maximum, 0..1.
    void setProportions (double attack, double decay, double sustain, double release);

    // Where the curve's handles are, in this component's coordinates.
    juce::Point<int> getHandle (Handle handle) const noexcept { return handles[(size_t) handle]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void computeHandles (int width, int height) noexcept;

    std::array<double, 4> proportions {};
    int secondOscillator = 0;
    std::array<juce::Point<int>, 4> handles {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRDrawGui)
};

// Envelope view shared by the two oscillator rows: one curve per oscillator. The "ASDR Amp" and
// "ASDR Filter" knob groups hand it their knobs and push the knob positions as shares of range.
// A press picks the nearest time handle; dragging moves it sideways and the sustain up and down.
class ADSRGui : public CurveEditView
{
public:
    struct Curve
    {
        std::array<juce::Slider*, 4> knobs {}; // attack, decay, sustain, release; not owned
        std::array<double, 4> proportions {}; // value / range maximum, 0..1
    };

    explicit ADSRGui (EditorContext& context);

    void setKnobs (int oscillatorIndex, juce::Slider* attack, juce::Slider* decay, juce::Slider* sustain, juce::Slider* release);
    void setProportions (int oscillatorIndex, double attack, double decay, double sustain, double release);

    const Curve& getCurve (int oscillatorIndex) const { return curves[(size_t) juce::jlimit (0, 1, oscillatorIndex)]; }
    const ADSRDrawGui& getDrawing (int oscillatorIndex) const { return *drawings[(size_t) juce::jlimit (0, 1, oscillatorIndex)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void startEditing (int oscillatorIndex, juce::Point<float> position) override;
    void dragBy (int oscillatorIndex, float dx, float dy) override;

    std::array<Curve, 2> curves;
    std::array<std::unique_ptr<ADSRDrawGui>, 2> drawings;
    int selectedHandle = ADSRDrawGui::attackHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRGui)
};
