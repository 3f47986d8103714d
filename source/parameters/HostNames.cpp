/*
 * Builds the name, value format and group path under which a host lists each parameter. Effect
 * parameters are looked up by index in one table, while synth parameters combine a table row with
 * the oscillator and LFO they belong to. Routing and node entries are composed from node names.
 * HostParameters::Tree::add() compares each path with the groups it has open, so parameters
 * created one after another must return equal ids to share a group.
 */
#include "parameters/HostNames.h"

#include "parameters/ParametersData.h"

namespace
{
using F = ValueFormat;
using HostParameters::Group;

// One effect parameter as the host sees it. effect() finds a row by comparing index, not by
// position, so the order of the rows is free as far as the lookup goes.
struct EffectRow
{
    int index;
    const char* name;
    ValueFormat format;
    Group group;
};

// The outer group of every effect parameter; the groups below are nested in it, giving ids such as
// "effects.chorus" once Tree::add() has joined the levels.
const Group effectsGroup { "effects", "Effects" };
// These must stay above effectRows, whose rows copy them during static initialisation, in order of
// definition. The empty id of none marks a parameter that sits directly in "Effects".
const Group chorus { "chorus", "Chorus" }, reverb { "reverb", "Reverb" }, delay { "delay", "Delay" },
    phaser { "phaser", "Phaser" }, distortion { "distortion", "Distortion" }, pitch { "pitchShift", "Pitch Shift" },
    decimator { "decimator", "Decimator" }, comb { "combFilter", "Comb Filter" },
    other { "other", "Other Effect Settings" }, tremolo { "tremolo", "Tremolo" }, ring { "ringMod", "Ring Modulator" },
    vibrato { "vibrato", "Vibrato" }, none { "", "" };

// In creation order, so that each effect's group is one run of the host's list. The few settings
// no effect of the network reads, and the pitch shifter's slide that sits among them, share one group.
const EffectRow effectRows[] {
    { EffectParam::chorusRate, "Chorus Rate", F::hertz, chorus },
    { EffectParam::chorusDepth, "Chorus Depth", F::percent, chorus },
    { EffectParam::chorusDelay, "Chorus Delay", F::milliseconds, chorus },
    { EffectParam::chorusFeedback, "Chorus Feedback", F::percent, chorus },
    { EffectParam::chorusMix, "Chorus Dry/Wet", F::percent, chorus },
    { EffectParam::reverbRoomSize, "Reverb Room Size", F::percent, reverb },
    { EffectParam::reverbDamping, "Reverb Damping", F::percent, reverb },
    { EffectParam::reverbWetLevel, "Reverb Wet Level", F::percent, reverb },
    { EffectParam::reverbDryLevel, "Reverb Dry Level", F::percent, reverb },
    { EffectParam::reverbWidth, "Reverb Width", F::percent, reverb },
    { EffectParam::reverbInst, "Reverb No Tail", F::onOff, reverb },
    { EffectParam::delayDryWet, "Delay Dry/Wet", F::percent, delay },
    { EffectParam::delayTime, "Delay Time", F::seconds, delay },
    { EffectParam::delayTimeSync, "Delay Synced Time", F::plain, delay },
    { EffectParam::delayFeedback, "Delay Feedback", F::percent, delay },
    { EffectParam::delaySync, "Delay Tempo Sync", F::onOff, delay },
    { EffectParam::phaserDepth, "Phaser Depth", F::percent, phaser },
    { EffectParam::phaserFeedback, "Phaser Feedback", F::percent, phaser },
    { EffectParam::phaserMix, "Phaser Dry/Wet", F::percent, phaser },
    { EffectParam::phaserDecay, "Phaser Centre", F::hertz, phaser },
    { EffectParam::phaserRate, "Phaser Rate", F::hertz, phaser },
    { EffectParam::distMode, "Distortion Mode", F::plain, distortion },
    { EffectParam::distDrive, "Distortion Drive", F::plain, distortion },
    { EffectParam::distMix, "Distortion Dry/Wet", F::percent, distortion },
    { EffectParam::distThreshold, "Distortion Threshold", F::plain, distortion },
    { EffectParam::distCutoff, "Distortion Cutoff", F::hertz, distortion },
    { EffectParam::pitchValue, "Pitch Shift Amount", F::octaves, pitch },
    { EffectParam::pitchMusicalSet, "Pitch Shift Musical", F::onOff, pitch },
    { EffectParam::pitchMusicalOctave, "Pitch Shift Octave", F::octaves, pitch },
    { EffectParam::pitchMusicalFine, "Pitch Shift Semitones", F::semitones, pitch },
    { EffectParam::rateDecimator, "Decimator Rate", F::plain, decimator },
    { EffectParam::bitDecimator, "Decimator Bits", F::bits, decimator },
    { EffectParam::cutoffDecimator, "Decimator Cutoff", F::hertz, decimator },
    { EffectParam::combFilterDelay, "Comb Filter Delay", F::plain, comb },
    { EffectParam::combFilterLfoWave, "Comb Filter LFO Wave", F::plain, comb },
    { EffectParam::combFilterLfoFreq, "Comb Filter LFO Rate", F::hertz, comb },
    { EffectParam::combFilterDepth, "Comb Filter Depth", F::percent, comb },
    { EffectParam::combFilterSync, "Comb Filter Tempo Sync", F::onOff, comb },
    { EffectParam::combFilterLfoFreqSync, "Comb Filter Synced Rate", F::plain, comb },
    { EffectParam::repeaterDivide, "Repeater Divide", F::integer, other },
    { EffectParam::pitchSlideValue, "Pitch Shift Slide", F::plain, other },
    { EffectParam::lfoFreq, "Effect LFO Rate", F::hertz, other },
    { EffectParam::lfoDepth, "Effect LFO Depth", F::plain, other },
    { EffectParam::lfoWaveType, "Effect LFO Wave", F::plain, other },
    { EffectParam::lfoSync, "Effect LFO Tempo Sync", F::onOff, other },
    { EffectParam::lfoSyncFreq, "Effect LFO Synced Rate", F::plain, other },
    { EffectParam::repeatFadeOut, "Repeater Fade Out", F::plain, other },
    { EffectParam::filterApplyEffect, "Filter Apply Effect", F::onOff, other },
    { EffectParam::tremoloWave, "Tremolo Wave", F::plain, tremolo },
    { EffectParam::tremoloFreq, "Tremolo Rate", F::hertz, tremolo },
    { EffectParam::tremoloDepth, "Tremolo Depth", F::percent, tremolo },
    { EffectParam::tremoloSync, "Tremolo Tempo Sync", F::onOff, tremolo },
    { EffectParam::tremoloFreqSync, "Tremolo Synced Rate", F::plain, tremolo },
    { EffectParam::ringLfoWave, "Ring Mod Wave", F::plain, ring },
    { EffectParam::ringLfoFreq, "Ring Mod Rate", F::hertz, ring },
    { EffectParam::ringDepth, "Ring Mod Depth", F::percent, ring },
    { EffectParam::ringMusicalSet, "Ring Mod Musical", F::onOff, ring },
    { EffectParam::ringMusicalNote, "Ring Mod Note", F::plain, ring },
    { EffectParam::ringMusicalOctave, "Ring Mod Octave", F::integer, ring },
    { EffectParam::ringMusicalFine, "Ring Mod Fine Tune", F::cents, ring },
    { EffectParam::vibratoLfoWave, "Vibrato Wave", F::plain, vibrato },
    { EffectParam::vibratoInterpolation, "Vibrato Interpolation", F::plain, vibrato },
    { EffectParam::vibratoLfoFreq, "Vibrato Rate", F::hertz, vibrato },
    { EffectParam::vibratoWidth, "Vibrato Width", F::percent, vibrato },
    { EffectParam::effectDryWet, "Effects Dry/Wet", F::percent, none },
};

// The position is the node number used by the routing and node position parameters: 0 is "In", 1
// is "Reverb". Reordering the names would relabel the routes without changing what they connect.
const char* const nodeNames[numEffectNodes] { "In", "Reverb", "Delay", "Chorus", "Phaser", "Distortion",
                                              "Decimator", "Vibrato", "Tremolo", "Pitch Shift", "Comb Filter", "Out" };

// A name and format without an index: in the tables below the position of a row is the row number
// passed to synth(), so rows must keep their order.
struct RowName
{
    const char* name;
    ValueFormat format;
};

// clang-format off
// clang-format off
const RowName envelopeRows[] { { "Attack", F::seconds }, { "Decay", F::seconds }, { "Sustain", F::percent },
                               { "Release", F::seconds }, { "Amount", F::percent }, { "Velocity", F::plain } };
// The cutoff is formatted as a share here, unlike the effects' cutoffs, which are in hertz.
const RowName filterRows[] { { "Cutoff", F::cutoffShare }, { "Resonance", F::plain }, { "Type", F::filterMode } };
const RowName oscillatorRows[] { { "Volume", F::percent }, { "Wave", F::plain }, { "Octave", F::octaves },
                                 { "Fine Tune", F::semitones }, { "Sync", F::plain } };
// Shared by all four LFOs of both oscillators; synth() puts the oscillator and the LFO's target in
// front.
const RowName lfoRows[] { { "Rate", F::hertz }, { "Synced Rate", F::plain }, { "Depth", F::plain },
                          { "Wave", F::plain }, { "Tempo Sync", F::onOff } };
// The synced time is shown as a note length here, while the delay effect's own synced time in
// effectRows is plain.
const RowName legacyDelayRows[] { { "Dry/Wet", F::percent }, { "Time", F::seconds }, { "Synced Time", F::noteLength },
                                  { "Feedback", F::percent }, { "Tempo Sync", F::onOff } };
const RowName legacyReverbRows[] { { "Dry/Wet", F::percent }, { "Room Size", F::percent }, { "Damping", F::percent },
                                   { "Width", F::percent } };
const RowName legacyChorusRows[] { { "Dry/Wet", F::percent }, { "Depth", F::percent }, { "Rate", F::hertz },
                                   { "Phase", F::plain }, { "Feedback", F::percent }, { "Type", F::chorusType } };
// These names reach the host without an oscillator prefix, so each has to be clear by itself.
const RowName algorithmRows[] { { "Ring Amount", F::percent }, { "FM Amount", F::plain }, { "Wavefront Drive", F::plain },
                                { "Glide", F::plain }, { "Master Volume", F::percent } };
// The word "Unison" is part of each name because only "Osc 1" or "Osc 2" is put in front, giving
// "Osc 1 Unison Voices".
const RowName unisonRows[] { { "Unison Voices", F::integer }, { "Unison Detune", F::cents }, { "Unison Spread", F::percent } };
// clang-format on
// clang-format on

// The four LFOs of a path act on these, in order.
const char* const lfoTargets[4] { "Amp", "Filter", "Pitch", "Sync" };

// Used by the algorithm rows and by monophonic(), so that the switch can join the same group.
const Group masterGroup { "master", "Algorithms & Master" };

// Settings programs keep for a voice effect no longer in the sound path.
HostNames::Described legacy (const juce::String& effect, const char* groupId, const RowName& row)
{
    // Row 1 of the delay table becomes "Legacy Delay Time". The inner id "delay" also occurs among
    // the effects, but Tree::add() tracks ids by their whole path, so "legacyVoiceEffects.delay"
    // and "effects.delay" remain distinct.
    return { "Legacy " + effect + " " + row.name, row.format, { { "legacyVoiceEffects", "Legacy Voice Effects" }, { groupId, "Legacy " + effect } } };
}

// The array size is deduced from the table, so adding a row needs no change here. A row outside
// the table is clamped: in the six envelope rows, -1 gives "Attack" and 9 gives "Velocity".
template <size_t n>
const RowName& rowOf (const RowName (&rows)[n], int row)
{
    return rows[(size_t) juce::jlimit (0, (int) n - 1, row)];
}
} // namespace

namespace HostNames
{
// Numbers outside the table are clamped, so a negative node reads as the first name and one too
// large as the last.
juce::String nodeName (int node) { return nodeNames[juce::jlimit (0, numEffectNodes - 1, node)]; }

// Searches the rows from the top and returns the first match, so a second row with the same index
// would have no effect.
Described effect (int valueTreeNameIndex)
{
    for (const auto& row : effectRows)
        if (row.index == valueTreeNameIndex)
        {
            Described described { row.name, row.format, { effectsGroup } };
            // Without this test, effectDryWet would open a nested group with no id and no name.
            if (row.group.id.isNotEmpty())
                described.path.push_back (row.group);
            return described;
        }

    // Reached when a parameter has no row in effectRows. Debug builds stop here; release builds
    // fall back to the raw identifier in plain format. The index must still be valid for
    // valueTreeNames.
    jassertfalse;
    return { valueTreeNames[valueTreeNameIndex], F::plain, { effectsGroup } };
}

// clang-format off
Described routingLevel (int source, int destination)
{
    // Source 1 and destination 2 give "Route Reverb > Delay Level" in the group "routing.from1".
    // If the host allows only 20 characters, abbreviate() drops "Route " and the rest fits.
    const auto from = nodeName (source);
    return { "Route " + from + " > " + nodeName (destination) + " Level", F::percent,
             { { "routing", "Routing" }, { "from" + juce::String (source), "Routing from " + from } } };
}
// clang-format on

// clang-format off
Described routingSwitch (int source, int destination)
{
    // The path equals that of routingLevel() for the same source, so switches and levels can
    // alternate in creation order without opening the group again.
    const auto from = nodeName (source);
    return { "Route " + from + " > " + nodeName (destination), F::onOff,
             { { "routing", "Routing" }, { "from" + juce::String (source), "Routing from " + from } } };
}
// clang-format on

// clang-format off
Described nodePosition (int node, char axis)
{
    // Node 1 with axis 'X' gives "Node Reverb X". All the nodes share a single group, whichever
    // axis is asked for.
    return { "Node " + nodeName (node) + " " + juce::String::charToString ((juce::juce_wchar) axis), F::integer,
             { { "routing", "Routing" }, { "nodePositions", "Node Positions" } } };
}
// clang-format on

Described synth (SynthTable table, int path, int lfo, int row)
{
    // path counts from 0 but names and ids count from 1: path 1 gives "Osc 2" and "osc2". The same
    // oscId recurs under several outer groups, which keep the full ids apart.
    const auto osc = "Osc " + juce::String (path + 1);
    const auto oscId = "osc" + juce::String (path + 1);

    // clang-format off
    // clang-format off
    switch (table)
    {
        // Path 1 and row 0 give "Osc 2 Amp Env Attack" in the group "ampEnvelopes.osc2".
        case SynthTable::ampEnvelope:
        {
            const auto& r = rowOf (envelopeRows, row);
            return { osc + " Amp Env " + r.name, r.format,
                     { { "ampEnvelopes", "Amp Envelopes" }, { oscId, osc + " Amp Envelope" } } };
        }
        // Uses the same rows as the amp envelope, so a change to envelopeRows shows in both.
        case SynthTable::filterEnvelope:
        {
            const auto& r = rowOf (envelopeRows, row);
            return { osc + " Filter Env " + r.name, r.format,
                     { { "filterEnvelopes", "Filter Envelopes" }, { oscId, osc + " Filter Envelope" } } };
        }
        case SynthTable::filter:
        {
            const auto& r = rowOf (filterRows, row);
            return { osc + " Filter " + r.name, r.format, { { "filters", "Filters" }, { oscId, osc + " Filter" } } };
        }
        case SynthTable::oscillator:
        {
            const auto& r = rowOf (oscillatorRows, row);
            return { osc + " " + r.name, r.format,
                     { { "oscillators", "Oscillators" }, { oscId, "Oscillator " + juce::String (path + 1) } } };
        }
        // The one case with three group levels. Path 0, lfo 2 and row 0 give "Osc 1 Pitch LFO
        // Rate" in "lfos.osc1.lfo3". Only the target's name is clamped; the id takes lfo as given.
        case SynthTable::lfo:
        {
            const auto& r = rowOf (lfoRows, row);
            const auto lfoName = osc + " " + lfoTargets[juce::jlimit (0, 3, lfo)] + " LFO";
            return { lfoName + " " + r.name, r.format,
                     { { "lfos", "LFOs" }, { oscId, osc + " LFOs" }, { "lfo" + juce::String (lfo + 1), lfoName } } };
        }
        case SynthTable::unison:
        {
            // Appended after every older parameter: a group of its own id, as going back into
            // "oscillators" would open that group a second time in the host's list.
            const auto& r = rowOf (unisonRows, row);
            return { osc + " " + r.name, r.format,
                     { { "oscillatorUnison", "Oscillators" }, { oscId, "Oscillator " + juce::String (path + 1) + " Unison" } } };
        }
        // The legacy tables exist once rather than per oscillator, so path plays no part in their
        // names or groups.
        case SynthTable::legacyDelay: return legacy ("Delay", "delay", rowOf (legacyDelayRows, row));
        case SynthTable::legacyReverb: return legacy ("Reverb", "reverb", rowOf (legacyReverbRows, row));
        case SynthTable::legacyChorus: return legacy ("Chorus", "chorus", rowOf (legacyChorusRows, row));
        case SynthTable::algorithm:
        {
            const auto& r = rowOf (algorithmRows, row);
            return { r.name, r.format, { masterGroup } };
        }
    }
    // clang-format on
    // clang-format on

    jassertfalse;
    // The switch handles every SynthTable value, so only a number outside the enumeration gets
    // here. The result has no name and an empty path, which Tree::add() asserts against.
    return {};
}

// Has no table row of its own. Created next to the algorithm parameters it joins their group;
// created elsewhere it would open "master" a second time.
Described monophonic() { return { "Monophonic", F::onOff, { masterGroup } }; }
} // namespace HostNames
