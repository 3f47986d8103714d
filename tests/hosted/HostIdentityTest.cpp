// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

using hosted::Format;

// The same questions a host asks, through each format the plug-in ships in.
class HostIdentity : public ::testing::TestWithParam<Format>
{
};

// Runs each TEST_P of this suite once per format, with hosted::formatName supplying the suffix
// that tells the two runs apart in the test names.
INSTANTIATE_TEST_SUITE_P (Formats, HostIdentity, ::testing::Values (Format::vst3, Format::lv2), hosted::formatName);

TEST_P (HostIdentity, TheBundleDescribesAnInstrument)
{
    // Checked first so that an absent bundle is reported by its path, not just as a null
    // description further down.
    ASSERT_TRUE (hosted::bundle (GetParam()).isDirectory()) << hosted::bundle (GetParam()).getFullPathName();
    const auto description = hosted::describe (GetParam());
    ASSERT_NE (description, nullptr);

    EXPECT_EQ (description->name, "QuorlSynthV-3-1");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);

    // The category text differs between the two hosting formats, so each one is pinned to its own
    // wording.
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (description->category, "Instrument|Synth");
        EXPECT_EQ (description->version, "3.1.0");
    }
    else
    {
        // An LV2 host keeps the URI in its sessions; JUCE's LV2 hosting reports no version.
        EXPECT_EQ (description->fileOrIdentifier, hosted::lv2Uri);
        EXPECT_EQ (description->category, "Instrument Plugin");
    }
}

TEST_P (HostIdentity, OneStereoOutputAndMidiIn)
{
    auto instance = hosted::load (GetParam());
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "QuorlSynthV-3-1");
    EXPECT_EQ (instance->getBusCount (true), 0);
    // Fatal, unlike the input check above, because the lines below dereference output bus 0.
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
}

TEST (HostIdentityVst3, AcceptsMonoAndStereoOutputOnly)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);

    // Leaves the input buses empty to match the instrument's zero inputs: JUCE refuses a layout
    // whose bus counts differ from the processor's before it looks at the channel sets, so an
    // extra bus would make every answer false.
    const auto layoutWith = [] (const juce::AudioChannelSet& output) {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (output);
        return layout;
    };

    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::mono())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::create5point1())));
}

TEST_P (HostIdentity, EveryParameterUnderItsHostIdWithItsDefault)
{
    const auto format = GetParam();
    auto instance = hosted::load (format);
    ASSERT_NE (instance, nullptr);

    const auto byId = hosted::parametersByHostId (*instance);
    const auto expected = loadExpectedParameters();
    ASSERT_EQ (expected.size(), 484u); // the 478 of the first catalogue, then the six unison values

    for (const auto& row : expected)
    {
        // Uses find instead of at, so a parameter the host doesn't list fails with its catalogue
        // id rather than with an exception.
        const auto found = byId.find (hosted::hostIdOf (format, row.id));
        ASSERT_NE (found, byId.end()) << row.id;
        auto* parameter = found->second;
        // The catalogue keeps defaults in the parameter's own units while the host reports its own
        // value range, so the row is converted for the format under test before comparing.
        const auto normalisedDefault = hosted::normalisedIn (format, row, row.defaultValue);
        EXPECT_NEAR (parameter->getDefaultValue(), normalisedDefault, 1.0e-6) << row.id;
        // Nothing has been set or restored on this fresh instance, so its current value must still
        // equal the default.
        EXPECT_NEAR (parameter->getValue(), normalisedDefault, 1.0e-6) << row.id;
        if (row.type == "choice")
        {
            EXPECT_EQ (parameter->getNumSteps(), row.choices.size()) << row.id;
        }
    }

    // Besides the catalogue's and the voice count appended after them, a VST3 host sees only JUCE's
    // own bypass, program and MIDI-controller parameters; an LV2 host only the bypass it makes of
    // the plug-in's "enabled" port.
    int others = 0;
    for (auto* parameter : instance->getParameters())
    {
        const auto id = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter)->getParameterID();
        const auto ours = std::any_of (expected.begin(), expected.end(), [&] (const auto& row) { return hosted::hostIdOf (format, row.id) == id; });
        if (! ours)
        {
            const auto name = parameter->getName (100);
            // Skipped before the count below, so the voice count never adds to the extras.
            if (name == "Voices")
                continue;
            ++others;
            EXPECT_TRUE (name.containsIgnoreCase ("bypass") || name == "Program" || name.startsWith ("MIDI CC")) << name;
        }
    }
    // The number of MIDI-controller parameters is left open for VST3, so only a lower bound is
    // checked; LV2 must show exactly one extra.
    if (format == Format::vst3)
    {
        EXPECT_GE (others, 1);
    }
    else
    {
        EXPECT_EQ (others, 1);
    }
}
