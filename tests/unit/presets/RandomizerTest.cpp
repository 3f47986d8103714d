// Labels: none
#include "core/PluginProcessor.h"
#include "parameters/ParameterWrites.h"
#include "presets/ParameterRandomizer.h"
#include "presets/ProgramLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// Checks which parameters a randomize pass may change on a live processor and which it must leave
// alone. Tests plant values with set(), run the randomizer with a seeded juce::Random and read the
// outcome through raw() or through two snapshots that divide the parameters by the rows of the
// program table. Since a seed fixes the sequence of draws, a pass can be repeated and compared
// value by value. The processor member has to stay ahead of state, which is a reference obtained
// from it.
class RandomizerTest : public ::testing::Test
{
protected:
    QuorlSynthAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();

    // The id must name an existing parameter: the tree returns a null pointer for an unknown one,
    // and it is dereferenced here unchecked.
    float raw (const juce::String& id) const { return state.getRawParameterValue (id)->load(); }
    void set (const juce::String& id, const juce::var& value) { ParameterWrites::setPlainValue (state, id, (double) value); }

    // Every parameter that is not a table parameter or the mono switch.
    std::map<juce::String, float> untouchableValues() const
    {
        std::set<juce::String> randomized;
        for (const auto* row : ProgramLayout::tableRows())
            randomized.insert (row->id);

        std::map<juce::String, float> values;
        for (auto* parameter : processor.getParameters())
        {
            // The cast is unchecked, so every parameter of the processor has to derive from
            // AudioProcessorParameterWithID.
            const auto id = static_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
            if (randomized.count (id) == 0 && id != monoSynth_str)
                values[id] = raw (id);
        }
        return values;
    }

    std::map<juce::String, float> tableValues() const
    {
        std::map<juce::String, float> values;
        for (const auto* row : ProgramLayout::tableRows())
            values[row->id] = raw (row->id);
        return values;
    }

    void randomize (juce::int64 seed, const std::vector<juce::String>& excluded = {})
    {
        juce::Random random (seed);
        ParameterRandomizer::randomize (state, excluded, random);
    }
};
} // namespace

TEST_F (RandomizerTest, PassesMoveEveryTableParameterButFineTuneInsideItsRange)
{
    set ("finetune", 3.5);
    set ("finetune2", -2.25);
    set ("syhthMono", true);

    std::map<juce::String, std::set<float>> seen;
    // One generator serves all twelve passes. Reseeding it inside the loop would repeat the same
    // draws, and no parameter would show a second value.
    juce::Random random (100);
    for (int pass = 0; pass < 12; ++pass)
    {
        ParameterRandomizer::randomize (state, {}, random);

        for (const auto* row : ProgramLayout::tableRows())
        {
            const auto value = raw (row->id);
            EXPECT_GE (value, (float) row->minValue) << row->id;
            EXPECT_LE (value, (float) row->maxValue) << row->id;
            seen[row->id].insert (value);
        }

        EXPECT_EQ (raw ("volumegen"), 0.5f);
        EXPECT_EQ (raw ("syhthMono"), 0.0f);
    }

    for (const auto& [id, values] : seen)
    {
        // The sets collapse equal values, so a size of 1 means the value was the same after each
        // pass.
        if (id == "finetune" || id == "finetune2" || id == "volumegen")
            EXPECT_EQ (values.size(), 1u) << id;
        else
            EXPECT_GE (values.size(), 2u) << id;
    }

    EXPECT_EQ (raw ("finetune"), 3.5f);
    EXPECT_EQ (raw ("finetune2"), -2.25f);
}

TEST_F (RandomizerTest, NeverTouchesEffectOrRoutingParameters)
{
    set ("EFFECTDRYWET", 0.25);
    set ("DISTMODE", 7);
    set ("EFFECTCONN3-5", 1);
    set ("PAREFFECTCONNVOL2-9", 0.4);
    set ("XCOORD4", 777);
    const auto before = untouchableValues();

    randomize (7);
    randomize (8);

    EXPECT_EQ (untouchableValues(), before);
}

TEST_F (RandomizerTest, OnePassDrawsNinetyEightNumbers)
{
    juce::Random used (42), reference (42);
    ParameterRandomizer::randomize (state, { "cutoff", "q" }, used);

    // Advances the twin generator by the expected count. With 97 or 99 draws in the pass, the two
    // would be a step apart and the next integers would differ. The two exclusions show that an
    // excluded parameter still uses up its draw.
    for (int i = 0; i < 98; ++i)
        reference.nextFloat();

    EXPECT_EQ (used.nextInt(), reference.nextInt());
}

TEST_F (RandomizerTest, ExcludedParameterKeepsItsValueAndTheOthersGetTheSameDraws)
{
    randomize (1234);
    const auto unexcluded = tableValues();

    set ("cutoff", 0.123);
    randomize (99); // somewhere else first, so the second pass has to move every parameter again
    set ("cutoff", 0.123);
    randomize (1234, { "cutoff" });

    auto expected = unexcluded;
    // Takes the stored value, so the exact map comparison doesn't depend on how 0.123 is rounded
    // on its way in.
    expected["cutoff"] = raw ("cutoff");
    EXPECT_FLOAT_EQ (raw ("cutoff"), 0.123f);
    EXPECT_EQ (tableValues(), expected);
}

TEST_F (RandomizerTest, MasterVolumeEndsAtItsDefaultUnlessExcluded)
{
    set ("volumegen", 1.7);
    randomize (5, { "volumegen" });
    EXPECT_FLOAT_EQ (raw ("volumegen"), 1.7f);

    randomize (5);
    EXPECT_EQ (raw ("volumegen"), 0.5f);
}

TEST_F (RandomizerTest, MonoEndsOffEvenWhenExcluded)
{
    set ("syhthMono", true);
    randomize (3, { "syhthMono" });
    EXPECT_EQ (raw ("syhthMono"), 0.0f);
}

TEST_F (RandomizerTest, ExclusionListAddsDuplicatesAndRemovesOneAtATime)
{
    processor.addRandomizeFilter ("cutoff", true);
    processor.addRandomizeFilter ("cutoff", true);
    processor.addRandomizeFilter ("q", true);
    // Removes one of the two equal entries: cutoff, cutoff, q becomes cutoff, q. The next two
    // calls change nothing, because matching is case-sensitive and an absent id is ignored.
    processor.addRandomizeFilter ("cutoff", false);
    processor.addRandomizeFilter ("Cutoff", false);
    processor.addRandomizeFilter ("missing", false);

    EXPECT_EQ (processor.getRandomizeFilter(), (std::vector<juce::String> { "cutoff", "q" }));

    set ("cutoff", 0.2);
    processor.randomizeParam();
    EXPECT_FLOAT_EQ (raw ("cutoff"), 0.2f);
}
