// Labels: none
#include "helpers/ProcessorHarness.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFormat.h"
#include "presets/PresetBankReader.h"
#include "presets/ProgramTableExport.h"

#include <gtest/gtest.h>

#include <cstring>

// Where a sound's unison is kept: programs, bank files (under keys of their own that only a
// sound with unison names) and the host state; and that everything stored before unison existed
// still plays with one oscillator per path.
namespace
{
// Checks that unison settings survive each way a sound is stored, and that data without them, or
// with values out of range, loads as something playable. Settings are compared as six floats in
// the order of this array, and sound is compared by rendering the same chord on two harnesses and
// matching the samples bit for bit. Bank text is put through both PresetBankReader and
// PresetBankFormat, which must agree. Anything that changes the order here must change noUnison
// and the expected lists too.
const char* const unisonIds[] { "unisonvoices", "unisondetune", "unisonspread", "unisonvoices2", "unisondetune2", "unisonspread2" };

// Each setting differs from its no-unison value and between the two paths, so a lost value or
// swapped paths would show in the comparison.
void setWideUnison (ProcessorHarness& harness)
{
    harness.set ("unisonvoices", 5.0f);
    harness.set ("unisondetune", 35.0f);
    harness.set ("unisonspread", 0.75f);
    harness.set ("unisonvoices2", 3.0f);
    harness.set ("unisondetune2", 80.0f);
    harness.set ("unisonspread2", 0.25f);
}

std::vector<float> unisonOf (const ProcessorHarness& harness)
{
    std::vector<float> values;
    for (const auto* id : unisonIds)
        values.push_back (harness.raw (id));
    return values;
}

// One voice, no detune and no spread for each path, in the order of unisonIds.
const std::vector<float> noUnison { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

// A chord held for a quarter of a second, both channels one after the other.
std::vector<float> chord (ProcessorHarness& harness)
{
    juce::MidiBuffer midi;
    for (const auto note : { 48, 55, 64 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    std::vector<float> samples;
    // Gives 24 * 512 = 12288 samples per channel, stored as 512 of the first channel, then 512 of
    // the second, block after block. The notes go in with block 0 only and no note-off follows, so
    // they stay held.
    for (int block = 0; block < 24; ++block)
    {
        const auto out = harness.render (512, block == 0 ? midi : juce::MidiBuffer());
        for (int channel = 0; channel < 2; ++channel)
            samples.insert (samples.end(), out.getReadPointer (channel), out.getReadPointer (channel) + out.getNumSamples());
    }
    return samples;
}

// Chooses `program` as the host's program list would.
void choose (ProcessorHarness& harness, const QuorlSynthProgram& program)
{
    ProcessorHarness::appendProgram (harness.processor, program);
    // The appended program is the last one, so its index is the count less one.
    harness.processor.setCurrentProgram (harness.processor.getNumPrograms() - 1);
}

// Stricter than comparing floats: 0.0 and -0.0 count as different, and equal NaN patterns as the
// same. The size test comes first so that memcmp never reads past the shorter vector.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// Deletes every match and divides the lost length by the length of one match: two copies of a
// 14-character key shorten the text by 28, and 28 / 14 = 2. The searched text must not be empty,
// or this divides by zero.
int occurrences (const juce::String& text, const juce::String& what)
{
    return (text.length() - text.replace (what, "").length()) / what.length();
}
} // namespace

TEST (UnisonProgram, ASoundWithUnisonSurvivesABankFileAndPlaysTheSameAfterwards)
{
    ProcessorHarness source;
    setWideUnison (source);
    const auto text = PresetBankFormat::bankToText ({ ProcessorHarness::captureCurrentProgram (source.processor, "Wide") });

    // The quotes belong to the search. Without them \"unisonvoices\" would also be found inside
    // \"unisonvoices2\" and counted twice.
    for (const auto* id : unisonIds)
        EXPECT_EQ (occurrences (text, juce::String ("\"") + id + "\""), 1) << id;

    const auto direct = PresetBankReader::read (text, false);
    ASSERT_TRUE (direct.has_value());
    for (const auto& programs : { *direct, PresetBankFormat::programsFromDocument (text, false) })
    {
        ASSERT_EQ (programs.size(), 1u);
        ProcessorHarness loaded, reference;
        choose (loaded, programs[0]);
        // The reference takes the captured program directly, without the trip through text, so a
        // difference in sound can only come from writing or reading the bank.
        choose (reference, ProcessorHarness::captureCurrentProgram (source.processor, "Wide"));
        EXPECT_EQ (unisonOf (loaded), unisonOf (source));
        EXPECT_TRUE (sameBits (chord (loaded), chord (reference)));
    }
}

TEST (UnisonProgram, TheHostStateKeepsUnisonAndAnOlderStateMeansNone)
{
    ProcessorHarness saved;
    const auto before = saved.state(); // as every state was saved before unison existed, once trimmed below
    setWideUnison (saved);
    const auto blob = saved.state();

    ProcessorHarness restored;
    restored.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (unisonOf (restored), unisonOf (saved));
    EXPECT_TRUE (sameBits (chord (restored), chord (saved)));

    // A state without the unison values, restored into an instance that has unison on.
    auto xml = juce::AudioProcessor::getXmlFromBinary (before.getData(), (int) before.getSize());
    ASSERT_NE (xml, nullptr);
    int removed = 0;
    for (const auto* id : unisonIds)
        if (auto* node = xml->getChildByAttribute ("id", id))
        {
            // Passing true deletes the node as well, so the pointer is dead after this call; the
            // next id is looked up afresh.
            xml->removeChildElement (node, true);
            ++removed;
        }
    // Guards the rest of the test: if an id were not found, the state would still carry unison and
    // would not stand for an older one.
    ASSERT_EQ (removed, 6);
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);

    // One instance starts with unison on and the other with its defaults. After the same restore
    // they must match, which shows that missing values are reset and not left as they were.
    ProcessorHarness wide, fresh;
    setWideUnison (wide);
    for (auto* harness : { &wide, &fresh })
        harness->processor.setStateInformation (older.getData(), (int) older.getSize());
    EXPECT_EQ (unisonOf (wide), noUnison);
    EXPECT_TRUE (sameBits (chord (wide), chord (fresh)));
}

TEST (UnisonProgram, OlderBanksReadAsNoUnisonAndTheFactoryBankIsWrittenAsBefore)
{
    const auto factory = FactoryPresets::createFactoryPrograms();
    const auto factoryText = PresetBankFormat::bankToText (factory);
    EXPECT_FALSE (factoryText.containsIgnoreCase ("unison"));

    for (const auto& programs : { *PresetBankReader::read (factoryText, false), PresetBankFormat::programsFromDocument (factoryText, false) })
        for (const auto& program : programs)
            for (int path = 0; path < 2; ++path)
                EXPECT_EQ (std::vector<float> (std::begin (program.unisonValues[path]), std::end (program.unisonValues[path])),
                           (std::vector<float> { 1.0f, 0.0f, 0.0f }))
                    << program.name;

    // Choosing an older sound while unison is on brings back one oscillator per path.
    ProcessorHarness harness;
    setWideUnison (harness);
    // The program comes from the factory bank, whose text was shown above to name no unison at
    // all.
    choose (harness, factory[5]);
    EXPECT_EQ (unisonOf (harness), noUnison);

    ProcessorHarness reference;
    choose (reference, factory[5]);
    EXPECT_TRUE (sameBits (chord (harness), chord (reference)));

    // The program table lists the same values with or without unison, as it always did.
    auto withUnison = factory[5];
    // Only the voice count of the first path changes, so the two exported texts would differ if
    // the table listed it.
    withUnison.unisonValues[0][0] = 4.0f;
    EXPECT_EQ (ProgramTableExport::createText ({ withUnison }), ProgramTableExport::createText ({ factory[5] }));
}

TEST (UnisonProgram, StoredValuesOutsideTheRangesAreBroughtIntoThem)
{
    struct Case
    {
        const char* json;
        std::vector<float> expected; // voices, detune, spread of path 1, then of path 2
    };
    // Row by row: values above the range drop to its top (99 voices to 8), values below it rise to
    // its bottom (0 voices to 1), and keys that are absent give 1, 0, 0. A fractional voice count
    // is cut, not rounded, so 3.9 gives 3. 1e999 is too large for a double, and such a value falls
    // back to the no-unison setting, 1 voice and not 8.
    const Case cases[] {
        { "\"unisonvoices\": 99, \"unisondetune\": 250, \"unisonspread\": 4", { 8.0f, 100.0f, 1.0f, 1.0f, 0.0f, 0.0f } },
        { "\"unisonvoices2\": 0, \"unisondetune2\": -3, \"unisonspread2\": -1", { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f } },
        { "\"unisonvoices\": 3.9, \"unisondetune2\": 12.5, \"unisonspread2\": 0.5", { 3.0f, 0.0f, 0.0f, 1.0f, 12.5f, 0.5f } },
        { "\"unisonvoices\": 1e999, \"unisondetune\": 1e999", { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        const auto text = juce::String ("{ \"QuorlSynthPresets\": [ { \"PresetName\": \"X\", ") + c.json + " } ] }";
        const auto direct = PresetBankReader::read (text, false);
        ASSERT_TRUE (direct.has_value());

        for (const auto& programs : { *direct, PresetBankFormat::programsFromDocument (text, false) })
        {
            ASSERT_EQ (programs.size(), 1u);
            std::vector<float> values;
            // Lays the paths end to end, three values each, to match the order of the expected
            // list.
            for (const auto& path : programs[0].unisonValues)
                values.insert (values.end(), std::begin (path), std::end (path));
            EXPECT_EQ (values, c.expected);
        }
    }
}
