// Labels: none
#include "helpers/ProcessorHarness.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFormat.h"
#include "presets/PresetBankReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// "Voices": how many notes sound at once, part of the sound like the pitch-bend range; and what a
// listener hears when a note needs a voice and every one is taken.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

struct Event
{
    int sample;
    juce::MidiMessage message;
};

juce::RangedAudioParameter& voicesParameter (QuorlSynthAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getName (100) == "Voices")
            return *ranged;
    ADD_FAILURE() << "no parameter the host calls \"Voices\"";
    static juce::AudioParameterInt none { juce::ParameterID { "none", 1 }, "none", 0, 1, 0 };
    return none;
}

void setVoices (ProcessorHarness& harness, int count)
{
    auto& parameter = voicesParameter (harness.processor);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) count));
}

// Channel 0 of the events played through the whole processor in 64-sample blocks.
std::vector<float> play (ProcessorHarness& harness, const std::vector<Event>& events, int length)
{
    std::vector<float> out;
    out.reserve ((size_t) length);
    for (int start = 0; start < length; start += blockSize)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + blockSize)
                midi.addEvent (e.message, e.sample - start);
        const auto block = harness.render (blockSize, midi);
        for (int i = 0; i < blockSize; ++i)
            out.push_back (block.getSample (0, i));
    }
    return out;
}

// A click is a corner in the wave: the largest second difference in the few milliseconds from
// `start` on, which covers a note's first cycle and a steal's whole fade.
float largestSecondDifference (const std::vector<float>& x, int start, int length = (int) (0.003 * sampleRate))
{
    auto largest = 0.0f;
    for (int i = juce::jmax (1, start); i < juce::jmin ((int) x.size() - 1, start + length); ++i)
        largest = juce::jmax (largest, std::abs (x[(size_t) i + 1] - 2.0f * x[(size_t) i] + x[(size_t) i - 1]));
    return largest;
}

float peakOf (const std::vector<float>& x)
{
    auto peak = 0.0f;
    for (auto v : x)
        peak = juce::jmax (peak, std::abs (v));
    return peak;
}

using M = juce::MidiMessage;
} // namespace

TEST (Polyphony, VoicesIsAnIntegerParameterAppendedAfterTheOthers)
{
    QuorlSynthAudioProcessor processor;
    auto& parameter = voicesParameter (processor);
    auto* integer = dynamic_cast<juce::AudioParameterInt*> (&parameter);
    ASSERT_NE (integer, nullptr);
    EXPECT_EQ (integer->getRange().getStart(), 1);
    EXPECT_EQ (integer->getRange().getEnd(), 32);
    EXPECT_EQ (integer->get(), 6);
    EXPECT_EQ (parameter.getCurrentValueAsText(), "6");
    EXPECT_EQ (parameter.getVersionHint(), 1);
    // Older projects address the first 478 parameters by position.
    EXPECT_GE (parameter.getParameterIndex(), 478);
    EXPECT_EQ (processor.getValueTreeState().getParameter (parameter.paramID), &parameter);
}

TEST (Polyphony, AsManyNotesSoundAsTheCountSaysAndMonoStillPlaysOne)
{
    struct Case
    {
        int voices;
        bool mono;
        int expected;
    };
    const Case cases[] { { 1, false, 1 }, { 6, false, 6 }, { 12, false, 12 }, { 32, false, 32 }, { 12, true, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.voices) + " voices" + (c.mono ? ", mono" : ""));
        ProcessorHarness harness (sampleRate, blockSize);
        setVoices (harness, c.voices);
        if (c.mono)
        {
            harness.set ("syhthMono", 1.0f);
            harness.processor.prepareToPlay (sampleRate, blockSize);
        }
        EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), c.expected);

        std::vector<Event> notes;
        for (int i = 0; i < c.voices + 4; ++i)
            notes.push_back ({ i * 100, M::noteOn (1, 30 + i, 0.1f) });
        const auto out = play (harness, notes, 9600);
        EXPECT_EQ (harness.processor.getNumSoundingVoices(), c.expected);
        EXPECT_GT (peakOf (out), 0.01f);
    }
}

TEST (Polyphony, AStealFadesTheOldNoteWithoutAClickWhileTheNewOneStartsAtOnce)
{
    struct Case
    {
        const char* what;
        int voices;
        std::vector<Event> events;
        std::vector<int> starts; // the samples where notes begin, in order
        size_t firstSteal; // the first of them that finds every voice sounding
        int length;
    };

    std::vector<Case> cases;
    {
        Case c { "12 notes into 6 voices", 6, {}, {}, 6, 12 * 2000 + 4800 };
        for (int i = 0; i < 12; ++i)
        {
            c.events.push_back ({ i * 2000, M::noteOn (1, 48 + (i * 7) % 24, 0.5f) });
            c.starts.push_back (i * 2000);
        }
        cases.push_back (c);
    }
    {
        Case c { "64 notes into 32 voices", 32, {}, {}, 32, 64 * 600 + 4800 };
        for (int i = 0; i < 64; ++i)
        {
            c.events.push_back ({ i * 600, M::noteOn (1, 30 + (i * 37) % 64, 0.04f) });
            c.starts.push_back (i * 600);
        }
        cases.push_back (c);
    }
    {
        // Each note ends just after the next begins; the released notes ring on and are taken first.
        Case c { "a legato run into 6 voices", 6, {}, {}, 6, 30 * 1500 + 4800 };
        for (int i = 0; i < 30; ++i)
        {
            const auto note = 60 + (i * 5) % 19;
            c.events.push_back ({ i * 1500, M::noteOn (1, note, 0.6f) });
            c.events.push_back ({ i * 1500 + 1800, M::noteOff (1, note) });
            c.starts.push_back (i * 1500);
        }
        cases.push_back (c);
    }
    {
        Case c { "a chord struck again and again", 6, {}, { 0, 4800, 9600, 14400 }, 1, 19200 };
        for (const auto start : c.starts)
            for (const auto note : { 48, 52, 55, 60, 64, 67 })
                c.events.push_back ({ start, M::noteOn (1, note, 0.3f) });
        cases.push_back (c);
    }

    const auto render = [] (const Case& c, int voices) {
        ProcessorHarness harness (sampleRate, blockSize);
        setVoices (harness, voices);
        harness.set ("volumegen", 0.1f); // 32 voices stay clear of the clipper
        const auto out = play (harness, c.events, c.length);
        EXPECT_LT (peakOf (out), 1.0f) << "the clipper would make corners of its own";
        EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), voices);
        return out;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto out = render (c, c.voices);

        // The same notes where nothing needs to be stolen: with every voice there is, or, where
        // even those are too few, the notes before the first steal.
        const auto roomy = c.voices < VoiceCount::maxVoices;
        const auto reference = roomy ? render (c, VoiceCount::maxVoices) : out;
        auto freeStart = 0.0f;
        for (size_t i = 0; i < (roomy ? c.starts.size() : c.firstSteal); ++i)
            freeStart = juce::jmax (freeStart, largestSecondDifference (reference, c.starts[i]));
        ASSERT_GT (freeStart, 0.0f);

        for (auto i = c.firstSteal; i < c.starts.size(); ++i)
        {
            EXPECT_LE (largestSecondDifference (out, c.starts[i]), 2.0f * freeStart)
                << "the steal at sample " << c.starts[i] << " clicks";

            // The new note is heard at once, not after the old one has gone.
            EXPECT_GT (peakOf ({ out.begin() + c.starts[i] + 96, out.begin() + c.starts[i] + 192 }), 0.0f);
        }
    }
}

TEST (Polyphony, ASmallerCountFadesTheNotesBeyondItWithoutAClick)
{
    ProcessorHarness harness (sampleRate, blockSize);
    setVoices (harness, 12);
    std::vector<Event> chord;
    for (int i = 0; i < 12; ++i)
        chord.push_back ({ 0, M::noteOn (1, 40 + i * 3, 0.15f) });
    const auto before = play (harness, chord, 4800);
    ASSERT_EQ (harness.processor.getNumSoundingVoices(), 12);
    const auto steady = largestSecondDifference (before, 4800 - 480, 480);

    setVoices (harness, 4);
    const auto after = play (harness, {}, 4800);
    EXPECT_EQ (harness.processor.getNumSoundingVoices(), 4);
    EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), 4);
    EXPECT_LE (largestSecondDifference (after, 0, 480), 1.5f * steady) << "the notes beyond the count were cut";
    EXPECT_GT (peakOf (std::vector<float> (after.end() - 480, after.end())), 0.01f) << "the notes within the count stopped";
}

TEST (Polyphony, ProgramsAndBanksCarryTheCountUnderAnOptionalKey)
{
    ProcessorHarness harness (sampleRate, blockSize);
    setVoices (harness, 12);
    const auto twelve = ProcessorHarness::captureCurrentProgram (harness.processor, "twelve");
    EXPECT_EQ (twelve.voices, 12);
    setVoices (harness, 6);
    const auto six = ProcessorHarness::captureCurrentProgram (harness.processor, "six");

    const auto text = PresetBankFormat::bankToText ({ twelve, six });
    const auto programs = PresetBankReader::read (text, false);
    ASSERT_TRUE (programs.has_value());
    ASSERT_EQ (programs->size(), 2u);
    EXPECT_EQ ((*programs)[0].voices, 12);
    EXPECT_EQ ((*programs)[1].voices, 6);
    // Six is written as nothing at all, so a bank of six-voice sounds reads in older versions as ever.
    EXPECT_EQ (text.indexOf ("\"Voices\""), text.lastIndexOf ("\"Voices\""));
    EXPECT_TRUE (text.contains ("\"Voices\""));
    EXPECT_EQ (PresetBankFormat::bankToText (FactoryPresets::createFactoryPrograms()).indexOf ("\"Voices\""), -1);

    // A bank that names no count plays six; a program that names one sets the parameter.
    const auto old = PresetBankReader::read ("{ \"QuorlSynthPresets\": [ { \"PresetName\": \"old\" } ] }", false);
    ASSERT_TRUE (old.has_value());
    EXPECT_EQ ((*old)[0].voices, 6);

    ProcessorHarness::appendProgram (harness.processor, (*programs)[0]);
    harness.processor.setCurrentProgram (ProcessorHarness::numProgramsInBankOf (harness.processor));
    EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), 12);
    ProcessorHarness::appendProgram (harness.processor, (*old)[0]);
    harness.processor.setCurrentProgram (ProcessorHarness::numProgramsInBankOf (harness.processor));
    EXPECT_EQ (ProcessorHarness::numVoicesOf (harness.processor), 6);
}

TEST (Polyphony, AProjectKeepsItsCountAndAnOlderOnePlaysSix)
{
    ProcessorHarness source (sampleRate, blockSize);
    setVoices (source, 20);
    const auto blob = source.state();

    ProcessorHarness restored (sampleRate, blockSize);
    restored.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (ProcessorHarness::numVoicesOf (restored.processor), 20);

    // The same project as an older version saved it: without the parameter.
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    for (auto* child = xml->getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->getStringAttribute ("id") == voicesParameter (source.processor).paramID)
        {
            xml->removeChildElement (child, true);
            break;
        }
    }
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);
    restored.processor.setStateInformation (older.getData(), (int) older.getSize());
    EXPECT_EQ (ProcessorHarness::numVoicesOf (restored.processor), 6);
}
