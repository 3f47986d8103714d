// Labels: none
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <map>

// A project saved, reopened and saved again stores every value as it was: a parameter's value
// goes through its normalised form on the way in, which must not leave it an ulp away.
namespace
{
std::map<juce::String, juce::String> storedValues (ProcessorHarness& harness)
{
    const auto blob = harness.state();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    std::map<juce::String, juce::String> values;
    if (xml != nullptr)
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
    return values;
}
} // namespace

TEST (StateResave, ARestoredStateIsSavedAgainValueForValue)
{
    for (const auto seed : { 1, 2, 3, 11 })
    {
        SCOPED_TRACE ("seed " + juce::String (seed));
        ProcessorHarness saved;
        juce::Random random (seed);
        for (auto* parameter : saved.processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        const auto before = storedValues (saved);
        const auto blob = saved.state();

        ProcessorHarness restored;
        restored.processor.setStateInformation (blob.getData(), (int) blob.getSize());
        const auto after = storedValues (restored);

        ASSERT_EQ (after.size(), before.size());
        int differing = 0;
        for (const auto& [id, value] : before)
            if (after.at (id) != value && ++differing <= 5)
                ADD_FAILURE() << id << ": saved " << value << ", saved again " << after.at (id);
        EXPECT_EQ (differing, 0);
    }
}
