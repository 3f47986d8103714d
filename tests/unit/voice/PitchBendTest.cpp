// Labels: none
#include "helpers/ProcessorHarness.h"
#include "helpers/SignalAnalysis.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFormat.h"
#include "presets/PresetBankReader.h"
#include "voice/PitchBendRange.h"

#include <gtest/gtest.h>

#include <cmath>

// The pitch wheel's range: how far it bends, where the range is kept (programs, banks, the host
// state) and that the octave every older sound was made with stays exactly as it was.
namespace
{
constexpr double bendSampleRate = 48000.0;
constexpr int fullDown = 0, centre = 8192, fullUp = 16383;

// Note 69 (440 Hz) held for 0.6 s with the wheel at `wheel` from the start; the pitch heard.
double bentPitch (ProcessorHarness& harness, int wheel)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, wheel), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);

    std::vector<float> samples;
    for (int block = 0; block < (int) (0.6 * bendSampleRate) / harness.blockSize; ++block)
    {
        const auto out = harness.render (harness.blockSize, block == 0 ? midi : juce::MidiBuffer());
        samples.insert (samples.end(), out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
    }
    return analysis::estimateFrequency (analysis::slice (samples, bendSampleRate, 0.2, 0.6), bendSampleRate);
}
} // namespace

TEST (PitchBend, TheWheelBendsByTheRangeInBothDirections)
{
    struct Case
    {
        int semitones, wheel;
    };
    const Case cases[] {
        { 0, fullDown },
        { 0, fullUp },
        { 2, fullDown },
        { 2, fullUp },
        { 12, fullDown },
        { 12, fullUp },
        { 24, fullDown },
        { 24, fullUp },
        { 24, centre },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.semitones) + " semitones, wheel at " + juce::String (c.wheel));
        ProcessorHarness harness (bendSampleRate);
        harness.processor.setPitchBendRange (c.semitones);

        // Fully down is the whole range; fully up stops one wheel step short of it.
        const auto expected = 440.0 * std::pow (2.0, c.semitones / 12.0 * (c.wheel - centre) / 8192.0);
        EXPECT_NEAR (bentPitch (harness, c.wheel), expected, expected * 2e-3);
    }
}

TEST (PitchBend, TheOctaveRangeBendsExactlyAsTheFixedOctaveDid)
{
    for (int wheel = 0; wheel <= fullUp; ++wheel)
        ASSERT_EQ (PitchBendRange::factor (wheel, 12), (double) (float) std::pow (2.0, (wheel - 8192) / 8192.0)) << "wheel " << wheel;
}

TEST (PitchBend, StoredRangesAreWholeSemitonesWithinTheRange)
{
    struct Case
    {
        double stored;
        int semitones;
    };
    const Case cases[] {
        { 0.0, 0 },
        { 2.0, 2 },
        { 3.7, 3 },
        { 24.0, 24 },
        { 99.5, 24 },
        { -4.0, 0 },
        { std::nan (""), 12 },
        { HUGE_VAL, 12 },
        { -HUGE_VAL, 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PitchBendRange::fromStored (c.stored), c.semitones) << c.stored;

    ProcessorHarness harness (bendSampleRate);
    harness.processor.setPitchBendRange (40);
    EXPECT_EQ (harness.processor.getPitchBendRange(), 24);
    harness.processor.setPitchBendRange (-1);
    EXPECT_EQ (harness.processor.getPitchBendRange(), 0);
}

// Programs carry the range: choosing one sets it, saving one keeps it, and a bank file names it
// only when it is not the octave (so files of sounds at the octave stay byte for byte as they were).
TEST (PitchBend, ProgramsAndBankFilesCarryTheRange)
{
    ProcessorHarness harness (bendSampleRate);
    auto wide = FactoryPresets::createFactoryProgram (3);
    wide.pitchBendRange = 2;
    ProcessorHarness::appendProgram (harness.processor, wide);
    const auto wideNumber = harness.processor.getNumPrograms() - 1;
    ProcessorHarness::appendProgram (harness.processor, FactoryPresets::createFactoryProgram (4)); // at the octave
    harness.processor.setCurrentProgram (wideNumber);
    EXPECT_EQ (harness.processor.getPitchBendRange(), 2);
    EXPECT_EQ (ProcessorHarness::captureCurrentProgram (harness.processor, "Saved").pitchBendRange, 2);

    harness.processor.setCurrentProgram (wideNumber + 1);
    EXPECT_EQ (harness.processor.getPitchBendRange(), 12);

    const auto factory = FactoryPresets::createFactoryPrograms();
    EXPECT_FALSE (PresetBankFormat::bankToText (factory).contains ("PitchBendRange"));

    auto programs = factory;
    programs[0].pitchBendRange = 2;
    programs[1].pitchBendRange = 0;
    programs[2].pitchBendRange = 24;
    const auto text = PresetBankFormat::bankToText (programs);
    const juce::String key ("\"PitchBendRange\"");
    EXPECT_EQ (text.length() - text.replace (key, "").length(), 3 * key.length())
        << "the key appears once for each program away from the octave";

    for (const auto& read : { PresetBankFormat::programsFromDocument (text, false), *PresetBankReader::read (text, false) })
    {
        ASSERT_EQ (read.size(), programs.size());
        EXPECT_EQ (read[0].pitchBendRange, 2);
        EXPECT_EQ (read[1].pitchBendRange, 0);
        EXPECT_EQ (read[2].pitchBendRange, 24);
        EXPECT_EQ (read[3].pitchBendRange, 12); // no key: the octave
    }
}

TEST (PitchBend, TheHostStateKeepsTheRangeAndAnOlderStateMeansTheOctave)
{
    ProcessorHarness saved (bendSampleRate);
    const auto atTheOctave = saved.state();
    saved.processor.setPitchBendRange (5);
    const auto blob = saved.state();

    ProcessorHarness restored (bendSampleRate);
    restored.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (restored.processor.getPitchBendRange(), 5);
    EXPECT_NEAR (bentPitch (restored, fullDown), 440.0 * std::pow (2.0, -5.0 / 12.0), 1.0);
    EXPECT_FALSE (restored.processor.getValueTreeState().state.getChildWithName (QuorlSynthAudioProcessor::pitchBendTag).isValid())
        << "the live tree holds no range";

    // A state from before the range could be chosen (and one at the octave, which is stored the
    // same way) brings the octave back.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (atTheOctave.getData(), (int) atTheOctave.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName (QuorlSynthAudioProcessor::pitchBendTag), nullptr);
    restored.processor.setStateInformation (atTheOctave.getData(), (int) atTheOctave.getSize());
    EXPECT_EQ (restored.processor.getPitchBendRange(), 12);
}
