// Coverage-guided fuzzing of the guarded XML reader that every settings file and state goes
// through: whatever the bytes, reading must neither crash nor hang, and a document it lets through
// must be no deeper and no larger than its bounds, or the scan in front of JUCE's parser has read
// the text differently from the parser. The mappings a document holds are then restored, as a new
// instance restores midi-mappings.xml.

#include "FuzzSeeds.h"
#include "core/GuardedXmlReader.h"
#include "core/PluginProcessor.h"

#include <cstdint>
#include <string>

namespace
{
juce::ScopedJuceInitialiser_GUI* messageThread = nullptr;
QuorlSynthAudioProcessor* processor = nullptr;

// Small bounds, so that the fuzzer meets the edges of every one of them.
constexpr XmlShapeScan::Limits fuzzShape { 6, 64, 96, 256 };

struct Count
{
    int depth = 0, elements = 0, attributes = 0, longestAttribute = 0;
};

void measure (const juce::XmlElement& element, int depth, Count& count)
{
    count.depth = juce::jmax (count.depth, depth);
    ++count.elements;
    count.attributes += element.getNumAttributes();
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            measure (*child, depth + 1, count);
}

std::string nested (int levels, const char* open, const char* close)
{
    std::string text = "<MidiControl>";
    for (int i = 0; i < levels; ++i)
        text += open;
    for (int i = 0; i < levels; ++i)
        text += close;
    return text + "</MidiControl>";
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto store = useFreshPresetStore ("quorlsynth-fuzz-xml-");
    setenv ("QUORLSYNTH_CONFIG_DIR", store.getFullPathName().toRawUTF8(), 1);

    messageThread = new juce::ScopedJuceInitialiser_GUI();
    processor = new QuorlSynthAudioProcessor();

    writeSeedsOnRequest ([] (const juce::File& seeds) {
        auto& map = processor->getControllerMap();
        map.map (21, 0);
        map.map (74, 5);
        if (const auto xml = map.toState().createXml())
            xml->writeTo (seeds.getChildFile ("mappings.xml"));

        const std::pair<const char*, std::string> texts[] {
            { "editor-defaults.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<EditorDefaults uiSize=\"150\"/>\n" },
            { "instruction-text.xml", "<MidiControl><?x y?>text<Map parameter=\"cutoff\" source=\"21\"/></MidiControl>" },
            { "tricky.xml", "<r a=\"/>\"><a x=y\"<b><c>\"/><!-- <d> --><![CDATA[<e>]]>&lt;f&#62;</b><g/></r>" },
            // Far deeper than the bounds: the fuzzer starts at the depths that overflowed the stack.
            { "nested-20000.xml", nested (20000, "<n>", "</n>") },
            { "unclosed-20000.xml", nested (20000, "<n a='1'>", "") },
        };
        for (const auto& [name, text] : texts)
            seeds.getChildFile (name).replaceWithData (text.data(), text.size());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto xml = GuardedXmlReader::parse (data, size, { 1 << 20, fuzzShape });
    if (xml == nullptr)
        return 0;

    Count count;
    measure (*xml, 1, count);
    fuzzCheck (count.depth <= fuzzShape.depth && count.elements <= fuzzShape.elements && count.attributes <= fuzzShape.attributes);

    if (xml->hasTagName (ControllerMap::stateTag))
        processor->getControllerMap().fromState (juce::ValueTree::fromXml (*xml));
    return 0;
}
