#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

namespace
{
juce::AudioBuffer<float> renderChord (juce::AudioPluginInstance& plugin, int blocks, int blockSize)
{
    juce::AudioBuffer<float> whole (2, blocks * blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            for (const auto note : { 48, 55, 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        if (b == blocks / 2)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 10);
        block.clear();
        plugin.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            whole.copyFrom (ch, b * blockSize, block, ch, 0, blockSize);
    }
    return whole;
}
} // namespace

TEST (HostedAudio, AChordIsAudibleFiniteAndWithinFullScale)
{
    auto plugin = hosted::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    const auto out = renderChord (*plugin, 200, 512);
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const auto x = out.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (x));
            peak = std::max (peak, std::abs (x));
        }
    }
    EXPECT_GT (peak, 0.05f);
    EXPECT_LE (peak, 1.0f);
    EXPECT_GT (out.getRMSLevel (0, 0, 100 * 512), 0.01f);
    EXPECT_LT (out.getMagnitude (0, 190 * 512, 10 * 512), 1.0e-3f); // released well before the end
    plugin->releaseResources();
}

TEST (HostedState, RoundTripRestoresEveryParameter)
{
    auto source = hosted::load();
    ASSERT_NE (source, nullptr);

    juce::Random random (7);
    const auto byId = hosted::parametersByVst3Id (*source);
    std::map<juce::String, float> written;
    for (const auto& row : loadExpectedParameters())
    {
        // A value on the parameter's own grid, so that it survives the plug-in's snapping.
        const auto span = row.maxValue - row.minValue;
        const auto step = row.type == "float" ? row.step : 1.0;
        const auto units = step > 0.0 ? row.minValue + step * random.nextInt ((int) std::round (span / step) + 1)
                                      : row.minValue + span * random.nextDouble();
        const auto normalised = (float) std::pow ((units - row.minValue) / span, row.skew);

        const auto id = hosted::vst3IdOf (row.id);
        byId.at (id)->setValue (normalised);
        written[id] = normalised;
    }
    ASSERT_EQ (written.size(), 478u);

    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto restored = hosted::load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto restoredById = hosted::parametersByVst3Id (*restored);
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

TEST (HostedState, UnusableBlobsChangeNothing)
{
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    auto* volume = hosted::parametersByVst3Id (*plugin).at (hosted::vst3IdOf ("volumegen"));
    volume->setValue (0.8f);

    juce::MemoryBlock good;
    plugin->getStateInformation (good);

    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;

    juce::MemoryBlock wrongRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherSynth"), wrongRoot);

    const juce::MemoryBlock eightBytes (good.getData(), 8);

    for (const auto* blob : std::initializer_list<const juce::MemoryBlock*> { &wrongMagic, &wrongRoot, &eightBytes })
    {
        plugin->setStateInformation (blob->getData(), (int) blob->getSize());
        EXPECT_NEAR (volume->getValue(), 0.8f, 1.0e-5f);
    }
}
