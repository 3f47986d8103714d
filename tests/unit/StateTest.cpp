/*
 * Feeds hand-made state blobs to a processor and reads one parameter back. Each case starts from a
 * fresh harness, so no result depends on the one before.
 */
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Builds a root element with a single PARAM child and packs it in JUCE's binary XML form. The
// value stays text, so unreadable numbers can be passed.
juce::MemoryBlock blobWith (const juce::String& rootTag, const juce::String& volumeText)
{
    juce::XmlElement root (rootTag);
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "volumegen");
    param->setAttribute ("value", volumeText);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);
    return blob;
}
} // namespace

TEST (State, RootTagIsComparedWithoutCaseAndUnreadableNumbersFallBackToDefaults)
{
    struct Case { const char* root; const char* value; float expected; };
    const Case cases[] {
        { "VembSynth", "1.25", 1.25f },
        { "vembsynth", "0.75", 0.75f },
        { "OtherSynth", "0.3", 0.9f },          // not ours: nothing changes
        { "VembSynth", "1e5015468590", 0.5f },  // an exponent JUCE cannot read: the default
        { "VembSynth", "2.5e-1", 0.25f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        // 0.9 differs from every value in the blobs and from the default of 0.5, so an ignored
        // blob and a fallback can be told apart.
        harness.set ("volumegen", 0.9f);
        const auto blob = blobWith (c.root, c.value);
        harness.processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_NEAR (harness.raw ("volumegen"), c.expected, 1.0e-6f) << c.root << " " << c.value;
    }
}
