#include "editor/panels/effects/EffectPanels.h"

#include "core/ParametersData.h"
#include "effects/EffectProcessData.h"

namespace
{
constexpr bool rolled = true, kept = false; // whether "Rand" changes the control
constexpr int toggleHeight = 20;

void showOneOf (juce::Component& whenOff, juce::Component& whenOn, bool on)
{
    whenOff.setVisible (! on);
    whenOn.setVisible (on);
}
} // namespace

//==================================================================================================
ReverbePanel::ReverbePanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::reverb),
      room (addKnob ("Room", "REVERBROOMSIZE", rolled)),
      damp (addKnob ("Damp", "REVERBDAMPING", rolled)),
      wet (addKnob ("Wet", "REVERBWETLEVEL", rolled)),
      dry (addKnob ("Dry", "REVERBDRYLEVEL", rolled)),
      width (addKnob ("Width", "REVERBWIDTH", rolled)),
      noTail (addToggle ("No Tail", "REVERBINST"))
{
    followToggles();
}

void ReverbePanel::resized()
{
    const auto grid = layOutCommon();
    room.setBounds (grid.left (1));
    damp.setBounds (grid.right (1));
    wet.setBounds (grid.left (2));
    dry.setBounds (grid.right (2));
    width.setBounds (grid.centre (3));
    noTail.setBounds (width.getX(), width.getBottom() + 5, width.getWidth(), toggleHeight);
}

//==================================================================================================
DelayPanel::DelayPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::delay),
      dryWet (addKnob ("DryWet", "DELAYDREYWETDELAY", rolled)),
      delayTime (addKnob ("Delay", "DELAYTIMEDELAY", rolled)),
      syncTime (addKnob ("Sync", "DELAYTIMEDELAYSYNC", rolled)),
      feedback (addKnob ("FeedB", "DELAYFEEDBACKDELAY", rolled)),
      sync (addToggle ("Sync", "DELAYSYNC"))
{
    followToggles();
}

void DelayPanel::resized()
{
    const auto grid = layOutCommon();
    dryWet.setBounds (grid.left (1));
    feedback.setBounds (grid.right (1));
    delayTime.setBounds (grid.centre (2));
    syncTime.setBounds (grid.centre (2));
    const auto cell = grid.centre (2);
    sync.setBounds (cell.getX(), cell.getBottom() + 13, cell.getWidth(), toggleHeight);
    showOneOf (delayTime, syncTime, isOn (sync));
}

//==================================================================================================
ChorusPanel::ChorusPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::chorus),
      rate (addKnob ("Rate", "CHORUSRATE", rolled)),
      depth (addKnob ("Depth", "CHORUSDEPTH", rolled)),
      delay (addKnob ("CDelay", "CHORUSDELAY", rolled)),
      feedback (addKnob ("FeedBack", "CHORUSFEEDBACK", rolled)),
      mix (addKnob ("Dry/Wet", "CHORUSMIX", rolled))
{
}

void ChorusPanel::resized()
{
    const auto grid = layOutCommon();
    rate.setBounds (grid.left (1));
    depth.setBounds (grid.right (1));
    delay.setBounds (grid.left (2));
    feedback.setBounds (grid.right (2));
    mix.setBounds (grid.centre (3));
}

//==================================================================================================
PhaserPanel::PhaserPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::phaser),
      depth (addKnob ("Depth", "PHASERDEPTH", rolled)),
      feedback (addKnob ("FeedBack", "PHASERPEEDBAC", rolled)),
      mix (addKnob ("Dry/Wet", "PHASERMIX", rolled)),
      centre (addKnob ("Center", "PHASERDECAY", rolled)),
      rate (addKnob ("Rate", "PHASERRATE", rolled))
{
}

void PhaserPanel::resized()
{
    const auto grid = layOutCommon();
    depth.setBounds (grid.left (1));
    feedback.setBounds (grid.right (1));
    rate.setBounds (grid.left (2));
    centre.setBounds (grid.right (2));
    mix.setBounds (grid.centre (3));
}

//==================================================================================================
DistortionPanel::DistortionPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::distortion),
      drive (addKnob ("Drive", "DISTDRIVE", rolled)),
      mix (addKnob ("Dry/Wet", "DISTMIX", rolled)),
      threshold (addKnob ("Trhs/Vol", "DISTTRESHOLD", rolled)),
      mode (addChoice ("DISTMODE", distChoicesStr, rolled)),
      cutoff (addKnob ("CutOff", "DISTCUTOFF", kept))
{
}

void DistortionPanel::resized()
{
    const auto grid = layOutCommon();
    mode.setBounds (10, grid.t + 13, grid.a, juce::jmax (grid.q - 26, 0));
    drive.setBounds (grid.left (2));
    mix.setBounds (grid.right (2));
    threshold.setBounds (grid.left (3));
    cutoff.setBounds (grid.right (3));
}

//==================================================================================================
DecimatorPanel::DecimatorPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::decimator),
      rate (addKnob ("Rate", "RATEDECIMATOR", rolled)),
      bits (addKnob ("Bit", "BITDECIMATOR", rolled)),
      cutoff (addKnob ("CutOff", "CUTOFFDECIMATOR", kept))
{
}

void DecimatorPanel::resized()
{
    const auto grid = layOutCommon();
    rate.setBounds (grid.centre (1));
    bits.setBounds (grid.centre (2));
    cutoff.setBounds (grid.centre (3));
}

//==================================================================================================
VibratoPanel::VibratoPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::vibrato),
      width (addKnob ("Width", "VIBRATOWIDTH", rolled)),
      frequency (addKnob ("Freq", "VIBRATOLFOFREQ", rolled)),
      wave (addChoice ("VIBRATOLFOWAVE", LFOWaveName, kept)),
      interpolation (addChoice ("VIBRATOINTERPOLATION", interpolationItemsUI, kept))
{
}

void VibratoPanel::resized()
{
    const auto grid = layOutCommon();
    width.setBounds (grid.centre (1));
    frequency.setBounds (grid.centre (2));

    // The third row holds the two free choices, one above the other, as wide as the Distortion
    // panel's box so that "Linear" and "Cubic" fit beside the arrow.
    const auto row = grid.rowTop (3);
    const auto boxHeight = juce::jmax (grid.q / 2 - 4, 0);
    wave.setBounds (10, row + 2, grid.a, boxHeight);
    interpolation.setBounds (10, row + 2 + boxHeight + 4, grid.a, boxHeight);
}

//==================================================================================================
TremoloPanel::TremoloPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::tremolo),
      depth (addKnob ("Depth", "TREMOLODEPTH", rolled)),
      frequency (addKnob ("Freq", "TREMOLOFREQ", rolled)),
      syncFrequency (addKnob ("SyncFreq", "TREMOLOFREQSYNC", rolled)),
      wave (addChoice ("TREMOLOFWAVE", LFOWaveName, rolled)),
      sync (addToggle ("Sync", "TREMOLOSYNC"))
{
    followToggles();
}

void TremoloPanel::resized()
{
    const auto grid = layOutCommon();
    wave.setBounds (14, grid.t + 15, juce::jmax (grid.a - 8, 0), juce::jmax (grid.q - 30, 0));
    frequency.setBounds (grid.left (2));
    syncFrequency.setBounds (grid.left (2));
    depth.setBounds (grid.right (2));
    sync.setBounds (23, grid.rowTop (2) + grid.q + 10, juce::jmax (grid.a - 26, 0), toggleHeight);
    showOneOf (frequency, syncFrequency, isOn (sync));
}

//==================================================================================================
PitchShifterPanel::PitchShifterPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::pitchShift),
      pitch (addKnob ("Pitch", "PITCHVALUE", rolled)),
      slide (addKnob ("Down/Up", "PITCHSLIDEVALUE", rolled)),
      octave (addKnob ("Octave", "PITCHMUSICALOCTAVE", rolled)),
      semitones (addKnob ("Semi", "PITCHMUSICALFINE", rolled)),
      musical (addToggle ("Musical", "PITCHMUSICALSET"))
{
    followToggles();
}

void PitchShifterPanel::resized()
{
    const auto grid = layOutCommon();
    const auto w = grid.w;
    const auto f = (int) (grid.q * 1.6 / 5);
    musical.setBounds (w / 7 + 10, grid.t + f, juce::jmax (grid.a - 2 * (w / 7), 0), juce::jmax (grid.q - 2 * f, 0));
    pitch.setBounds (grid.centre (2));
    octave.setBounds (grid.left (2));
    semitones.setBounds (grid.right (2));
    slide.setBounds (grid.centre (3));

    const auto on = isOn (musical);
    pitch.setVisible (! on);
    octave.setVisible (on);
    semitones.setVisible (on);
}

//==================================================================================================
CombFilterPanel::CombFilterPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::combFilter),
      delay (addKnob ("", "COMBFILTERDELAY", rolled)),
      depth (addKnob ("Depth", "COMBFILTERDEPTH", kept)),
      frequency (addKnob ("Freq", "COMBFILTERLFOFREQ", kept)),
      syncFrequency (addKnob ("SyncFreq", "COMBFILTERLFOFREQSYNC", kept)),
      wave (addChoice ("COMBFILTERLFOWAVE", LFOWaveName, kept)),
      sync (addToggle ("Sync", "COMBFILTERSYNC"))
{
    followToggles();
}

void CombFilterPanel::resized()
{
    const auto grid = layOutCommon();
    delay.setBounds (grid.centre (1));
    wave.setBounds (14, grid.rowTop (2), juce::jmax (grid.a - 8, 0), juce::jmax (grid.q - 30, 0));
    const auto y = grid.rowTop (3) - 15;
    frequency.setBounds (13, y, juce::jmax (grid.half - 6, 0), grid.q);
    syncFrequency.setBounds (13, y, juce::jmax (grid.half - 6, 0), grid.q);
    depth.setBounds (grid.half + 13, y, juce::jmax (grid.a - grid.half - 6, 0), grid.q);
    sync.setBounds (23, grid.rowTop (3) + grid.q - 5, juce::jmax (grid.a - 26, 0), toggleHeight);
    showOneOf (frequency, syncFrequency, isOn (sync));
}
