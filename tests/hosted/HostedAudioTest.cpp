// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

using hosted::Format;

namespace
{
// How the chord ends: with one controller message for the whole channel, or with a separate
// note-off for each key.
enum class Release
{
    allNotesOff,
    noteOffs
};

constexpr int chordNotes[] { 48, 55, 60, 64, 67 };

// Renders block by block and returns the joined stereo result. The chord starts at sample 0 and is
// released at sample 10 of block blocks / 2: with 200 blocks of 512 that is sample 51210, about
// 1.07 s in at 48 kHz. The plug-in must already be prepared for this block size.
juce::AudioBuffer<float> renderChord (juce::AudioPluginInstance& plugin, int blocks, int blockSize, Release release = Release::allNotesOff)
{
    juce::AudioBuffer<float> whole (2, blocks * blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            for (const auto note : chordNotes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        if (b == blocks / 2 && release == Release::allNotesOff)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 10);
        if (b == blocks / 2 && release == Release::noteOffs)
            for (const auto note : chordNotes)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 10);
        // The buffer is reused, so it is cleared to keep the last block's output from being handed
        // in as input.
        block.clear();
        plugin.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            whole.copyFrom (ch, b * blockSize, block, ch, 0, blockSize);
    }
    return whole;
}
} // namespace

class HostedFormat : public ::testing::TestWithParam<Format>
{
};

INSTANTIATE_TEST_SUITE_P (Formats, HostedFormat, ::testing::Values (Format::vst3, Format::lv2), hosted::formatName);

TEST_P (HostedFormat, AChordIsAudibleFiniteAndWithinFullScale)
{
    auto plugin = hosted::load (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    const auto out = renderChord (*plugin, 200, 512);
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const auto x = out.getSample (ch, i);
            // Checked for each sample because the peak would hide it: std::max keeps the old peak
            // when the new value is NaN.
            ASSERT_TRUE (std::isfinite (x));
            peak = std::max (peak, std::abs (x));
        }
    }
    EXPECT_GT (peak, 0.05f);
    EXPECT_LE (peak, 1.0f);
    // The first 100 blocks are the held half of the render. The next check starts at block 190, 90
    // blocks or about 0.96 s after the release, and covers both channels.
    EXPECT_GT (out.getRMSLevel (0, 0, 100 * 512), 0.01f);
    EXPECT_LT (out.getMagnitude (0, 190 * 512, 10 * 512), 1.0e-3f); // released well before the end
    plugin->releaseResources();
}

TEST_P (HostedFormat, StateRoundTripRestoresEveryParameter)
{
    const auto format = GetParam();
    auto source = hosted::load (format);
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (48000.0, 512);

    juce::Random random (7);
    const auto byId = hosted::parametersByHostId (*source);
    std::map<juce::String, float> written;
    for (const auto& row : loadExpectedParameters())
    {
        // A value on the parameter's own grid, so that it survives the plug-in's snapping.
        const auto normalised = (float) hosted::normalisedIn (format, row, unitsOnGrid (row, random));

        const auto id = hosted::hostIdOf (format, row.id);
        byId.at (id)->setValue (normalised);
        written[id] = normalised;
    }
    ASSERT_EQ (written.size(), 484u); // the 478 of the first catalogue, then the six unison values
    hosted::exchangeValues (*source);

    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto restored = hosted::load (format);
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (48000.0, 512);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    hosted::exchangeValues (*restored);

    const auto restoredById = hosted::parametersByHostId (*restored);
    int mismatches = 0;
    for (const auto& [id, value] : written)
    {
        const auto found = restoredById.find (id);
        ASSERT_NE (found, restoredById.end());
        if (std::abs (found->second->getValue() - value) > 1.0e-5f)
            ++mismatches;
        EXPECT_NEAR (found->second->getValue(), value, 1.0e-5f) << found->second->getName (100);
    }
    EXPECT_EQ (mismatches, 0);
}

TEST_P (HostedFormat, UnusableBlobsChangeNothing)
{
    const auto format = GetParam();
    auto plugin = hosted::load (format);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    auto* volume = hosted::parametersByHostId (*plugin).at (hosted::hostIdOf (format, "volumegen"));
    // A marker value: a blob that was applied, or that reset the plug-in, would be expected to
    // move it.
    volume->setValue (0.8f);
    hosted::exchangeValues (*plugin);

    juce::MemoryBlock good;
    plugin->getStateInformation (good);

    juce::MemoryBlock wrongMagic (good);
    // XOR with a non-zero value is certain to change the first byte, while the rest of the blob
    // stays intact.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;

    juce::MemoryBlock wrongRoot;
    // Well-formed in JUCE's binary XML wrapping, but with a root tag that belongs to another
    // synth.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherSynth"), wrongRoot);

    // The start of a good state, cut off after eight bytes.
    const juce::MemoryBlock eightBytes (good.getData(), 8);

    for (const auto* blob : std::initializer_list<const juce::MemoryBlock*> { &wrongMagic, &wrongRoot, &eightBytes })
    {
        plugin->setStateInformation (blob->getData(), (int) blob->getSize());
        hosted::exchangeValues (*plugin);
        EXPECT_NEAR (volume->getValue(), 0.8f, 1.0e-5f);
    }
}

// "Init" and the factory bank shipped in the bundle, listed and chosen through the host.
TEST_P (HostedFormat, ProgramsAreTheFactoryBankAndSelectable)
{
    const auto format = GetParam();
    const auto bank = juce::JSON::parse (hosted::bundle (format).getChildFile ("Factory.json").loadFileAsString())
                          .getProperty ("QuorlSynthPresets", {});
    ASSERT_TRUE (bank.isArray());
    ASSERT_EQ (bank.size(), 49);

    auto plugin = hosted::load (format);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    // "Init" comes before the bank, so program n in this list is bank entry n - 1, and 49 entries
    // make 50 programs.
    juce::StringArray expectedNames { "Init" };
    for (int i = 0; i < bank.size(); ++i)
        expectedNames.add (bank[i].getProperty ("PresetName", {}).toString());
    juce::StringArray listed;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        listed.add (plugin->getProgramName (i));
    ASSERT_EQ (listed.size(), 50);
    if (format == Format::vst3)
    {
        EXPECT_EQ (listed, expectedNames);
    }
    else
    {
        // The LV2 list is held only to the same set of names, not to their order, so both sides
        // are sorted.
        listed.sort (true);
        expectedNames.sort (true);
        EXPECT_EQ (listed, expectedNames);
    }

    const auto rows = loadExpectedParameters();
    for (const auto program : { 3, 27, 49 })
    {
        const auto& values = bank[program - 1];
        const auto name = values.getProperty ("PresetName", {}).toString();
        SCOPED_TRACE (name);
        // Looked up by name because the position in the host's list may differ between formats.
        const auto index = hosted::programIndexOf (*plugin, name);
        ASSERT_GE (index, 0);
        plugin->setCurrentProgram (index);
        hosted::exchangeValues (*plugin);
        EXPECT_EQ (plugin->getCurrentProgram(), index);

        // Every value of the program arrives, each in the parameter's own units.
        auto seen = hosted::reloaded (*plugin, hosted::bundle (format));
        // The values are read from a fresh instance given the plug-in's state, which shows that
        // the program reached the plug-in and not just the host's copy of the parameters.
        ASSERT_NE (seen, nullptr);
        const auto byId = hosted::parametersByHostId (*seen);
        int compared = 0, differentFromInit = 0;
        for (const auto& row : rows)
        {
            if (! values.hasProperty (row.id))
                continue;
            // A preset value outside the parameter's range is expected to arrive at the nearest
            // limit.
            const auto wanted = juce::jlimit (row.minValue, row.maxValue, (double) values.getProperty (row.id, {}));
            const auto shown = hosted::unitsFrom (format, row, byId.at (hosted::hostIdOf (format, row.id))->getValue());
            // A float may be off by 1e-4 of its range plus half a step: for a range of 10 and a
            // step of 0.01 that is 0.001 + 0.005 = 0.006. Other types may be off by 0.5, enough to
            // absorb rounding between whole numbers.
            const auto tolerance = row.type == "float" ? 1.0e-4 * (row.maxValue - row.minValue) + row.step * 0.5 : 0.5;
            EXPECT_NEAR (shown, wanted, tolerance) << row.id;
            ++compared;
            if (std::abs (wanted - juce::jlimit (row.minValue, row.maxValue, row.defaultValue)) > tolerance)
                ++differentFromInit;
        }
        EXPECT_GT (compared, 400);
        EXPECT_GT (differentFromInit, 10); // so that a program left unapplied cannot pass
    }
}

// A host may offer either format of the same plug-in; a project must sound the same in both.
TEST (HostedFormats, TheSameChordSoundsTheSameThroughLv2AndVst3)
{
    auto vst3 = hosted::load (Format::vst3);
    auto lv2 = hosted::load (Format::lv2);
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (lv2, nullptr);

    // A factory program, chosen through each host's program list, rather than the defaults.
    for (auto* plugin : { vst3.get(), lv2.get() })
    {
        plugin->prepareToPlay (48000.0, 512);
        const auto index = hosted::programIndexOf (*plugin, "Factory 12");
        ASSERT_GE (index, 0);
        plugin->setCurrentProgram (index);
        hosted::exchangeValues (*plugin, 512);
    }

    // Released by note-offs: a VST3 host passes controllers such as all-notes-off as parameter
    // changes that JUCE's wrapper turns back into MIDI at its own sample position, so that message
    // would compare the two hosts' timing, not the plug-in.
    const auto a = renderChord (*vst3, 120, 512, Release::noteOffs);
    const auto b = renderChord (*lv2, 120, 512, Release::noteOffs);

    // Both bundles run the same compiled code on the same input, so at most float rounding in the
    // hand-over of values may tell them apart: 1e-6, about eight steps of a 24-bit file.
    constexpr float tolerance = 1.0e-6f;
    // Both renders used the same block count and size, so one sample count serves for both
    // buffers.
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    EXPECT_LE (largest, tolerance);
    std::cout << "[ formats ] largest difference between VST3 and LV2: " << largest << "\n";
    // Two silent renders would also match perfectly, so the chord must be audible for the
    // comparison to count.
    EXPECT_GT (a.getRMSLevel (0, 0, a.getNumSamples()), 0.01f);
}
