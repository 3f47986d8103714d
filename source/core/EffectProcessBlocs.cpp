/*
 * Ties each stage of the effect chain to a number, a label, a processor method and a colour, and
 * defines those methods. Code that holds a row can run its stage through the member pointer
 * without knowing which effect it is. Each method ignores the buffers it is given and forwards to
 * the method of the same name on effectNetwork, so the audio has to be in the network already when
 * a stage is called.
 */
#include "core/PluginProcessor.h"
#include "effects/EffectProcessData.h"

using P = QuorlSynthAudioProcessor;

// Each row's number equals its position, 0 to 11, so a row added or moved needs the numbers after
// it changed too. The label is independent of the method's name: row 4 reads "Phasor" and runs
// processBlockPhaser.
const std::vector<EffectProcessData> effectProcessData {
    { 0, "In", &P::processBlockIn, juce::Colour (0xFFF5F5DC) },
    { 1, "Reverb", &P::processBlockReverb, juce::Colour (0xFF91B2C7) },
    { 2, "Delay", &P::processBlockDleay, juce::Colour (0xFF9E91C7) },
    { 3, "Chorus", &P::processBlockChorus, juce::Colour (0xFFC791C2) },
    { 4, "Phasor", &P::processBlockPhaser, juce::Colour (0xFFC79193) },
    { 5, "Distortion", &P::processBlockDistortion, juce::Colour (0xFFC7BD91) },
    { 6, "Decimator", &P::processBlockDecimator, juce::Colour (0xFFA3C791) },
    { 7, "Vibrato", &P::processBlockVibrato, juce::Colour (0xFF91C7AD) },
    { 8, "Tremola", &P::processBlockTremolo, juce::Colour (0xFFFDE0D9) },
    { 9, "PitchShift", &P::processBlockPitchShifter, juce::Colour (0xFFCAEFD1) },
    { 10, "CombFilter", &P::processBlockCombFilter, juce::Colour (0xFFFCFFE9) },
    { 11, "Out", &P::processBlockOut, juce::Colour (0xFFF5F5DC) },
};

//==================================================================================================
// The network runs them; these are the names the table gives them.
void QuorlSynthAudioProcessor::processBlockIn (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockIn(); }
// The parameters stay, though unused, because the table's member pointers share one type and each
// method has to match it.
void QuorlSynthAudioProcessor::processBlockReverb (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockReverb(); }
// The table row, this method and the network's method share this spelling, so a rename has to
// change them together.
void QuorlSynthAudioProcessor::processBlockDleay (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockDleay(); }
void QuorlSynthAudioProcessor::processBlockChorus (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockChorus(); }
void QuorlSynthAudioProcessor::processBlockPhaser (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockPhaser(); }
void QuorlSynthAudioProcessor::processBlockDistortion (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockDistortion(); }
void QuorlSynthAudioProcessor::processBlockDecimator (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockDecimator(); }
void QuorlSynthAudioProcessor::processBlockVibrato (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockVibrato(); }
void QuorlSynthAudioProcessor::processBlockTremolo (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockTremolo(); }
void QuorlSynthAudioProcessor::processBlockPitchShifter (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockPitchShifter(); }
void QuorlSynthAudioProcessor::processBlockCombFilter (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockCombFilter(); }
void QuorlSynthAudioProcessor::processBlockOut (juce::AudioBuffer<float>&, juce::MidiBuffer&) { effectNetwork.processBlockOut(); }
