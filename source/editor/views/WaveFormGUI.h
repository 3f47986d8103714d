#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// One waveform sketch with its name. Kind 0 draws oscillator waves (the fifth is noise), kind 1
// LFO waves (the fifth is an inverted saw). Takes no mouse clicks.
class WaveformDrawGui1 : public juce::Component
{
public:
    WaveformDrawGui1 (int kind, int oscillatorIndex);

    void setWaveType (int type);
    int getWaveType() const noexcept { return waveType; }
    juce::String getWaveName() const { return nameLabel.getText(); }

    // The sketch as painted in a width × height area.
    juce::Path createWavePath (int width, int height) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static constexpr int numNoisePoints = 75;

    int waveType = 0;
    int index = 0; // also a 1-pixel offset, so the two oscillators' curves never coincide
    int kind = 0;
    juce::Label nameLabel;
    std::array<float, numNoisePoints> noise {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDrawGui1)
};

// Waveform view shared by the two oscillator rows: kind 0 shows oscillator waves, kind 1 LFO
// waves; one curve per oscillator.
class WaveFormGUI : public juce::Component
{
public:
    explicit WaveFormGUI (int kindToShow);

    void setWaveType (int type, int oscillatorIndex);

    int getWaveType (int oscillatorIndex) const { return curves[(size_t) juce::jlimit (0, 1, oscillatorIndex)]->getWaveType(); }
    int getKind() const noexcept { return kind; }
    const WaveformDrawGui1& getCurve (int oscillatorIndex) const { return *curves[(size_t) juce::jlimit (0, 1, oscillatorIndex)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    int kind = 0;
    std::array<std::unique_ptr<WaveformDrawGui1>, 2> curves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveFormGUI)
};
