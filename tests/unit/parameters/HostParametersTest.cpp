// Labels: gui
#include "core/PluginProcessor.h"
#include "parameters/HostParameters.h"

#include <gtest/gtest.h>

#include <set>

// Hosts with little room (a VST3 short title holds 8 characters) get an abbreviation that still
// reads as the parameter, not the first letters of a long name.
TEST (HostParameters, ShortNamesAbbreviateWordsBeforeCutting)
{
    struct Case
    {
        const char* name;
        int length;
        const char* expected;
    };
    // The rows go from mild to drastic. A name that fits is left alone; a long one has words
    // shortened and spaces dropped as needed, so "Delay Fb" keeps its space because it fills its 8
    // characters exactly. Cutting comes last: "Osc2FltL" ends inside "LFO" because even the short
    // forms are too long.
    const Case cases[] {
        { "Osc 1 Amp Env Attack", 128, "Osc 1 Amp Env Attack" },
        { "Osc 1 Amp Env Attack", 16, "Osc1AmpEnvAtk" },
        { "Delay Feedback", 8, "Delay Fb" },
        { "Route In > Reverb Level", 12, "In>Rev Level" },
        { "Monophonic", 8, "Mono" },
        { "Osc 2 Filter LFO Rate", 8, "Osc2FltL" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (HostParameters::abbreviate (c.name, c.length), c.expected) << c.name << " in " << c.length;
}

TEST (HostParameters, EveryParameterNamesItselfWithinAnyLengthAHostAsksFor)
{
    QuorlSynthAudioProcessor processor;
    for (const int length : { 8, 16, 32 })
    {
        // A new set for each length, since a name may rightly come back unchanged when the host
        // allows more room.
        std::set<juce::String> seen;
        for (auto* parameter : processor.getParameters())
        {
            const auto name = parameter->getName (length);
            EXPECT_TRUE (name.isNotEmpty());
            EXPECT_LE (name.length(), length) << name;
            // Names must be unique only from 32 characters up. At 8 or 16, different parameters
            // may shorten to the same text, so only emptiness and length are checked there.
            if (length >= 32)
            {
                EXPECT_TRUE (seen.insert (name).second) << "\"" << name << "\" twice at " << length;
            }
        }
    }
}

// The host's flat list is the group tree read in order; a group entered a second time would show
// as two groups of one name.
TEST (HostParameters, GroupsFollowCreationOrderAndReopeningIsFlagged)
{
    using HostParameters::Group;
    // The id doubles as the name, so the order of the parameters can later be read from single
    // letters.
    const auto makeOne = [] (const char* id) { return HostParameters::makeBool (id, id, false); };

    HostParameters::Tree tree;
    // The path lists groups from the outermost inwards, each as an id and a display name.
    // Repeating the path of the previous parameter stays in the same group, so "a" and "b" share
    // one Chorus.
    tree.add (makeOne ("a"), { { "fx", "Effects" }, { "chorus", "Chorus" } });
    tree.add (makeOne ("b"), { { "fx", "Effects" }, { "chorus", "Chorus" } });
    tree.add (makeOne ("c"), { { "fx", "Effects" }, { "delay", "Delay" } });
    tree.add (makeOne ("d"), { { "fx", "Effects" } });
    EXPECT_EQ (tree.reopenedGroups(), 0);
    // "delay" and then "d", which sits directly in Effects, have come since "chorus" was last
    // used. Returning to it therefore opens a second Chorus group, and the counter goes from 0 to
    // 1.
    tree.add (makeOne ("e"), { { "fx", "Effects" }, { "chorus", "Chorus" } });
    EXPECT_EQ (tree.reopenedGroups(), 1);

    // The layout can only be inspected once a processor holds it. The value tree state hands the
    // parameters and groups to the processor in its constructor; the other overrides exist because
    // the base class requires them.
    struct Probe : juce::AudioProcessor
    {
        Probe (juce::AudioProcessorValueTreeState::ParameterLayout layout)
            : state (*this, nullptr, "T", std::move (layout)) {}
        const juce::String getName() const override { return {}; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        using juce::AudioProcessor::processBlock;
        // Overriding this overload alone would hide the double-precision one, which the using
        // declaration above keeps visible.
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
        juce::AudioProcessorValueTreeState state;
    } probe (tree.takeLayout());

    juce::StringArray order;
    for (auto* parameter : probe.getParameters())
        order.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID);
    EXPECT_EQ (order.joinIntoString (""), "abcde");

    // Passing false asks for direct children only. Effects is the sole group at the top, hence
    // index 0, and "d" is absent from the list below because it is a parameter, not a group.
    const auto* effects = probe.getParameterTree().getSubgroups (false)[0];
    juce::StringArray groups;
    for (const auto* group : effects->getSubgroups (false))
        groups.add (group->getName());
    EXPECT_EQ (groups.joinIntoString (","), "Chorus,Delay,Chorus");
}
