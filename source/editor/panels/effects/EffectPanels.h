/*
 * Declares one panel class per effect, each a set of named references to controls that the base
 * class creates and owns. The references are bound in the constructor's initialiser list and
 * cannot be rebound, so a panel's set of controls is fixed once it is built.
 */
#pragma once

#include "editor/panels/effects/EffectPanelBase.h"

// The ten effect panels. Each binds its controls to its effect's parameters and places them on the
// shared grid; where two knobs share a cell, the panel's switch decides which one shows.

class ReverbePanel : public EffectPanelBase
{
public:
    explicit ReverbePanel (EditorContext& context);
    void resized() override;

private:
    // C++ initialises members in declaration order, whatever the initialiser list says. As each
    // initialiser also creates its control, this order sets the order of the controls in the base
    // class lists, including the order of rolls.
    CustomRoratySlider &room, &damp, &wet, &dry, &width;
    juce::TextButton& noTail;
};

class DelayPanel : public EffectPanelBase
{
public:
    explicit DelayPanel (EditorContext& context);
    void resized() override;

private:
    // delayTime and syncTime share one cell, chosen by sync.
    CustomRoratySlider &dryWet, &delayTime, &syncTime, &feedback;
    juce::TextButton& sync;
};

class ChorusPanel : public EffectPanelBase
{
public:
    explicit ChorusPanel (EditorContext& context);
    void resized() override;

private:
    CustomRoratySlider &rate, &depth, &delay, &feedback, &mix;
};

class PhaserPanel : public EffectPanelBase
{
public:
    explicit PhaserPanel (EditorContext& context);
    void resized() override;

private:
    CustomRoratySlider &depth, &feedback, &mix, &centre, &rate;
};

class DistortionPanel : public EffectPanelBase
{
public:
    explicit DistortionPanel (EditorContext& context);
    void resized() override;

private:
    CustomRoratySlider &drive, &mix, &threshold;
    juce::ComboBox& mode;
    // Declared after mode because it is created after it.
    CustomRoratySlider& cutoff;
};

class DecimatorPanel : public EffectPanelBase
{
public:
    explicit DecimatorPanel (EditorContext& context);
    void resized() override;

private:
    CustomRoratySlider &rate, &bits, &cutoff;
};

class VibratoPanel : public EffectPanelBase
{
public:
    explicit VibratoPanel (EditorContext& context);
    void resized() override;

private:
    CustomRoratySlider &width, &frequency;
    juce::ComboBox &wave, &interpolation;
};

class TremoloPanel : public EffectPanelBase
{
public:
    explicit TremoloPanel (EditorContext& context);
    void resized() override;

private:
    // frequency and syncFrequency share one cell, chosen by sync.
    CustomRoratySlider &depth, &frequency, &syncFrequency;
    juce::ComboBox& wave;
    juce::TextButton& sync;
};

class PitchShifterPanel : public EffectPanelBase
{
public:
    explicit PitchShifterPanel (EditorContext& context);
    void resized() override;

private:
    // pitch shows while musical is off; octave and semitones replace it while it is on.
    CustomRoratySlider &pitch, &slide, &octave, &semitones;
    juce::TextButton& musical;
};

class CombFilterPanel : public EffectPanelBase
{
public:
    explicit CombFilterPanel (EditorContext& context);
    void resized() override;

private:
    // frequency and syncFrequency share one cell here too.
    CustomRoratySlider &delay, &depth, &frequency, &syncFrequency;
    juce::ComboBox& wave;
    juce::TextButton& sync;
};
