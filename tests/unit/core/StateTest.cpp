// Labels: none
#include "helpers/ProcessorHarness.h"
#include "helpers/StateBlobs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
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
    struct Case
    {
        const char* root;
        const char* value;
        float expected;
    };
    const Case cases[] {
        { "VembSynth", "1.25", 1.25f },
        { "vembsynth", "0.75", 0.75f },
        { "OtherSynth", "0.3", 0.9f }, // not ours: nothing changes
        { "VembSynth", "1e5015468590", 0.5f }, // an exponent JUCE cannot read: the default
        { "VembSynth", "2.5e-1", 0.25f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.set ("volumegen", 0.9f);
        const auto blob = blobWith (c.root, c.value);
        harness.processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_NEAR (harness.raw ("volumegen"), c.expected, 1.0e-6f) << c.root << " " << c.value;
    }
}

namespace
{
// The XML of a fresh processor's state, with the master volume's value text replaced.
std::string stateXmlWithVolume (const char* volume)
{
    ProcessorHarness harness;
    juce::MemoryBlock blob;
    harness.processor.getStateInformation (blob);
    auto xml = xmlOfStateBlob (blob);

    const std::string marker = "id=\"volumegen\" value=\"";
    const auto start = xml.find (marker);
    if (start == std::string::npos)
        return {};
    const auto valueStart = start + marker.size();
    return xml.replace (valueStart, xml.find ('"', valueStart) - valueStart, volume);
}
} // namespace

// Damaged project files reach setStateInformation byte for byte. Broken UTF-8 used to send
// JUCE's XML parser into an endless loop that grew a string without bound (found by the state
// fuzzer); a document type could make it expand entities without limit; a processing instruction
// followed by text inside an element made it loop forever in place.
TEST (State, BrokenTextIsReadWithoutHangingAndDocumentTypesAreRefused)
{
    const auto state = stateXmlWithVolume ("1.5");
    ASSERT_FALSE (state.empty());
    const auto insertInto = [&] (const char* marker, const std::string& bytes) {
        auto xml = state;
        const auto at = xml.find (marker);
        return at == std::string::npos ? std::string() : xml.insert (at + std::strlen (marker), bytes);
    };

    struct Case
    {
        const char* what;
        std::string xml;
        float expectedVolume;
    };
    const Case cases[] {
        { "stray continuation bytes in an id", insertInto ("id=\"DEL", "\xb8\xa6\xbb\xad\xba\xa6\xa8\xba"), 1.5f },
        { "overlong ampersand in a value", insertInto ("id=\"CHORUSRATE\" value=\"", "\xc0\xa6"), 1.5f },
        { "text ending inside a sequence", state.substr (0, state.size() - 2) + "\xe2\x82", 1.5f },
        { "document type with an entity",
          "<?xml version=\"1.0\"?><!DOCTYPE VembSynth [<!ENTITY v \"1.5\">]>"
          "<VembSynth><PARAM id=\"volumegen\" value=\"&v;\"/></VembSynth>",
          0.9f },
        { "instruction followed by text in the root", insertInto ("<VembSynth>", "<?xml vers?>stray"), 1.5f },
        { "instructions between and inside elements",
          "<?xml version=\"1.0\"?> <VembSynth><?a?>x<PARAM id=\"volumegen\" value=\"1.5\"><?b c?> y</PARAM>"
          "<?d?>\n</VembSynth>",
          1.5f },
        { "unclosed instruction cuts the document", insertInto ("<VembSynth>", "<?xml ver"), 0.9f },
    };

    for (const auto& c : cases)
    {
        ASSERT_FALSE (c.xml.empty()) << c.what;
        ProcessorHarness harness;
        harness.set ("volumegen", 0.9f);
        const auto blob = stateBlobOfXml (c.xml);

        harness.processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FLOAT_EQ (harness.raw ("volumegen"), c.expectedVolume) << c.what;
    }
}
