/*
 * Builds the ten effect panels and places their controls. Each constructor creates its controls
 * through the base class, which binds them and notes which ones Rand may roll. Each resized asks
 * layOutCommon for the grid and puts the controls in its cells. Where a switch swaps knobs,
 * resized also sets their visibility, and followToggles makes a change of the switch run resized
 * again. The pixel examples below assume a panel of 100 by 430, which gives t = 30, a = 80, half =
 * 40 and q = 100.
 */
#include "editor/panels/effects/EffectPanels.h"

#include "effects/EffectProcessData.h"
#include "parameters/EffectParameters.h"
#include "parameters/ParametersData.h"

namespace
{
constexpr bool rolled = true, kept = false; // whether "Rand" changes the control
constexpr int toggleHeight = 20;

// Exactly one of the two is visible afterwards, so knobs that share a cell neither draw over each
// other nor take each other's clicks.
void showOneOf (juce::Component& whenOff, juce::Component& whenOn, bool on)
{
    whenOff.setVisible (! on);
    whenOn.setVisible (on);
}
} // namespace

//==================================================================================================
ReverbePanel::ReverbePanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::reverb),
      room (addKnob ("Room", EffectParameters::id (EffectParam::reverbRoomSize), rolled)),
      damp (addKnob ("Damp", EffectParameters::id (EffectParam::reverbDamping), rolled)),
      wet (addKnob ("Wet", EffectParameters::id (EffectParam::reverbWetLevel), rolled)),
      dry (addKnob ("Dry", EffectParameters::id (EffectParam::reverbDryLevel), rolled)),
      width (addKnob ("Width", EffectParameters::id (EffectParam::reverbWidth), rolled)),
      noTail (addToggle ("No Tail", EffectParameters::id (EffectParam::reverbInst)))
{
    // The switch swaps no knobs here, so a change of it only repeats the same layout.
    followToggles();
}

void ReverbePanel::resized()
{
    const auto grid = layOutCommon();
    room.setBounds (grid.left (1));
    damp.setBounds (grid.right (1));
    wet.setBounds (grid.left (2));
    dry.setBounds (grid.right (2));
    // The fifth knob has no partner and takes the middle of row 3, x 30 to 70.
    width.setBounds (grid.centre (3));
    // The switch hangs below the knob and reaches into row 4: row 3 ends at 330, so it spans 335
    // to 355 and stays above the Rand button, which starts at 371.
    noTail.setBounds (width.getX(), width.getBottom() + 5, width.getWidth(), toggleHeight);
}

//==================================================================================================
DelayPanel::DelayPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::delay),
      dryWet (addKnob ("DryWet", EffectParameters::id (EffectParam::delayDryWet), rolled)),
      delayTime (addKnob ("Delay", EffectParameters::id (EffectParam::delayTime), rolled)),
      syncTime (addKnob ("Sync", EffectParameters::id (EffectParam::delayTimeSync), rolled)),
      feedback (addKnob ("FeedB", EffectParameters::id (EffectParam::delayFeedback), rolled)),
      sync (addToggle ("Sync", EffectParameters::id (EffectParam::delaySync)))
{
    followToggles();
}

// Rand rolls both time knobs, the hidden one too, so flipping the switch after a roll brings up a
// value that was rolled as well.
void DelayPanel::resized()
{
    const auto grid = layOutCommon();
    dryWet.setBounds (grid.left (1));
    feedback.setBounds (grid.right (1));
    // The free time and the synced time occupy the same cell, and the last line of this method
    // decides which one shows.
    delayTime.setBounds (grid.centre (2));
    syncTime.setBounds (grid.centre (2));
    const auto cell = grid.centre (2);
    // Row 3 holds no knob in this panel, so the switch can use its upper part: row 2 ends at 230
    // and the switch spans 243 to 263.
    sync.setBounds (cell.getX(), cell.getBottom() + 13, cell.getWidth(), toggleHeight);
    showOneOf (delayTime, syncTime, isOn (sync));
}

//==================================================================================================
ChorusPanel::ChorusPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::chorus),
      rate (addKnob ("Rate", EffectParameters::id (EffectParam::chorusRate), rolled)),
      depth (addKnob ("Depth", EffectParameters::id (EffectParam::chorusDepth), rolled)),
      delay (addKnob ("CDelay", EffectParameters::id (EffectParam::chorusDelay), rolled)),
      feedback (addKnob ("FeedBack", EffectParameters::id (EffectParam::chorusFeedback), rolled)),
      mix (addKnob ("Dry/Wet", EffectParameters::id (EffectParam::chorusMix), rolled))
{
}

// There is no switch here, so the layout depends on the size alone and the constructor has no need
// of followToggles.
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
      depth (addKnob ("Depth", EffectParameters::id (EffectParam::phaserDepth), rolled)),
      feedback (addKnob ("FeedBack", EffectParameters::id (EffectParam::phaserFeedback), rolled)),
      mix (addKnob ("Dry/Wet", EffectParameters::id (EffectParam::phaserMix), rolled)),
      centre (addKnob ("Center", EffectParameters::id (EffectParam::phaserDecay), rolled)),
      rate (addKnob ("Rate", EffectParameters::id (EffectParam::phaserRate), rolled))
{
}

// The positions differ from the order in which the knobs were added. That order, depth first and
// rate last, is the one in which Rand rolls them.
void PhaserPanel::resized()
{
    const auto grid = layOutCommon();
    depth.setBounds (grid.left (1));
    feedback.setBounds (grid.right (1));
    rate.setBounds (grid.left (2));
    // The member centre is the knob captioned "Center", bound to the phaserDecay parameter, while
    // grid.centre names a cell.
    centre.setBounds (grid.right (2));
    mix.setBounds (grid.centre (3));
}

//==================================================================================================
DistortionPanel::DistortionPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::distortion),
      drive (addKnob ("Drive", EffectParameters::id (EffectParam::distDrive), rolled)),
      mix (addKnob ("Dry/Wet", EffectParameters::id (EffectParam::distMix), rolled)),
      threshold (addKnob ("Trhs/Vol", EffectParameters::id (EffectParam::distThreshold), rolled)),
      mode (addChoice (EffectParameters::id (EffectParam::distMode), distChoicesStr, rolled)),
      cutoff (addKnob ("CutOff", EffectParameters::id (EffectParam::distCutoff), kept))
{
}

void DistortionPanel::resized()
{
    const auto grid = layOutCommon();
    // The box uses the full control width of row 1 with 13 pixels free above and below: q = 100
    // makes it 74 high, from y = 43 to 117. A row under 26 pixels leaves it no height.
    mode.setBounds (10, grid.t + 13, grid.a, juce::jmax (grid.q - 26, 0));
    drive.setBounds (grid.left (2));
    mix.setBounds (grid.right (2));
    threshold.setBounds (grid.left (3));
    // This knob was added as kept, so Rand changes everything on the panel except the cutoff.
    cutoff.setBounds (grid.right (3));
}

//==================================================================================================
DecimatorPanel::DecimatorPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::decimator),
      rate (addKnob ("Rate", EffectParameters::id (EffectParam::rateDecimator), rolled)),
      bits (addKnob ("Bit", EffectParameters::id (EffectParam::bitDecimator), rolled)),
      cutoff (addKnob ("CutOff", EffectParameters::id (EffectParam::cutoffDecimator), kept))
{
}

// Three knobs in one column, each 40 pixels wide. Rand rolls the upper two and keeps the cutoff.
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
      width (addKnob ("Width", EffectParameters::id (EffectParam::vibratoWidth), rolled)),
      frequency (addKnob ("Freq", EffectParameters::id (EffectParam::vibratoLfoFreq), rolled)),
      wave (addChoice (EffectParameters::id (EffectParam::vibratoLfoWave), LFOWaveName, kept)),
      interpolation (addChoice (EffectParameters::id (EffectParam::vibratoInterpolation), interpolationItemsUI, kept))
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
    // Two boxes and their gaps fill the row exactly: with q = 100 each box is 46 high, and 2 + 46
    // + 4 + 46 + 2 = 100. The first spans 232 to 278, the second 282 to 328.
    const auto boxHeight = juce::jmax (grid.q / 2 - 4, 0);
    wave.setBounds (10, row + 2, grid.a, boxHeight);
    interpolation.setBounds (10, row + 2 + boxHeight + 4, grid.a, boxHeight);
}

//==================================================================================================
TremoloPanel::TremoloPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::tremolo),
      depth (addKnob ("Depth", EffectParameters::id (EffectParam::tremoloDepth), rolled)),
      frequency (addKnob ("Freq", EffectParameters::id (EffectParam::tremoloFreq), rolled)),
      syncFrequency (addKnob ("SyncFreq", EffectParameters::id (EffectParam::tremoloFreqSync), rolled)),
      wave (addChoice (EffectParameters::id (EffectParam::tremoloWave), LFOWaveName, rolled)),
      sync (addToggle ("Sync", EffectParameters::id (EffectParam::tremoloSync)))
{
    followToggles();
}

void TremoloPanel::resized()
{
    const auto grid = layOutCommon();
    // Row 1 holds only the wave box, 15 pixels in from the row's top and bottom: y 45 to 115, with
    // a width of 72.
    wave.setBounds (14, grid.t + 15, juce::jmax (grid.a - 8, 0), juce::jmax (grid.q - 30, 0));
    frequency.setBounds (grid.left (2));
    // Shares the cell of the free frequency; the depth knob beside them stays visible in both
    // modes.
    syncFrequency.setBounds (grid.left (2));
    depth.setBounds (grid.right (2));
    // Placed 10 pixels below row 2, at y 240 to 260, in the otherwise empty row 3.
    sync.setBounds (23, grid.rowTop (2) + grid.q + 10, juce::jmax (grid.a - 26, 0), toggleHeight);
    showOneOf (frequency, syncFrequency, isOn (sync));
}

//==================================================================================================
PitchShifterPanel::PitchShifterPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::pitchShift),
      pitch (addKnob ("Pitch", EffectParameters::id (EffectParam::pitchValue), rolled)),
      slide (addKnob ("Down/Up", EffectParameters::id (EffectParam::pitchSlideValue), rolled)),
      octave (addKnob ("Octave", EffectParameters::id (EffectParam::pitchMusicalOctave), rolled)),
      semitones (addKnob ("Semi", EffectParameters::id (EffectParam::pitchMusicalFine), rolled)),
      musical (addToggle ("Musical", EffectParameters::id (EffectParam::pitchMusicalSet)))
{
    followToggles();
}

void PitchShifterPanel::resized()
{
    const auto grid = layOutCommon();
    const auto w = grid.w;
    // Leaves about a third of the row free above and below the switch: q = 100 gives f = 32 and a
    // switch 36 high, starting at y = 62. Unlike the switches with a fixed height, this one grows
    // with the panel.
    const auto f = (int) (grid.q * 1.6 / 5);
    musical.setBounds (w / 7 + 10, grid.t + f, juce::jmax (grid.a - 2 * (w / 7), 0), juce::jmax (grid.q - 2 * f, 0));
    // The pitch knob overlaps both knobs placed next: it spans x 30 to 70, they span 13 to 47 and
    // 53 to 87. They must therefore never show together with it.
    pitch.setBounds (grid.centre (2));
    octave.setBounds (grid.left (2));
    semitones.setBounds (grid.right (2));
    slide.setBounds (grid.centre (3));

    // One knob gives way to two, so the visibility is set directly instead of through showOneOf.
    // The slide knob is not part of the swap. Rand rolls all four, whichever are showing.
    const auto on = isOn (musical);
    pitch.setVisible (! on);
    octave.setVisible (on);
    semitones.setVisible (on);
}

//==================================================================================================
CombFilterPanel::CombFilterPanel (EditorContext& c)
    : EffectPanelBase (c, EffectNode::combFilter),
      delay (addKnob ("", EffectParameters::id (EffectParam::combFilterDelay), rolled)),
      depth (addKnob ("Depth", EffectParameters::id (EffectParam::combFilterDepth), kept)),
      frequency (addKnob ("Freq", EffectParameters::id (EffectParam::combFilterLfoFreq), kept)),
      syncFrequency (addKnob ("SyncFreq", EffectParameters::id (EffectParam::combFilterLfoFreqSync), kept)),
      wave (addChoice (EffectParameters::id (EffectParam::combFilterLfoWave), LFOWaveName, kept)),
      sync (addToggle ("Sync", EffectParameters::id (EffectParam::combFilterSync)))
{
    followToggles();
}

void CombFilterPanel::resized()
{
    const auto grid = layOutCommon();
    // The only control on this panel that Rand rolls; the others were added as kept, and switches
    // are not rolled.
    delay.setBounds (grid.centre (1));
    wave.setBounds (14, grid.rowTop (2), juce::jmax (grid.a - 8, 0), juce::jmax (grid.q - 30, 0));
    // Row 3 is raised by 15 pixels to make room for the switch under it. The wave box ends at 200,
    // the knobs span 215 to 315 and the switch 325 to 345, clear of the Rand button at 371.
    const auto y = grid.rowTop (3) - 15;
    // The widths match those of grid.left and grid.right; the cells are written out because those
    // methods cannot shift a row upwards.
    frequency.setBounds (13, y, juce::jmax (grid.half - 6, 0), grid.q);
    syncFrequency.setBounds (13, y, juce::jmax (grid.half - 6, 0), grid.q);
    depth.setBounds (grid.half + 13, y, juce::jmax (grid.a - grid.half - 6, 0), grid.q);
    sync.setBounds (23, grid.rowTop (3) + grid.q - 5, juce::jmax (grid.a - 26, 0), toggleHeight);
    showOneOf (frequency, syncFrequency, isOn (sync));
}
