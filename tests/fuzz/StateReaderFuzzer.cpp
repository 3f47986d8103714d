// Coverage-guided fuzzing of the state reader: whatever blob a host hands back, restoring it must
// neither crash nor leave a parameter outside its range.

#include "FuzzSeeds.h"
#include "core/PluginProcessor.h"
#include "helpers/StateBlobs.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
juce::ScopedJuceInitialiser_GUI* messageThread = nullptr;
QuorlSynthAudioProcessor* processor = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    useFreshPresetStore ("quorlsynth-fuzz-");

    // Both live until the process ends: libFuzzer leaves by exit(), and JUCE's shutdown run from
    // a static destructor would meet JUCE's own statics already destroyed.
    messageThread = new juce::ScopedJuceInitialiser_GUI();
    processor = new QuorlSynthAudioProcessor();

    writeSeedsOnRequest ([] (const juce::File& seeds) {
        for (const auto program : { 0, 1, 7, 30 })
        {
            processor->setCurrentProgram (program);
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            seeds.getChildFile ("program-" + juce::String (program) + ".state").replaceWithData (state.getData(), state.getSize());
        }

        // The depths that overflowed the host's stack, and a root with far more attributes than a
        // state holds: the fuzzer starts from them instead of never growing an input that large.
        const auto writeXml = [&seeds] (const char* name, const std::string& xml) {
            const auto blob = stateBlobOfXml (xml);
            seeds.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
        };
        std::string nested, unclosed, attributes;
        for (int i = 0; i < 50000; ++i)
            nested += "<n>";
        for (int i = 0; i < 50000; ++i)
            nested += "</n>";
        for (int i = 0; i < 30000; ++i)
            unclosed += "<n a='1'>";
        for (int i = 0; i < 30000; ++i)
            attributes += " a" + std::to_string (i) + "=\"1\"";
        const std::string volume = "<PARAM id=\"volumegen\" value=\"1.5\"/>";
        writeXml ("nested-50000.state", "<VembSynth>" + volume + nested + "</VembSynth>");
        writeXml ("unclosed-30000.state", "<VembSynth>" + volume + unclosed);
        writeXml ("attributes-30000.state", "<VembSynth" + attributes + ">" + volume + "</VembSynth>");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    processor->setStateInformation (data, (int) size);

    for (auto* parameter : processor->getParameters())
    {
        const auto value = parameter->getValue();
        fuzzCheck (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }
    return 0;
}
