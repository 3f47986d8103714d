// Labels: none
#include "HostedPlugin.h"
#include "helpers/SignalAnalysis.h"
#include "hosting/PluginOwnState.h"

#include <cmath>

using hosted::Format;

namespace
{
constexpr double rate = 48000.0;

juce::String nineteenEqualSteps()
{
    juce::String text = "19 equal steps\n19\n";
    for (int step = 1; step <= 19; ++step)
        text << juce::String (1200.0 * step / 19, 6) << "\n";
    return text;
}

// Holds `note` for 0.6 s through the plug-in and returns the pitch of its last 0.4 s.
double pitchPlayed (juce::AudioPluginInstance& plugin, int note)
{
    std::vector<float> samples;
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), 512);
    for (int block = 0; block < (int) (0.6 * rate) / 512; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        buffer.clear();
        plugin.processBlock (buffer, midi);
        samples.insert (samples.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    return analysis::estimateFrequency (analysis::slice (samples, rate, 0.2, 0.6), rate);
}

class HostedTuning : public ::testing::TestWithParam<Format>
{
};

INSTANTIATE_TEST_SUITE_P (Formats, HostedTuning, ::testing::Values (Format::vst3, Format::lv2), hosted::formatName);
} // namespace

// A project keeps the tuning: given in the plug-in's state, saved by the host and reopened in a
// fresh instance, note 72 sounds three 19-EDO steps above A, not at its twelve-tone pitch.
TEST_P (HostedTuning, AProjectKeepsItsTuning)
{
    const auto format = GetParam();
    auto plugin = hosted::load (format);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, 512);

    auto own = PluginOwnState::read (*plugin);
    ASSERT_NE (own, nullptr);
    auto* tuning = own->createNewChildElement ("Tuning");
    tuning->setAttribute ("scale", nineteenEqualSteps());
    tuning->setAttribute ("keyboardMap", "");
    ASSERT_TRUE (PluginOwnState::write (*plugin, *own));
    hosted::exchangeValues (*plugin);

    auto reopened = hosted::reloaded (*plugin, hosted::bundle (format));
    ASSERT_NE (reopened, nullptr);

    const auto kept = PluginOwnState::read (*reopened);
    ASSERT_NE (kept, nullptr);
    ASSERT_NE (kept->getChildByName ("Tuning"), nullptr);
    EXPECT_EQ (kept->getChildByName ("Tuning")->getStringAttribute ("scale"), nineteenEqualSteps());

    const auto expected = 440.0 * std::pow (2.0, 3.0 / 19.0);
    EXPECT_NEAR (pitchPlayed (*reopened, 72), expected, expected * 2e-3);

    // Back to standard tuning without the child.
    auto plain = PluginOwnState::read (*reopened);
    plain->removeChildElement (plain->getChildByName ("Tuning"), true);
    ASSERT_TRUE (PluginOwnState::write (*reopened, *plain));
    auto standard = hosted::reloaded (*reopened, hosted::bundle (format));
    ASSERT_NE (standard, nullptr);
    EXPECT_NEAR (pitchPlayed (*standard, 72), 523.2511, 523.2511 * 2e-3);
}
