// Labels: none
#include "core/PluginProcessor.h"
#include "helpers/ParameterFixture.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// The rows are loaded on first use and kept for the whole run, so the references handed out stay
// valid. Their order matters: it is the order in which the parameters are created.
const std::vector<ExpectedParameter>& expected()
{
    static const auto rows = loadExpectedParameters();
    return rows;
}

// Fractional decimal literals in the catalogue reach the code as floats.
void expectFloatEq (double expectedValue, float actual, const juce::String& what)
{
    // The cast comes first because a literal such as 0.1 is a different number as a double and as
    // a float. EXPECT_FLOAT_EQ then allows a few units in the last place.
    EXPECT_FLOAT_EQ ((float) expectedValue, actual) << what;
}

// The labels the editor prints under its knobs come from the parameter tables; the effect and
// routing parameters are labelled by their identifiers. Hosts get longer names of their own.
std::map<juce::String, juce::String> editorLabels()
{
    // Keyed by parameter id. An id missing from the map means the parameter is labelled by the id
    // itself, which the lookup in the catalogue test relies on.
    std::map<juce::String, juce::String> labels;
    const auto addRows = [&] (const std::vector<ParametersData>& rows) {
        for (const auto& row : rows)
            labels[row.id] = row.name;
    };
    // The oscillator, envelope, filter, LFO and unison tables exist once for each of the two
    // paths. The LFO tables are nested one level deeper, one for each LFO, so they need a loop of
    // their own.
    for (int path = 0; path < 2; ++path)
    {
        addRows (envAmpParData[path]);
        addRows (envFilterParData[path]);
        addRows (fiterParData[path]);
        addRows (oscGenParData[path]);
        for (const auto& lfo : LFOParData[path])
            addRows (lfo);
        addRows (unisonParData[path]);
    }
    for (const auto* rows : { &DelayParData, &ReverbParData, &ChorusFlangerParData, &AlgorithmParData })
        addRows (*rows);
    // The mono switch is added by hand, with its id as its label.
    labels[monoSynth_str] = monoSynth_str;
    return labels;
}
} // namespace

TEST (ParameterCatalogue, FixtureIsComplete)
{
    // The count guards the test below, whose loop runs over these rows: with an empty fixture it
    // would compare nothing and pass.
    ASSERT_EQ (expected().size(), 484u); // the 478 of the first catalogue, then the six unison values
}

TEST (ParameterCatalogue, EveryParameterMatchesTheCatalogueInCreationOrder)
{
    QuorlSynthAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Parameters added since come after these, which keep their places.
    ASSERT_GE ((size_t) parameters.size(), expected().size());

    for (size_t i = 0; i < expected().size(); ++i)
    {
        const auto& row = expected()[i];
        // The catalogue row and the parameter are paired by position, so one inserted early would
        // shift each later pair and fail from there on. New parameters have to go at the end.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (row.id.toStdString());

        EXPECT_EQ (parameter->getParameterID(), row.id);
        // Built on the first pass and reused, as the tables are the same for each row.
        static const auto labels = editorLabels();
        const auto label = labels.find (row.id);
        // This compares the editor's label with the catalogue, not the name given to hosts, which
        // is only required not to be empty.
        EXPECT_EQ (label != labels.end() ? label->second : row.id, row.name);
        EXPECT_TRUE (parameter->getName (100).isNotEmpty());
        EXPECT_EQ (parameter->getVersionHint(), 1);

        const auto& range = parameter->getNormalisableRange();
        expectFloatEq (row.minValue, range.start, "start");
        expectFloatEq (row.maxValue, range.end, "end");

        if (row.type == "float")
        {
            auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameter);
            ASSERT_NE (p, nullptr) << "not a float parameter";
            expectFloatEq (row.step, range.interval, "step");
            expectFloatEq (row.skew, range.skew, "skew");
            // Created with exactly the catalogue's default, even where it lies below the range.
            expectFloatEq (row.defaultValue, p->get(), "default");
        }
        else if (row.type == "int")
        {
            auto* p = dynamic_cast<juce::AudioParameterInt*> (parameter);
            ASSERT_NE (p, nullptr) << "not an integer parameter"; // whose grid JUCE fixes at whole numbers
            EXPECT_EQ (p->get(), (int) row.defaultValue);
        }
        else if (row.type == "bool")
        {
            auto* p = dynamic_cast<juce::AudioParameterBool*> (parameter);
            ASSERT_NE (p, nullptr) << "not a switch";
            EXPECT_EQ (p->get(), row.defaultValue != 0.0);
        }
        else
        {
            // The last branch takes any type not handled above, so this check turns an unknown or
            // misspelt type in the fixture into a failure.
            ASSERT_EQ (row.type, "choice");
            auto* p = dynamic_cast<juce::AudioParameterChoice*> (parameter);
            ASSERT_NE (p, nullptr) << "not a choice";
            // The order of the choices counts as well as their text, because the parameter's value
            // is an index into this list.
            EXPECT_EQ (p->choices, row.choices);
            EXPECT_EQ (p->getIndex(), (int) row.defaultValue);
        }

        // Checked apart from the plain default above: this one is on the 0 to 1 scale that hosts
        // see, so it also depends on the range and skew.
        EXPECT_NEAR (parameter->getDefaultValue(), row.normalisedDefault(), 1.0e-6);
    }
}

TEST (ParameterCatalogue, RawValuePointersAreSizedAndPointAtTheirParameters)
{
    QuorlSynthAudioProcessor processor;
    auto& registry = ProcessorHarness::pluginParametersOf (processor);
    auto& state = processor.getValueTreeState();

    // Addresses are compared, not values, because two parameters that happen to hold the same
    // number would hide a swapped pointer. The ASSERT on the size leaves only this lambda, so the
    // remaining tables are still checked, and it keeps the loop from reading past the end.
    const auto expectPointers = [&] (const PluginParameters::RawValues& values, size_t size, auto idOfRow) {
        ASSERT_EQ (values.size(), size);
        for (size_t row = 0; row < size; ++row)
            EXPECT_EQ (values[row], state.getRawParameterValue (idOfRow (row))) << idOfRow (row);
    };

    for (int path = 0; path < 2; ++path)
    {
        expectPointers (registry.oscGenValues[path], 5, [&] (size_t r) { return oscGenParData[path][r].id; });
        expectPointers (registry.envAmpValues[path], 6, [&] (size_t r) { return envAmpParData[path][r].id; });
        expectPointers (registry.envFilterValues[path], 6, [&] (size_t r) { return envFilterParData[path][r].id; });
        expectPointers (registry.filterValues[path], 3, [&] (size_t r) { return fiterParData[path][r].id; });
        for (int lfo = 0; lfo < 4; ++lfo)
            expectPointers (registry.lfoValues[path][lfo], 4, [&] (size_t r) { return LFOParData[path][lfo][r].id; });
        // The fifth row of each LFO table is held apart from the four checked above, in one list
        // per path. Here r therefore counts LFOs, not rows of one table.
        expectPointers (registry.lfoSyncValues[path], 4, [&] (size_t r) { return LFOParData[path][r][4].id; });
    }
    expectPointers (registry.delayValues, 5, [] (size_t r) { return DelayParData[r].id; });
    expectPointers (registry.reverbValues, 4, [] (size_t r) { return ReverbParData[r].id; });
    expectPointers (registry.chorusValues, 6, [] (size_t r) { return ChorusFlangerParData[r].id; });
    expectPointers (registry.algorithmValues, 5, [] (size_t r) { return AlgorithmParData[r].id; });
    EXPECT_EQ (registry.monoValue, state.getRawParameterValue ("syhthMono"));

    // The EffectParam constants and valueTreeNames have to keep the same order, since one index is
    // used for both.
    for (int i = 0; i < EffectParam::count; ++i)
        EXPECT_EQ (ProcessorHarness::effectValuesOf (processor)[(size_t) i], state.getRawParameterValue (valueTreeNames[i])) << valueTreeNames[i];

    for (int s = 0; s < numEffectNodes; ++s)
    {
        for (int d = 0; d < numEffectNodes; ++d)
        {
            // The edge is written source first, so switches[0][11] belongs to "EFFECTCONN0-11".
            // The dash keeps 1 to 11 apart from 11 to 1.
            const auto edge = juce::String (s) + "-" + juce::String (d);
            EXPECT_EQ (processor.getRoutingValues().switches[s][d], state.getRawParameterValue ("EFFECTCONN" + edge));
            EXPECT_EQ (processor.getRoutingValues().levels[s][d], state.getRawParameterValue ("PAREFFECTCONNVOL" + edge));
        }
        EXPECT_EQ (processor.getRoutingValues().nodeX[s], state.getRawParameterValue ("XCOORD" + juce::String (s)));
        EXPECT_EQ (processor.getRoutingValues().nodeY[s], state.getRawParameterValue ("YCOORD" + juce::String (s)));
    }
}

TEST (ParameterCatalogue, RawValuesStartWhereTheVoicesExpectThem)
{
    QuorlSynthAudioProcessor processor;
    auto& registry = ProcessorHarness::pluginParametersOf (processor);

    // The raw value of a choice is its index stored as a float, so 6.0f is a position in the list
    // of note lengths. Inserting a choice before it would change its meaning, which these fixed
    // numbers bring to light.
    EXPECT_EQ (registry.lfoValues[0][0][LfoRow::rateSync]->load(), 6.0f); // "1/4"
    EXPECT_EQ (registry.oscGenValues[1][OscRow::wave]->load(), 0.0f); // "Sin"
    EXPECT_EQ (ProcessorHarness::effectValuesOf (processor)[EffectParam::delayTimeSync]->load(), 3.0f); // "1/12"
    // One connection that starts on and one that starts off, so a matrix filled with a single
    // value would fail.
    EXPECT_EQ (processor.getRoutingValues().switches[0][11]->load(), 1.0f);
    EXPECT_EQ (processor.getRoutingValues().switches[0][1]->load(), 0.0f);
    EXPECT_EQ (processor.getRoutingValues().nodeX[5]->load(), 420.0f);
    EXPECT_EQ (processor.getRoutingValues().nodeY[5]->load(), 250.0f);
}

TEST (ParameterCatalogue, SteppedParametersSnapToTheirGrid)
{
    QuorlSynthAudioProcessor processor;
    struct Case
    {
        const char* id;
        float request;
        float expected;
    };
    // The requests cover rounding down (1.4 to 1), rounding up (1.6 to 2), a value past the end
    // held at the limit (5 to 2), a fine decimal grid (0.12344 to 0.1234) and one already on its
    // grid, which must come back unchanged.
    const Case cases[] {
        { "ocatave", 1.4f, 1.0f },
        { "ocatave", 5.0f, 2.0f },
        { "ftype", 1.6f, 2.0f },
        { "gliss", 0.12344f, 0.1234f },
        { "timedelaysync", 2.4f, 2.0f },
        { "cftype", 0.7f, 1.0f },
        { "cutoff", 0.4321f, 0.4321f },
    };

    for (const auto& c : cases)
    {
        // The ids must exist in the state, as getParameter returns null for an unknown one and the
        // result is used at once.
        auto* parameter = processor.getValueTreeState().getParameter (c.id);
        // The request takes the route of a host change, as a normalised value, and is then read
        // back from the raw value that the audio code uses.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.request));
        // The tolerance is tighter than the finest rounding tested: 0.12344 left unsnapped would
        // be 0.00004 away from 0.1234 and fail.
        EXPECT_NEAR (processor.getValueTreeState().getRawParameterValue (c.id)->load(), c.expected, 1.0e-5f) << c.id;
    }
}
