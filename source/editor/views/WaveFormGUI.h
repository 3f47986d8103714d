#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Waveform view shared by the two oscillator rows: kind 0 shows oscillator waves, kind 1 LFO
// waves; one curve per oscillator.
class WaveFormGUI : public juce::Component
{
public:
    explicit WaveFormGUI (int kindToShow) : kind (kindToShow) {}

    void setWaveType (int type, int oscillatorIndex)
    {
        if (oscillatorIndex == 0 || oscillatorIndex == 1)
        {
            waveTypes[(size_t) oscillatorIndex] = type;
            repaint();
        }
    }

    int getWaveType (int oscillatorIndex) const { return waveTypes[(size_t) juce::jlimit (0, 1, oscillatorIndex)]; }
    int getKind() const noexcept { return kind; }

private:
    int kind = 0;
    std::array<int, 2> waveTypes {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveFormGUI)
};
