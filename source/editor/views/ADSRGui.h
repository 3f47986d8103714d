#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Envelope view shared by the two oscillator rows: one curve per oscillator. The "ASDR Amp" and
// "ASDR Filter" knob groups hand it their knobs and push the knob positions as shares of range.
class ADSRGui : public juce::Component
{
public:
    struct Curve
    {
        std::array<juce::Slider*, 4> knobs {}; // attack, decay, sustain, release; not owned
        std::array<double, 4> proportions {};  // value / range maximum, 0..1
    };

    ADSRGui() = default;

    void setKnobs (int oscillatorIndex, juce::Slider* attack, juce::Slider* decay, juce::Slider* sustain, juce::Slider* release)
    {
        if (oscillatorIndex == 0 || oscillatorIndex == 1)
            curves[(size_t) oscillatorIndex].knobs = { attack, decay, sustain, release };
    }

    void setProportions (int oscillatorIndex, double attack, double decay, double sustain, double release)
    {
        if (oscillatorIndex == 0 || oscillatorIndex == 1)
        {
            curves[(size_t) oscillatorIndex].proportions = { attack, decay, sustain, release };
            repaint();
        }
    }

    const Curve& getCurve (int oscillatorIndex) const { return curves[(size_t) juce::jlimit (0, 1, oscillatorIndex)]; }

private:
    std::array<Curve, 2> curves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRGui)
};
