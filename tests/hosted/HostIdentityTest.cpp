#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

TEST (HostIdentity, TheBundleDescribesAnInstrument)
{
    ASSERT_TRUE (hosted::bundle().isDirectory()) << hosted::bundle().getFullPathName();
    const auto description = hosted::describe();
    ASSERT_NE (description, nullptr);

    EXPECT_EQ (description->name, "QuorlSynthV-3-1");
    EXPECT_EQ (description->category, "Instrument|Synth");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->version, "3.1.0");
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (HostIdentity, OneStereoOutputAndMidiIn)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "QuorlSynthV-3-1");
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
}

TEST (HostIdentity, AcceptsMonoAndStereoOutputOnly)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);

    const auto layoutWith = [] (const juce::AudioChannelSet& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (output);
        return layout;
    };

    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::mono())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::create5point1())));
}

TEST (HostIdentity, EveryParameterUnderItsVst3IdWithItsDefault)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);

    const auto byId = hosted::parametersByVst3Id (*instance);
    const auto expected = loadExpectedParameters();
    ASSERT_EQ (expected.size(), 478u);

    for (const auto& row : expected)
    {
        const auto found = byId.find (hosted::vst3IdOf (row.id));
        ASSERT_NE (found, byId.end()) << row.id;
        auto* parameter = found->second;
        EXPECT_NEAR (parameter->getDefaultValue(), row.normalisedDefault(), 1.0e-6) << row.id;
        EXPECT_NEAR (parameter->getValue(), row.normalisedDefault(), 1.0e-6) << row.id;
        if (row.type == "choice")
            EXPECT_EQ (parameter->getNumSteps(), row.choices.size()) << row.id;
    }

    // Besides ours, a host sees only JUCE's own bypass, program and MIDI-controller parameters.
    int others = 0;
    for (auto* parameter : instance->getParameters())
    {
        const auto id = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter)->getParameterID();
        const auto ours = std::any_of (expected.begin(), expected.end(), [&] (const auto& row) { return hosted::vst3IdOf (row.id) == id; });
        if (! ours)
        {
            ++others;
            const auto name = parameter->getName (100);
            EXPECT_TRUE (name.containsIgnoreCase ("bypass") || name == "Program" || name.startsWith ("MIDI CC")) << name;
        }
    }
    EXPECT_GE (others, 1);
}
