#pragma once

#include "editor/views/CurveEditView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// One filter's response curve over one decade of the display scale. Takes no mouse clicks.
class FilterFreqDrawGui : public juce::Component
{
public:
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2
    };

    explicit FilterFreqDrawGui (int oscillatorIndex);

    // f0: cutoff on the display scale (0.1 .. 1 for the knob's range); damping 0..1.
    void setResponse (double f0, double damping, int type);

    double getF0() const noexcept { return f0; }
    double getDamping() const noexcept { return damping; }
    int getType() const noexcept { return filterKind; }

    // The display scale of the cutoff knob: one decade, 0.1 at 0 and 1 at the knob's maximum.
    static double displayCutoff (double cutoffValue, double cutoffMaximum) noexcept;
    // The resonance knob's position in its range, 0..1.
    static double dampingOf (double resonanceValue, double minimum, double maximum) noexcept;

    // The curve as painted in a width × height area.
    static juce::Path createResponsePath (int width, int height, double f0, double damping, int type);

    void paint (juce::Graphics& g) override;

private:
    double f0 = 1.0;
    double damping = 0.0;
    int filterKind = lowPass;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFreqDrawGui)
};

// The filter-response view: both oscillators' filter curves; dragging right raises the cutoff,
// dragging up raises the resonance of the oscillator being edited.
class FilterFreqGui : public CurveEditView
{
public:
    explicit FilterFreqGui (EditorContext& context);

    // The knobs the filter sections hand over; not owned.
    void setKnobs (int oscillatorIndex, juce::Slider* cutoff, juce::Slider* resonance);
    FilterFreqDrawGui& getCurve (int oscillatorIndex) { return *curves[(size_t) juce::jlimit (0, 1, oscillatorIndex)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void startEditing (int, juce::Point<float>) override {}
    void dragBy (int oscillatorIndex, float dx, float dy) override;

    std::array<std::unique_ptr<FilterFreqDrawGui>, 2> curves;
    std::array<juce::Slider*, 2> cutoffKnobs {};
    std::array<juce::Slider*, 2> resonanceKnobs {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFreqGui)
};
