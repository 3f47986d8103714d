// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

#include <set>

// What a DAW's generic view and automation lanes show of the plug-in, read through the bundle.
namespace
{
// Pairs catalogue ids with the host's parameters, in the order catalogueOnHost gives them. Rows
// without a host parameter are dropped silently, so callers compare the size with 484 to notice a
// gap. The pointers belong to the instance and must not outlive it.
std::vector<std::pair<juce::String, juce::AudioProcessorParameter*>> pluginParameters (juce::AudioPluginInstance& instance)
{
    std::vector<std::pair<juce::String, juce::AudioProcessorParameter*>> result;
    const auto rows = loadExpectedParameters();
    for (const auto& [row, parameter] : hosted::catalogueOnHost (instance, rows))
        if (parameter != nullptr)
            result.emplace_back (row->id, parameter);
    return result;
}

// Lists direct subgroups only, in tree order; nodes that hold a parameter return a null group and
// are passed over.
std::vector<juce::String> groupNamesOf (const juce::AudioProcessorParameterGroup& group)
{
    std::vector<juce::String> names;
    for (const auto* node : group)
        if (const auto* child = node->getGroup())
            names.push_back (child->getName());
    return names;
}

// Searches one level deep and returns the first match, or null if there is none. The order matters
// for "Oscillators", which occurs twice at the top level: the earlier group wins.
const juce::AudioProcessorParameterGroup* childNamed (const juce::AudioProcessorParameterGroup& group, const juce::String& name)
{
    for (const auto* node : group)
        if (const auto* child = node->getGroup(); child != nullptr && child->getName() == name)
            return child;
    return nullptr;
}
} // namespace

TEST (HostView, EveryParameterHasItsOwnTrimmedName)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);
    const auto parameters = pluginParameters (*instance);
    ASSERT_EQ (parameters.size(), 484u); // the 478 of the first catalogue, then the six unison values

    std::map<juce::String, juce::String> idByName;
    for (const auto& [id, parameter] : parameters)
    {
        const auto name = parameter->getName (128);
        EXPECT_TRUE (name.isNotEmpty()) << id;
        EXPECT_EQ (name, name.trim()) << id;
        EXPECT_FALSE (name.containsOnly ("-")) << id;
        // emplace leaves the map alone when the name is already taken, so `where` then points at
        // the earlier owner and the message can name both ids.
        const auto [where, inserted] = idByName.emplace (name, id);
        EXPECT_TRUE (inserted) << "\"" << name << "\" names both " << where->second << " and " << id;
    }

    // A few by their place in the synth.
    const std::pair<const char*, const char*> named[] {
        { "attackEnvAmp", "Osc 1 Amp Env Attack" },
        { "_2lforate2", "Osc 2 Filter LFO Rate" },
        { "DELAYFEEDBACKDELAY", "Delay Feedback" },
        { "EFFECTCONN0-1", "Route In > Reverb" },
        { "PAREFFECTCONNVOL0-1", "Route In > Reverb Level" },
        { "XCOORD1", "Node Reverb X" },
        { "lforatesync", "Osc 1 Amp LFO Synced Rate" },
        { "syhthMono", "Monophonic" },
    };
    const auto byId = hosted::parametersByVst3Id (*instance);
    for (const auto& [id, name] : named)
        EXPECT_EQ (byId.at (hosted::vst3IdOf (id))->getName (128), name) << id;
}

TEST (HostView, ValuesReadWithTheirUnitsAndTypedTextReadsBack)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);
    const auto byId = hosted::parametersByVst3Id (*instance);

    // One value seen from both sides: plainValue is in the catalogue's units, text is exactly what
    // the host must display, and typed is another way a user may enter it. Both strings must parse
    // back to the same normalised value.
    struct Case
    {
        const char* id;
        float plainValue;
        const char* text;
        const char* typed;
    };
    // Plain units need not be the displayed ones: a cutoff of 0.5 reads "10000 Hz", and a
    // CHORUSMIX of 0.4 reads "40.0 %". A bare number is taken in the displayed unit, so typing
    // "40" there means 0.4, not 40.
    const Case cases[] {
        { "attackEnvAmp", 0.5f, "0.50 s", "500 ms" }, // time
        { "CHORUSDELAY", 12.5f, "12.5 ms", "12.5" },
        { "CHORUSRATE", 2.0f, "2.00 Hz", "2 Hz" }, // frequency
        { "DISTCUTOFF", 1200.0f, "1.20 kHz", "1.2 kHz" },
        { "cutoff", 0.5f, "10000 Hz", "10 kHz" },
        { "CHORUSMIX", 0.4f, "40.0 %", "40" }, // percent
        { "PHASERMIX", -0.5f, "-50.0 %", "-50 %" },
        { "finetune", 3.0f, "+3.00 st", "3" }, // semitones
        { "ocatave", -1.0f, "-1.00 oct", "-1 oct" }, // integers
        { "BITDECIMATOR", 8.0f, "8 bit", "8" },
        { "XCOORD5", 420.0f, "420", "420" },
        { "ftype", 1.0f, "HP", "hp" },
        { "waveselect", 1.0f, "Saw", "Saw" }, // choices
        { "lforatesync", 4.0f, "1/8", "1/8" },
        { "DISTMODE", 3.0f, "Hard Clip", "Hard Clip" },
        { "lfosync", 1.0f, "On", "on" }, // switches
        { "EFFECTCONN0-5", 1.0f, "On", "On" },
        { "DELAYSYNC", 0.0f, "Off", "off" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = byId.at (hosted::vst3IdOf (c.id));
        const auto expected = loadExpectedParameters();
        const auto row = std::find_if (expected.begin(), expected.end(), [&] (const auto& r) { return r.id == c.id; });
        ASSERT_NE (row, expected.end());
        // The host's text functions work on normalised values, so the row's own range converts the
        // plain value first.
        const auto normalised = row->normalise (c.plainValue);

        EXPECT_EQ (parameter->getText ((float) normalised, 1024), c.text);
        // Parsing the displayed text must lead back to the value it came from; the tolerance
        // leaves room for float rounding.
        EXPECT_NEAR (parameter->getValueForText (c.text), normalised, 1.0e-4) << c.text;
        EXPECT_NEAR (parameter->getValueForText (c.typed), normalised, 1.0e-4) << c.typed;
    }
}

TEST (HostView, ParametersSitInAGroupTreeBySection)
{
    auto instance = hosted::load();
    ASSERT_NE (instance, nullptr);
    const auto& tree = instance->getParameterTree();

    const std::vector<juce::String> sections { "Effects", "Routing", "Amp Envelopes", "Filter Envelopes", "Filters",
                                               "Oscillators", "LFOs", "Legacy Voice Effects", "Algorithms & Master",
                                               "Oscillators", "Voices" };
    EXPECT_EQ (groupNamesOf (tree), sections);

    // The unison values came after every older parameter, so they sit in an "Oscillators" group of
    // their own near the end of the host's list, before the voice count, which came last.
    const auto topLevel = tree.getSubgroups (false);
    // Guards the size() - 2 index below, which would be out of range with fewer than two groups.
    ASSERT_GE (topLevel.size(), 2);
    // With the eleven sections above, this is index 9, the second "Oscillators"; "Voices" follows
    // at index 10.
    EXPECT_EQ (groupNamesOf (*topLevel[topLevel.size() - 2]), (std::vector<juce::String> { "Oscillator 1 Unison", "Oscillator 2 Unison" }));

    const auto* effects = childNamed (tree, "Effects");
    ASSERT_NE (effects, nullptr);
    EXPECT_EQ (groupNamesOf (*effects),
               (std::vector<juce::String> { "Chorus", "Reverb", "Delay", "Phaser", "Distortion", "Pitch Shift", "Decimator",
                                            "Comb Filter", "Other Effect Settings", "Tremolo", "Ring Modulator", "Vibrato" }));

    // Finds the first of the two "Oscillators" groups, at index 5, which is why the unison groups
    // are not expected among its children.
    const auto* oscillators = childNamed (tree, "Oscillators");
    ASSERT_NE (oscillators, nullptr);
    EXPECT_EQ (groupNamesOf (*oscillators), (std::vector<juce::String> { "Oscillator 1", "Oscillator 2" }));

    const auto* lfos = childNamed (tree, "LFOs");
    ASSERT_NE (lfos, nullptr);
    // childNamed doesn't descend, so a nested group is reached by searching again from its parent.
    const auto* osc2Lfos = childNamed (*lfos, "Osc 2 LFOs");
    ASSERT_NE (osc2Lfos, nullptr);
    EXPECT_EQ (groupNamesOf (*osc2Lfos), (std::vector<juce::String> { "Osc 2 Amp LFO", "Osc 2 Filter LFO", "Osc 2 Pitch LFO", "Osc 2 Sync LFO" }));

    // Every parameter of the plug-in is in a group, and the groups hold them in the plug-in's order.
    const auto parameters = pluginParameters (*instance);
    ASSERT_EQ (parameters.size(), 484u); // the 478 of the first catalogue, then the six unison values
    std::set<const juce::AudioProcessorParameter*> grouped;
    // Collects recursively from each top-level group rather than from the root, so a parameter
    // hanging directly off the root is left out of the set and fails the check below.
    for (const auto* group : tree.getSubgroups (false))
        for (const auto* parameter : group->getParameters (true))
            grouped.insert (parameter);
    for (const auto& [id, parameter] : parameters)
        EXPECT_EQ (grouped.count (parameter), 1u) << id << " is in no group";

    // Flattens the whole tree depth first. Parameters outside the catalogue, such as the voice
    // count, are then filtered out, leaving a list that can be compared position by position.
    const auto inTreeOrder = tree.getParameters (true);
    std::vector<juce::AudioProcessorParameter*> ours;
    for (auto* parameter : inTreeOrder)
        if (std::any_of (parameters.begin(), parameters.end(), [&] (const auto& p) { return p.second == parameter; }))
            ours.push_back (parameter);
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ (ours.size(), parameters.size());
    // Compares pointers, not names, so two parameters that swapped places are caught at the first
    // position that differs.
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ (ours[i], parameters[i].second) << "position " << i << ": " << parameters[i].first;
}
