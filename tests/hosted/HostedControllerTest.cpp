// Labels: none
#include "HostedPlugin.h"
#include "helpers/SignalAnalysis.h"
#include "hosting/PluginOwnState.h"

#include <algorithm>
#include <cmath>

using hosted::Format;

namespace
{
class HostedControllers : public ::testing::TestWithParam<Format>
{
};

INSTANTIATE_TEST_SUITE_P (Formats, HostedControllers, ::testing::Values (Format::vst3, Format::lv2), hosted::formatName);

// Sends controller 21 at `value` in a block, then runs blocks and the message loop (where the
// plug-in tells its host of the move) until `parameter` reads `expected` or two seconds pass.
bool moveController (juce::AudioPluginInstance& plugin, int value, juce::AudioProcessorParameter& parameter, float expected)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, value), 10);
    buffer.clear();
    plugin.processBlock (buffer, midi);

    const auto end = juce::Time::getMillisecondCounter() + 2000;
    while (std::abs (parameter.getValue() - expected) > 1.0e-3f)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        hosted::exchangeValues (plugin); // an LV2 host hears of the plug-in's own changes as it runs
    }
    return true;
}
} // namespace

// A project that maps controller 21 to the cutoff, reopened in a fresh instance: the mapping is
// still there and the controller, sent as a host sends MIDI, moves the cutoff the host sees over
// its whole range.
TEST_P (HostedControllers, AMappedControllerMovesItsParameterAfterTheProjectIsReopened)
{
    const auto format = GetParam();
    auto plugin = hosted::load (format);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    auto own = PluginOwnState::read (*plugin);
    ASSERT_NE (own, nullptr);
    if (auto* old = own->getChildByName ("MidiControl"))
        own->removeChildElement (old, true);
    auto* control = own->createNewChildElement ("MidiControl");
    control->setAttribute ("programChange", 1);
    auto* map = control->createNewChildElement ("Map");
    map->setAttribute ("parameter", "cutoff");
    map->setAttribute ("source", 21);
    ASSERT_TRUE (PluginOwnState::write (*plugin, *own));
    hosted::exchangeValues (*plugin);

    auto reopened = hosted::reloaded (*plugin, hosted::bundle (format));
    ASSERT_NE (reopened, nullptr);

    const auto kept = PluginOwnState::read (*reopened);
    ASSERT_NE (kept, nullptr);
    const auto* keptControl = kept->getChildByName ("MidiControl");
    ASSERT_NE (keptControl, nullptr);
    ASSERT_NE (keptControl->getChildByName ("Map"), nullptr);
    EXPECT_EQ (keptControl->getChildByName ("Map")->getStringAttribute ("parameter"), "cutoff");
    EXPECT_EQ (keptControl->getChildByName ("Map")->getIntAttribute ("source"), 21);

    const auto parameters = hosted::parametersByHostId (*reopened);
    const auto found = parameters.find (hosted::hostIdOf (format, "cutoff"));
    ASSERT_NE (found, parameters.end());
    auto& cutoff = *found->second;

    EXPECT_TRUE (moveController (*reopened, 127, cutoff, 1.0f)) << "cutoff at " << cutoff.getValue();
    EXPECT_TRUE (moveController (*reopened, 0, cutoff, 0.0f)) << "cutoff at " << cutoff.getValue();
    // Halfway on the controller is halfway in the plug-in's own normalisation, which an LV2 host
    // (knowing only the range) shows in units.
    const auto rows = loadExpectedParameters();
    const auto row = std::find_if (rows.begin(), rows.end(), [] (const ExpectedParameter& r) { return r.id == "cutoff"; });
    ASSERT_NE (row, rows.end());
    const auto halfway = (float) hosted::normalisedIn (format, *row, hosted::unitsFrom (Format::vst3, *row, 64.0 / 127.0));
    EXPECT_TRUE (moveController (*reopened, 64, cutoff, halfway)) << "cutoff at " << cutoff.getValue() << ", expected " << halfway;
}

// The pitch wheel's range travels with the project: a state naming five semitones, reopened in a
// fresh instance, bends note 69 fully down by exactly five semitones.
TEST_P (HostedControllers, APitchBendRangeSavedWithTheProjectBendsTheWheelAfterReopening)
{
    const auto format = GetParam();
    auto plugin = hosted::load (format);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    auto own = PluginOwnState::read (*plugin);
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (own->getChildByName ("PitchBend"), nullptr) << "the octave is not written";
    own->createNewChildElement ("PitchBend")->setAttribute ("semitones", 5);
    ASSERT_TRUE (PluginOwnState::write (*plugin, *own));
    hosted::exchangeValues (*plugin);

    auto reopened = hosted::reloaded (*plugin, hosted::bundle (format));
    ASSERT_NE (reopened, nullptr);
    const auto kept = PluginOwnState::read (*reopened);
    ASSERT_NE (kept, nullptr);
    ASSERT_NE (kept->getChildByName ("PitchBend"), nullptr);
    EXPECT_EQ (kept->getChildByName ("PitchBend")->getIntAttribute ("semitones"), 5);

    std::vector<float> samples;
    juce::AudioBuffer<float> buffer (juce::jmax (2, reopened->getTotalNumOutputChannels()), 512);
    for (int block = 0; block < (int) (0.6 * 48000.0) / 512; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
        }
        buffer.clear();
        reopened->processBlock (buffer, midi);
        samples.insert (samples.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    const auto expected = 440.0 * std::pow (2.0, -5.0 / 12.0);
    EXPECT_NEAR (analysis::estimateFrequency (analysis::slice (samples, 48000.0, 0.2, 0.6), 48000.0), expected, expected * 2e-3);
}
