// Labels: none
#include "core/ControllerMap.h"
#include "core/GuardedXmlReader.h"
#include "core/XmlShapeScan.h"
#include "editor/windows/UiSize.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/ScopedConfigFolder.h"
#include "helpers/StateBlobs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
std::string repeated (const std::string& text, int times)
{
    std::string result;
    result.reserve (text.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The depth of the elements JUCE's parser built.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, depthOf (*child));
    return deepest + 1;
}
} // namespace

// Each reader of XML is handed the same damage inside a document it would otherwise read: a state
// that sets the master volume, a mappings file that maps a controller, an editor defaults file
// that names a size. Deep nesting used to overflow the stack (the host crashed); an instruction
// followed by text made JUCE's parser loop for ever (instance creation or the editor never came
// back).
TEST (UntrustedXml, EveryReaderRefusesDocumentsTooDeepAndReadsTheRestAsBefore)
{
    struct Damage
    {
        const char* what;
        std::string inside;
        bool read;
    };
    const Damage damages[] {
        { "nothing", "", true },
        { "a few unknown levels", repeated ("<n>", 10) + repeated ("</n>", 10), true },
        { "an instruction followed by text", "<?x y?>text", true },
        { "50 000 nested elements", repeated ("<n>", 50000) + repeated ("</n>", 50000), false },
        { "30 000 unclosed elements", repeated ("<n a='1'>", 30000), false },
        { "nesting past the limit", repeated ("<n>", 17) + repeated ("</n>", 17), false },
    };

    struct Reader
    {
        const char* what;
        std::function<bool (const std::string&)> readsWith;
    };
    const Reader readers[] {
        { "state", [] (const std::string& inside) {
             ProcessorHarness harness;
             harness.set ("volumegen", 0.9f);
             const auto blob = stateBlobOfXml ("<?xml version=\"1.0\"?> <VembSynth><PARAM id=\"volumegen\" value=\"1.5\"/>"
                                               + inside + "</VembSynth>");
             harness.processor.setStateInformation (blob.getData(), (int) blob.getSize());
             return harness.raw ("volumegen") == 1.5f;
         } },
        { "midi-mappings.xml", [] (const std::string& inside) {
             ScopedConfigFolder config;
             const auto text = "<MidiControl><Map parameter=\"cutoff\" source=\"21\"/>" + inside + "</MidiControl>";
             EXPECT_TRUE (ControllerMap::defaultsFile().replaceWithData (text.data(), text.size()));
             ProcessorHarness instance;
             const auto cutoff = instance.processor.getValueTreeState().getParameter ("cutoff")->getParameterIndex();
             return instance.processor.getControllerMap().getSource (cutoff) == 21;
         } },
        { "editor-defaults.xml", [] (const std::string& inside) {
             ScopedConfigFolder config;
             const auto text = "<EditorDefaults uiSize=\"150\">" + inside + "</EditorDefaults>";
             EXPECT_TRUE (UiSize::defaultsFile().replaceWithData (text.data(), text.size()));
             return UiSize::readDefault() == 150;
         } },
    };

    for (const auto& reader : readers)
        for (const auto& damage : damages)
            EXPECT_EQ (reader.readsWith (damage.inside), damage.read) << reader.what << " with " << damage.what;
}

// The scan must reach the depth the parser reaches on every way of writing a document the parser
// accepts, or a document could slip past it as deep as it likes.
TEST (UntrustedXml, TheScanReachesTheDepthTheParserReaches)
{
    const char* documents[] {
        "<r/>",
        "<r><a><b/></a></r>",
        "<?xml version=\"1.0\"?>\n<r>\n  <a>\n    <b/>\n  </a>\n</r>\n",
        "<r a=\"/>\"><b><c/></b></r>", // a close inside quotes
        "<r><a x='<b>' y=\"</a>\"><c/></a></r>", // tags inside quotes
        "<r><a x=y\"<b><c><d></d></c></b>\"/></r>", // an unquoted value ends the tag early
        "<r><!-- <a><b><c> --><d/></r>", // tags inside a comment
        "<r><a <!-- in the tag --> x=\"1\"><b/></a></r>",
        "<r><![CDATA[<a><b><c>]]><d/></r>", // tags inside character data
        "<r><a></b><c><d/></c></r>", // a close tag closes whatever is open
        "<r>&lt;a&gt;&#60;b&#x3e;<c/></r>", // escaped tags are text
        "< r><b/></r>", // space after the bracket
        "<r><a x = \"1\" ><b/></a></r>",
        "<r><a>text<b>more &amp; more<c/></b></a></r>",
        "<r><a><b><c></r>", // closes everything open
        "<r><a><b></", // a close without its bracket
        "<r><a/ ><b/></r>",
        "<r><a x=\"1\" x=\"2\"><b/></a></r>",
    };

    for (const auto* document : documents)
    {
        const auto text = juce::String::fromUTF8 (document);
        const auto parsed = juce::parseXML (text);
        if (parsed == nullptr)
        {
            EXPECT_FALSE (XmlShapeScan::staysWithin (text, { 64, 64, 64, 64 })) << document << ": the parser fails";
            continue;
        }
        const auto depth = depthOf (*parsed);
        EXPECT_TRUE (XmlShapeScan::staysWithin (text, { depth, 64, 64, 64 })) << document << " at depth " << depth;
        EXPECT_FALSE (XmlShapeScan::staysWithin (text, { depth - 1, 64, 64, 64 })) << document << " at depth " << depth;
    }

    // Text the parser would read again and again, for ever, is never handed to it.
    EXPECT_FALSE (XmlShapeScan::staysWithin ("<r><?p?>x</r>", { 64, 64, 64, 64 }));
    EXPECT_FALSE (XmlShapeScan::staysWithin ("<r><a>&unknown;</a></r>", { 64, 64, 64, 64 }));
}

TEST (UntrustedXml, CountsAndLengthsAreBounded)
{
    const XmlShapeScan::Limits limits { 16, 10, 10, 100 };
    struct Case
    {
        const char* what;
        std::string document;
        bool within;
    };
    const Case cases[] {
        { "ten elements", "<r>" + repeated ("<a/>", 9) + "</r>", true },
        { "eleven elements", "<r>" + repeated ("<a/>", 10) + "</r>", false },
        { "ten attributes", "<r" + repeated (" a=\"1\"", 10) + "/>", true },
        { "eleven attributes", "<r" + repeated (" a=\"1\"", 11) + "/>", false },
        { "a value of 100 bytes", "<r a=\"" + std::string (100, 'x') + "\"/>", true },
        { "a value of 101 bytes", "<r a=\"" + std::string (101, 'x') + "\"/>", false },
        { "entities count as written", "<r a=\"" + repeated ("&amp;", 21) + "\"/>", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlShapeScan::staysWithin (juce::String::fromUTF8 (c.document.data(), (int) c.document.size()), limits), c.within) << c.what;

    const GuardedXmlReader::Limits small { 64, GuardedXmlReader::plugInDocumentShape };
    const std::string fits = "<r a=\"" + std::string (50, 'x') + "\"/>";
    const std::string tooLong = "<r a=\"" + std::string (60, 'x') + "\"/>";
    EXPECT_NE (GuardedXmlReader::parse (fits.data(), fits.size(), small), nullptr);
    EXPECT_EQ (GuardedXmlReader::parse (tooLong.data(), tooLong.size(), small), nullptr);
}
