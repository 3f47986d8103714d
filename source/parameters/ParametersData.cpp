/*
 * Holds the constant tables that parameters are created from: rows for the synthesiser, choice
 * lists with their note lengths, and the effect definitions. Everything here is built once during
 * static initialisation, in the order it is written. That order matters for the effect table,
 * whose builder functions measure the choice lists and keep pointers to them, so the lists must
 * stand above it. Synthesiser rows carry their own identifier, while effect rows carry an index
 * into valueTreeNames. Several tables are tied together only by position, so inserting or
 * reordering entries in one means changing its partners too.
 */
#include "ParametersData.h"

// The parameter catalogue. Identifiers and display names are the plug-in's public contract with
// hosts and preset files: keep them exactly as they are, spelling included.

const std::vector<ParametersData> envAmpParData[2] = {
    {
        { "attackEnvAmp", "A", 0.01f, 5.0f, 0.0f, 0.0f, "s" },
        { "decayEnvAmp", "D", 0.1f, 2.0f, 0.8f, 0.0f, "s" },
        { "sustainEnvAmp", "S", 0.1f, 1.0f, 0.8f, 0.0f, "" },
        { "releaseEnvAmp", "R", 0.01f, 5.0f, 0.8f, 0.0f, "s" },
        { "envGainEnvAmp", "Env", 0.01f, 1.0f, 0.8f, 0.0f, nullptr },
        { "envVelEnvAmp", "Vel", 0.01f, 5.0f, 0.8f, 0.0f, nullptr },
    },
    {
        { "attackEnvAmp2", "A", 0.01f, 5.0f, 0.0f, 0.0f, "s" },
        { "decayEnvAmp2", "D", 0.1f, 2.0f, 0.8f, 0.0f, "s" },
        { "sustainEnvAmp2", "S", 0.1f, 1.0f, 0.8f, 0.0f, "" },
        { "releaseEnvAmp2", "R", 0.01f, 5.0f, 0.8f, 0.0f, "s" },
        { "envGainEnvAmp2", "Env", 0.01f, 1.0f, 0.8f, 0.0f, nullptr },
        { "envVelEnvAmp2", "Vel", 0.01f, 5.0f, 0.8f, 0.0f, nullptr },
    },
};

// Both paths list their rows in the same order, so a row number means the same control in either.
// The identifiers are not spelled evenly ("attackEnvFlter" and "decayEnnvFilter" beside
// "sustainEnvFilter"), so take them from the table instead of composing them from a pattern. The
// velocity row reaches 100 here but 5 in the amplitude envelope, so the two envelope tables cannot
// share one set of ranges.
const std::vector<ParametersData> envFilterParData[2] = {
    {
        { "attackEnvFlter", "A", 0.01f, 5.0f, 0.0f, 0.0f, "s" },
        { "decayEnnvFilter", "D", 0.1f, 2.0f, 0.8f, 0.0f, "s" },
        { "sustainEnvFilter", "S", 0.1f, 1.0f, 0.8f, 0.0f, "" },
        { "releaseEnvFilter", "R", 0.01f, 5.0f, 0.8f, 0.0f, "s" },
        { "envGainEnvFilter", "Env", 0.01f, 1.0f, 0.8f, 0.0f, nullptr },
        { "envVelEnvFilter", "Vel", 0.01f, 100.0f, 0.8f, 0.0f, nullptr },
    },
    {
        { "attackEnvFlter2", "A", 0.01f, 5.0f, 0.0f, 0.0f, "s" },
        { "decayEnnvFilter2", "D", 0.1f, 2.0f, 0.8f, 0.0f, "s" },
        { "sustainEnvFilter2", "S", 0.1f, 1.0f, 0.8f, 0.0f, "" },
        { "releaseEnvFilter2", "R", 0.01f, 5.0f, 0.8f, 0.0f, "s" },
        { "envGainEnvFilter2", "Env", 0.01f, 1.0f, 0.8f, 0.0f, nullptr },
        { "envVelEnvFilter2", "Vel", 0.01f, 100.0f, 0.8f, 0.0f, nullptr },
    },
};

// Cutoff is a plain number from 0.001 to 1, not hertz, unlike the effect cutoffs further down,
// which run from 100 to 20000. The type row has step 1 over 0 to 2, which gives three whole
// values, as many as filterType has entries.
const std::vector<ParametersData> fiterParData[2] = {
    {
        { "cutoff", "Freq.", 0.001f, 1.0f, 0.99f, 0.0f, nullptr },
        { "q", "Q", 0.01f, 1.0f, 0.3f, 0.0f, nullptr },
        { "ftype", "Type", 0.0f, 2.0f, 0.0f, 1.0f, nullptr },
    },
    {
        { "cutoff2", "Freq.", 0.001f, 1.0f, 0.99f, 0.0f, nullptr },
        { "q2", "Q", 0.01f, 1.0f, 0.3f, 0.0f, nullptr },
        { "ftype2", "Type", 0.0f, 2.0f, 0.0f, 1.0f, nullptr },
    },
};

// The paths are not copies of each other: the wave row ends at 4 in the first path (five choices)
// and at 3 in the second (four choices), so a wave index of 4 fits only the first. The volume
// identifiers also break the pattern of a bare name and a "2" suffix: adding "2" to "volumeosc1"
// would give "volumeosc12", not "volumeosc2".
const std::vector<ParametersData> oscGenParData[2] = {
    {
        { "volumeosc1", "Vol", 0.0f, 1.0f, 1.0f, 0.0f, nullptr },
        { "waveselect", "Wave", 0.0f, 4.0f, 0.0f, 2.0f, nullptr },
        { "ocatave", "Oct.", -2.0f, 2.0f, 0.0f, 1.0f, nullptr },
        { "finetune", "Fine", -12.0f, 12.0f, 0.0f, 0.0f, nullptr },
        { "oscsync", "Sync", 1.0f, 12.0f, 1.0f, 0.0f, nullptr },
    },
    {
        { "volumeosc2", "Vol", 0.0f, 1.0f, 1.0f, 0.0f, nullptr },
        { "waveselect2", "Wave", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
        { "ocatave2", "Oct.", -2.0f, 2.0f, 0.0f, 1.0f, nullptr },
        { "finetune2", "Fine", -12.0f, 12.0f, 0.0f, 0.0f, nullptr },
        { "oscsync2", "Sync", 1.0f, 12.0f, 1.0f, 0.0f, nullptr },
    },
};

// Indexed [path][LFO][row], with the rows in the order rate, synced rate, depth, type and sync
// switch. The depth maximum depends on the LFO, 1, 1, 10 and 6 in turn, and is the same in both
// paths, so a depth value cannot be carried from one LFO to another unscaled. The LFO number sits
// inside the synced rate's identifier ("lforate2sync") but at the end of the switch's
// ("lfosync2"), so one rule for appending it does not produce both.
const std::vector<ParametersData> LFOParData[2][4] = {
    {
        {
            { "lforate", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "lforatesync", "----", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "lfodept", "LFO Dept", 0.0f, 1.0f, 0.0f, 0.0f, nullptr },
            { "lfotypr", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "lfosync", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
        {
            { "lforate2", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "lforate2sync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "lfodept2", "LFO Dept", 0.0f, 1.0f, 0.0f, 0.0f, nullptr },
            { "lfotypr2", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "lfosync2", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
        {
            { "lforate3", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "lforate3sync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "lfodept3", "LFO Dept", 0.0f, 10.0f, 0.0f, 0.0f, nullptr },
            { "lfotypr3", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "lfosync3", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
        {
            { "lforate4", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "lforate4sync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "lfodept4", "LFO Dept", 0.0f, 6.0f, 0.0f, 0.0f, nullptr },
            { "lfotypr4", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "lfosync4", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
    },
    {
        {
            { "_2lforate", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "_2lforatesync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "_2lfodept", "LFO Dept", 0.0f, 1.0f, 0.0f, 0.0f, nullptr },
            { "_2lfotypr", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "_2lfosync", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
        {
            { "_2lforate2", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "_2lforate2sync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "_2lfodept2", "LFO Dept", 0.0f, 1.0f, 0.0f, 0.0f, nullptr },
            { "_2lfotypr2", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "_2lfosync2", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
        {
            { "_2lforate3", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "_2lforate3sync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "_2lfodept3", "LFO Dept", 0.0f, 10.0f, 0.0f, 0.0f, nullptr },
            { "_2lfotypr3", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "_2lfosync3", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
        {
            { "_2lforate4", "LFO Rate", 0.0f, 10.0f, 0.0f, 0.0f, "Hz" },
            { "_2lforate4sync", "Sync", 0.0f, 7.0f, 0.0f, 2.0f, nullptr },
            { "_2lfodept4", "LFO Dept", 0.0f, 6.0f, 0.0f, 0.0f, nullptr },
            { "_2lfotypr4", "LFO Type", 0.0f, 3.0f, 0.0f, 2.0f, nullptr },
            { "_2lfosync4", "LFO Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
        },
    },
};

// The free and the synced time share the display name "D. Time", so only the identifier tells them
// apart. The dry/wet row has the unit "%" but a range of 0 to 1: a quarter is held as 0.25, and 25
// would be out of range. The trailing space in its name is part of the name.
const std::vector<ParametersData> DelayParData = {
    { "dreywetdelay", "Dry Wet ", 0.0f, 1.0f, 0.0f, 0.0f, "%" },
    { "timedelay", "D. Time", 0.0f, 2.0f, 0.5f, 0.0f, nullptr },
    { "timedelaysync", "D. Time", 0.0f, 7.0f, 0.0f, 1.0f, nullptr },
    { "feedbackdelay", "Feed Back", 0.0f, 1.0f, 0.2f, 0.0f, nullptr },
    { "delaysync", "Delay Sync", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
};

// Three of these identifiers have no prefix naming the reverb, so a new parameter elsewhere must
// not reuse "roomSize", "damping" or "width". Identifiers are compared with case, so "roomsize"
// would not find the first of them.
const std::vector<ParametersData> ReverbParData = {
    { "drywetreverb", "Dry Wet ", 0.0f, 1.0f, 0.0f, 0.0f, "%" },
    { "roomSize", "Room Size", 0.0f, 1.0f, 0.2f, 0.0f, nullptr },
    { "damping", "Damp", 0.0f, 1.0f, 0.2f, 0.0f, nullptr },
    { "width", "Width", 0.0f, 1.0f, 0.2f, 0.0f, nullptr },
};

// Feedback ends at 0.98, where the delay table allows 1. Moving a bound also changes what recorded
// automation means, because hosts store normalised values: on a linear range 0.5 gives 0.49 here,
// and would give 0.5 if the maximum became 1.
const std::vector<ParametersData> ChorusFlangerParData = {
    { "drywetchorusfla", "Dry Wet ", 0.0f, 1.0f, 0.0f, 0.0f, "%" },
    { "depthchorus", "Depth", 0.0f, 1.0f, 0.1f, 0.0f, nullptr },
    { "ratechorus", "Rate", 0.0f, 20.0f, 10.0f, 0.0f, nullptr },
    { "phaseoffsetchorus", "Phase", 0.0f, 1.0f, 0.0f, 0.0f, nullptr },
    { "feedbackchorus", "FeedBack", 0.0f, 0.98f, 0.1f, 0.0f, nullptr },
    { "cftype", "type", 0.0f, 1.0f, 0.0f, 1.0f, nullptr },
};

// The ranges differ widely from row to row (fm reaches 8, wvefront stops at 0.99, volumegen
// reaches 2), so equal normalised values are far apart in plain units. The master volume's default
// of 0.5 is a quarter of its range, not the middle.
const std::vector<ParametersData> AlgorithmParData = {
    { "ring", "Ring ", 0.0f, 1.0f, 0.0f, 0.0f, nullptr },
    { "fm", "FM ", 0.0f, 8.0f, 0.0f, 0.0f, nullptr },
    { "wvefront", "WF-D ", 0.0f, 0.99f, 0.0f, 0.0f, nullptr },
    { "gliss", "Gliss ", 0.0f, 1.0f, 0.1f, 0.0f, nullptr },
    { "volumegen", "M-Vol", 0.0f, 2.0f, 0.5f, 0.0f, nullptr },
};

// Detune is the whole width in cents from the lowest unison oscillator to the highest; spread is
// the stereo width they are panned across, as a share of hard left to hard right.
const std::vector<ParametersData> unisonParData[2] = {
    {
        { "unisonvoices", "Voices", 1.0f, 8.0f, 1.0f, 1.0f, nullptr },
        { "unisondetune", "Detune", 0.0f, 100.0f, 0.0f, 0.0f, "ct" },
        { "unisonspread", "Spread", 0.0f, 1.0f, 0.0f, 0.0f, "%" },
    },
    {
        { "unisonvoices2", "Voices", 1.0f, 8.0f, 1.0f, 1.0f, nullptr },
        { "unisondetune2", "Detune", 0.0f, 100.0f, 0.0f, 0.0f, "ct" },
        { "unisonspread2", "Spread", 0.0f, 1.0f, 0.0f, 0.0f, "%" },
    },
};

// Entry i is the label of syncValues[i], and the compiler does not check that the two stay in
// step. Choice parameters hold the index, so an entry inserted in the middle would shift the
// meaning of stored values: index 3 is "1/12" now, and would become "1/16" if one were added
// before it.
const juce::StringArray syncValuesString { "1/32", "1/24", "1/16", "1/12", "1/8", "1/6",
                                           "1/4", "1/3", "1/2", "2/3", "3/4", "1" };
// The index is the number of semitones above C, so "A" is 9.
const juce::StringArray midiNote { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const juce::StringArray interpolationItemsUI { "None", "Linear", "Cubic" };
// The order differs from LFOWaveStringArray: the square wave is index 1 here and index 3 there. An
// index taken from one list must not be looked up in the other.
const juce::StringArray LFOWaveName { "SIN", "SQR", "SAW", "INV" };
// Agrees with waveChoice_str for the first four entries and differs at index 4, "InvSaw" here and
// "Noise" there.
const juce::StringArray LFOWaveStringArray { "Sin", "Saw", "Triangle", "Square", "InvSaw" };
// waveOscName repeats these five labels in the same order as a plain array, so a change to one
// belongs in both.
const juce::StringArray waveChoice_str { "Sin", "Saw", "Triangle", "Square", "Noise" };
// The length of this list sets the range of the distortion mode: twelve entries give indices 0 to
// 11. The default index, 1, is "AnalogClip 1", so an entry put in front would change the default
// as well as stored modes.
const juce::StringArray distChoicesStr { "ByPass", "AnalogClip 1", "AnalogClip 2", "Hard Clip",
                                         "Hard Analog", "Rectifier", "FoldBack", "Non Linear 1",
                                         "Sqr root", "Non Linear 2", "Waveshaper 1", "Waveshaper 2" };
const std::string filterType[3] { "LP", "HP", "BP" };
const juce::String LFO_type_String[4] { "Amp", "Filter", "Pitch", "Sync" };
const juce::String waveOscName[5] { "Sin", "Saw", "Triangle", "Square", "Noise" };
const juce::String monoSynth_str { "syhthMono" };
const juce::String EffectConnStr { "EFFECTCONN" };
const juce::String EffectConnVolStr { "PAREFFECTCONNVOL" };
const juce::String EffectCoordXStr { "XCOORD" };
const juce::String EffectCoordYStr { "YCOORD" };
const juce::String pluginPresetFileCheckName { "QuorlSynthPresets" };

const juce::StringArray valueTreeNames {
    "CHORUSRATE", "CHORUSDEPTH", "CHORUSDELAY", "CHORUSFEEDBACK", "CHORUSMIX",
    "REVERBROOMSIZE", "REVERBDAMPING", "REVERBWETLEVEL", "REVERBDRYLEVEL", "REVERBWIDTH",
    "DELAYDREYWETDELAY", "DELAYTIMEDELAY", "DELAYTIMEDELAYSYNC", "DELAYFEEDBACKDELAY", "DELAYSYNC",
    "PHASERDEPTH", "PHASERPEEDBAC", "PHASERMIX", "PHASERDECAY", "PHASERRATE",
    "DISTMODE", "DISTDRIVE", "DISTMIX", "DISTTRESHOLD", "PITCHVALUE",
    "RATEDECIMATOR", "BITDECIMATOR", "COMBFILTERDELAY", "REPEATERDIVIDE", "PITCHSLIDEVALUE",
    "LFOFREQ", "LFODEPTH", "LFOWAVETYPE", "LFOSYNC", "LFOSYNCFREQ",
    "REPEATEFADOUT", "FILTERAPPLYEFFECT", "TREMOLOFWAVE", "TREMOLOFREQ", "TREMOLODEPTH",
    "RINGLOFWAVE", "RINGLOFREQ", "RINGODEPTH", "VIBRATOWIDTH", "VIBRATOLFOFREQ",
    "VIBRATOLFOWAVE", "VIBRATOINTERPOLATION", "TREMOLOSYNC", "TREMOLOFREQSYNC", "RINGMUSICALSET",
    "RINGMUSICALNOTE", "RINGMUSICALOCTAVE", "RINGMUSICALFINE", "PITCHMUSICALSET", "PITCHMUSICALOCTAVE",
    "PITCHMUSICALFINE", "REVERBINST", "EFFECTDRYWET", "COMBFILTERLFOWAVE", "COMBFILTERDEPTH",
    "COMBFILTERLFOFREQ", "COMBFILTERLFOFREQSYNC", "COMBFILTERSYNC", "CUTOFFDECIMATOR", "DISTCUTOFF"
};

// The operands are doubles because an integer 1 / 12 would be 0. For example, 1/12 of a whole note
// is a third of a quarter note, about 0.167 s at 120 quarter notes a minute.
const std::array<double, 12> syncValues { 1.0 / 32.0, 1.0 / 24.0, 1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0,
                                          1.0 / 4.0, 1.0 / 3.0, 1.0 / 2.0, 2.0 / 3.0, 3.0 / 4.0, 1.0 };

namespace
{
using Def = EffectParameterDefinition;
using T = Def::Type;

// The two cutoff parameters move in whole hertz on a skewed range so that the lower octaves get
// most of the knob's travel.
constexpr float cutoffSkew = 0.2550697326660156f;

// Interval 0 leaves the value unstepped and skew 1 keeps the travel even. The arguments fill the
// struct by position, so a change to its field order has to be followed in each of these builders.
Def floating (int index, float lo, float hi, float def) { return { index, T::floating, lo, hi, def, nullptr, 0.0f, 1.0f }; }
// Interval 1 restricts the value to whole steps counted from lo, so the bounds should be whole
// numbers themselves: -3 to 3 gives seven settings.
Def integer (int index, float lo, float hi, float def) { return { index, T::integer, lo, hi, def, nullptr, 1.0f, 1.0f }; }
// Takes no default because a switch made here starts off.
Def boolean (int index) { return { index, T::boolean, 0.0f, 1.0f, 0.0f, nullptr, 1.0f, 1.0f }; }
// The row keeps the address of items, not a copy, so pass only a list that lives as long as the
// table, such as the globals above. A temporary would bind to this reference too and leave a
// dangling pointer.
Def choice (int index, const juce::StringArray& items, int def)
{
    // The maximum is the last index, so a list of 12 gives 0 to 11. The size is read while the
    // table is being built, so the list must already be constructed, which its place above the
    // table in the same file ensures.
    return { index, T::choice, 0.0f, (float) (items.size() - 1), (float) def, &items, 1.0f, 1.0f };
}
// The default is the top of the range, 20000. On a juce::NormalisableRange this skew puts the
// middle of the travel at the geometric mean of the bounds: 100 + 19900 * 0.5^(1 / 0.25507) is
// about 1414, and so is the square root of 100 * 20000. If either bound changes, the skew has to
// be worked out again to keep that.
Def cutoff (int index) { return { index, T::floating, 100.0f, 20000.0f, 20000.0f, nullptr, 1.0f, cutoffSkew }; }
} // namespace

// Each EffectParam index below count appears exactly once, 65 rows in all, and nothing enforces
// this when one is added. Rows are grouped by effect, so a row's position is not its index:
// reverbInst is row 10, counted from 0, but index 56. Go through nameIndex to get from a row to
// its name or stored value. Moving a row changes the creation order, even though its name stays
// the same. The default of 3 in the synced rows selects "1/12".
const std::vector<EffectParameterDefinition> effectParameterDefinitions {
    floating (EffectParam::chorusRate, 0.0f, 30.0f, 0.5f),
    floating (EffectParam::chorusDepth, 0.0f, 1.0f, 0.3f),
    floating (EffectParam::chorusDelay, 1.0f, 50.0f, 1.0f),
    floating (EffectParam::chorusFeedback, -0.99f, 0.99f, 0.6f),
    floating (EffectParam::chorusMix, 0.0f, 1.0f, 1.0f),
    floating (EffectParam::reverbRoomSize, 0.0f, 1.0f, 0.3f),
    floating (EffectParam::reverbDamping, 0.0f, 1.0f, 0.4f),
    floating (EffectParam::reverbWetLevel, 0.0f, 1.0f, 0.5f),
    floating (EffectParam::reverbDryLevel, 0.0f, 1.0f, 0.5f),
    floating (EffectParam::reverbWidth, 0.0f, 1.0f, 0.4f),
    boolean (EffectParam::reverbInst),
    floating (EffectParam::delayDryWet, 0.0f, 1.0f, 0.4f),
    floating (EffectParam::delayTime, 0.0f, 1.0f, 0.5f),
    choice (EffectParam::delayTimeSync, syncValuesString, 3),
    floating (EffectParam::delayFeedback, 0.0f, 1.0f, 0.4f),
    boolean (EffectParam::delaySync),
    floating (EffectParam::phaserDepth, 0.0f, 0.99f, 0.65f),
    floating (EffectParam::phaserFeedback, -0.99f, 0.99f, 0.75f),
    floating (EffectParam::phaserMix, -1.0f, 1.0f, 1.0f),
    floating (EffectParam::phaserDecay, 0.0f, 100.0f, 90.0f),
    floating (EffectParam::phaserRate, 0.0f, 5.0f, 1.0f),
    choice (EffectParam::distMode, distChoicesStr, 1),
    floating (EffectParam::distDrive, 1.0f, 100.0f, 15.0f),
    floating (EffectParam::distMix, -1.0f, 1.0f, 1.0f),
    floating (EffectParam::distThreshold, 0.02f, 1.0f, 1.0f),
    cutoff (EffectParam::distCutoff),
    floating (EffectParam::pitchValue, -3.0f, 3.0f, 0.0f),
    boolean (EffectParam::pitchMusicalSet),
    integer (EffectParam::pitchMusicalOctave, -3.0f, 3.0f, 0.0f),
    integer (EffectParam::pitchMusicalFine, -12.0f, 12.0f, 0.0f),
    floating (EffectParam::rateDecimator, 1.0f, 30.0f, 10.0f),
    integer (EffectParam::bitDecimator, 1.0f, 16.0f, 16.0f),
    cutoff (EffectParam::cutoffDecimator),
    floating (EffectParam::combFilterDelay, 0.0f, 10.0f, 5.0f),
    choice (EffectParam::combFilterLfoWave, LFOWaveName, 0),
    floating (EffectParam::combFilterLfoFreq, 0.0f, 50.0f, 2.0f),
    floating (EffectParam::combFilterDepth, 0.0f, 1.0f, 0.5f),
    boolean (EffectParam::combFilterSync),
    choice (EffectParam::combFilterLfoFreqSync, syncValuesString, 3),
    integer (EffectParam::repeaterDivide, 1.0f, 64.0f, 1.0f),
    floating (EffectParam::pitchSlideValue, -3.0f, 3.0f, 0.0f),
    floating (EffectParam::lfoFreq, 0.0f, 10.0f, 1.0f),
    floating (EffectParam::lfoDepth, 0.0f, 10.0f, 0.01f),
    choice (EffectParam::lfoWaveType, LFOWaveName, 0),
    boolean (EffectParam::lfoSync),
    choice (EffectParam::lfoSyncFreq, syncValuesString, 3),
    floating (EffectParam::repeatFadeOut, 0.0f, 10.0f, 0.01f),
    boolean (EffectParam::filterApplyEffect),
    choice (EffectParam::tremoloWave, LFOWaveName, 0),
    floating (EffectParam::tremoloFreq, 0.0f, 50.0f, 2.0f),
    floating (EffectParam::tremoloDepth, 0.0f, 1.0f, 0.5f),
    boolean (EffectParam::tremoloSync),
    choice (EffectParam::tremoloFreqSync, syncValuesString, 3),
    choice (EffectParam::ringLfoWave, LFOWaveName, 0),
    floating (EffectParam::ringLfoFreq, 0.0f, 10000.0f, 0.01f),
    floating (EffectParam::ringDepth, 0.0f, 1.0f, 0.3f),
    boolean (EffectParam::ringMusicalSet),
    choice (EffectParam::ringMusicalNote, midiNote, 0),
    integer (EffectParam::ringMusicalOctave, 2.0f, 9.0f, 1.0f),
    floating (EffectParam::ringMusicalFine, -100.0f, 100.0f, 0.0f),
    choice (EffectParam::vibratoLfoWave, LFOWaveName, 0),
    choice (EffectParam::vibratoInterpolation, interpolationItemsUI, 0),
    floating (EffectParam::vibratoLfoFreq, 0.0f, 40.0f, 2.0f),
    floating (EffectParam::vibratoWidth, 0.0f, 1.0f, 0.1f),
    floating (EffectParam::effectDryWet, 0.0f, 1.0f, 1.0f),
};
