#pragma once

#include "helpers/ParameterFixture.h"
#include "helpers/ScopedConfigFolder.h"
#include "helpers/TemporaryFolder.h"
#include "hosting/IsolatedLv2Format.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Loads the built VST3 or LV2 bundle through JUCE's hosting of that format, the way a DAW does.
// The tests in this executable never link the plug-in's own code.
namespace hosted
{
enum class Format
{
    vst3,
    lv2
};

inline const char* nameOf (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

// For gtest's parameter names.
inline std::string formatName (const ::testing::TestParamInfo<Format>& info) { return nameOf (info.param); }

// What LV2 hosts store in their sessions to find the plug-in again.
constexpr const char* lv2Uri = "https://quorlsynth.example.org/plugins/QuorlSynthV-3-1";

inline juce::File bundle (Format format = Format::vst3)
{
    return juce::File (format == Format::vst3 ? QUORLSYNTH_VST3_BUNDLE : QUORLSYNTH_LV2_BUNDLE);
}

inline Format formatOfBundle (const juce::File& folder)
{
    return folder.hasFileExtension (".lv2") ? Format::lv2 : Format::vst3;
}

// The hosting of a bundle's format; the LV2 one cannot pick up an installed copy instead.
inline std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();

    return makeLv2FormatWithoutUserBundles();
}

// A VST3 host opens the bundle by its path. An LV2 host scans folders of bundles and then knows
// each plug-in by its URI; scanning the bundle's own folder finds exactly the one asked for.
inline std::unique_ptr<juce::PluginDescription> describeBundle (juce::AudioPluginFormat& format, const juce::File& folder)
{
    juce::String identifier = folder.getFullPathName();
    if (dynamic_cast<juce::LV2PluginFormat*> (&format) != nullptr)
    {
        format.searchPathsForPlugins (juce::FileSearchPath (folder.getParentDirectory().getFullPathName()), false, false);
        identifier = lv2Uri;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, identifier);
    if (types.isEmpty())
        return {};
    return std::make_unique<juce::PluginDescription> (*types[0]);
}

inline std::unique_ptr<juce::PluginDescription> describe (Format format = Format::vst3)
{
    return describeBundle (*makeFormat (format), bundle (format));
}

// Loads the bundle at `folder`, its format told by its name.
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::File& folder, double sampleRate = 48000.0, int blockSize = 512)
{
    auto format = makeFormat (formatOfBundle (folder));
    const auto description = describeBundle (*format, folder);
    if (description == nullptr)
        return {};

    juce::String error;
    auto instance = format->createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

inline std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate = 48000.0, int blockSize = 512)
{
    return loadBundle (bundle (format), sampleRate, blockSize);
}

inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
{
    return load (Format::vst3, sampleRate, blockSize);
}

// The parameter id a VST3 host sees for one of the plug-in's string ids.
inline juce::String vst3IdOf (const juce::String& parameterId)
{
    return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}

// The parameter id a host of `format` sees: LV2 parameters are properties named by URIs under
// the plug-in's own.
inline juce::String hostIdOf (Format format, const juce::String& parameterId)
{
    if (format == Format::vst3)
        return vst3IdOf (parameterId);
    return "des:" + juce::String (lv2Uri) + ":" + juce::URL::addEscapeChars (parameterId, true);
}

inline std::map<juce::String, juce::AudioProcessorParameter*> parametersByHostId (juce::AudioPluginInstance& instance)
{
    std::map<juce::String, juce::AudioProcessorParameter*> result;
    for (auto* parameter : instance.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            result[withId->getParameterID()] = parameter;
    return result;
}

inline std::map<juce::String, juce::AudioProcessorParameter*> parametersByVst3Id (juce::AudioPluginInstance& instance)
{
    return parametersByHostId (instance);
}

// The normalised value a host of `format` shows for a value in the parameter's units. A VST3 host
// sees the plug-in's own normalisation, skew included; an LV2 host only knows the range and
// normalises linearly within it.
inline double normalisedIn (Format format, const ExpectedParameter& row, double units)
{
    const auto proportion = (juce::jlimit (row.minValue, row.maxValue, units) - row.minValue) / (row.maxValue - row.minValue);
    return format == Format::vst3 && row.skew != 1.0 ? std::pow (proportion, row.skew) : proportion;
}

inline double unitsFrom (Format format, const ExpectedParameter& row, double normalised)
{
    const auto proportion = format == Format::vst3 && row.skew != 1.0 ? std::pow (normalised, 1.0 / row.skew) : normalised;
    return row.minValue + proportion * (row.maxValue - row.minValue);
}

// One short silent block; the instance must be prepared. An LV2 plug-in and its host exchange parameter values only while the
// plug-in runs: what the host wrote reaches the plug-in, and what the plug-in changed itself (a
// restored state, a program) reaches the host. Every LV2 host runs blocks all the time; VST3
// needs none of this and is run the same way so that both formats see the same calls.
inline void exchangeValues (juce::AudioPluginInstance& instance, int numSamples = 64)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, instance.getTotalNumOutputChannels()), numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
}

// The index under which the host lists the program `name`, or -1. A VST3 host lists the programs
// in the plug-in's order; an LV2 host lists the presets of the bundle in the order its LV2
// library finds them, which is its own, so programs are chosen by name.
inline int programIndexOf (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (int i = 0; i < instance.getNumPrograms(); ++i)
        if (instance.getProgramName (i) == name)
            return i;
    return -1;
}

// A fresh instance of the same bundle given the state of `instance`, as a host reloads a
// project. Through it the host sees every value the plug-in holds: JUCE's VST3 wrapper tells its
// host of values the plug-in set itself (a program, for one) only when they were set on the
// plug-in's own message thread, which a host's calls are not; a reloaded state it always reads.
inline std::unique_ptr<juce::AudioPluginInstance> reloaded (juce::AudioPluginInstance& instance, const juce::File& bundleFolder)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    auto copy = loadBundle (bundleFolder);
    if (copy == nullptr)
        return {};
    copy->prepareToPlay (48000.0, 512);
    copy->setStateInformation (state.getData(), (int) state.getSize());
    exchangeValues (*copy);
    return copy;
}

// A message thread for the whole executable, as a host has one.
// The plug-in's own parameters as a VST3 host lists them, in the catalogue's order, each beside
// its catalogue row (pointing into `rows`); one the host does not list comes with nullptr.
using CatalogueRow = std::pair<const ExpectedParameter*, juce::AudioProcessorParameter*>;
inline std::vector<CatalogueRow> catalogueOnHost (juce::AudioPluginInstance& plugin, const std::vector<ExpectedParameter>& rows)
{
    const auto byId = parametersByVst3Id (plugin);
    std::vector<CatalogueRow> listed;
    for (const auto& row : rows)
    {
        const auto found = byId.find (vst3IdOf (row.id));
        listed.emplace_back (&row, found != byId.end() ? found->second : nullptr);
    }
    return listed;
}

// JUCE for the whole test process, and a store folder of its own: the loaded plug-ins keep their
// banks in a temporary folder (QUORLSYNTH_PRESET_DIR) holding a copy of the factory bank, never in
// the built bundles, whose "Factory.json" must stay as the build wrote it.
struct JuceEnvironment : public ::testing::Environment
{
    void SetUp() override
    {
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        config = std::make_unique<ScopedConfigFolder>();
        ASSERT_TRUE (store.createDirectory());
        ASSERT_TRUE (factoryBank (Format::vst3).copyFileTo (store.getChildFile ("Factory.json")));
        for (const auto format : { Format::vst3, Format::lv2 })
            ASSERT_TRUE (factoryBank (format).loadFileAsData (factoryBytes[(size_t) format]));
        previousStore = juce::SystemStats::getEnvironmentVariable ("QUORLSYNTH_PRESET_DIR", {});
        setenv ("QUORLSYNTH_PRESET_DIR", store.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        initialiser.reset();
        config.reset();
        for (const auto format : { Format::vst3, Format::lv2 })
        {
            juce::MemoryBlock after;
            EXPECT_TRUE (factoryBank (format).loadFileAsData (after) && after == factoryBytes[(size_t) format])
                << "a test changed the built bundle's " << factoryBank (format).getFullPathName();
        }
        if (previousStore.isEmpty())
            unsetenv ("QUORLSYNTH_PRESET_DIR");
        else
            setenv ("QUORLSYNTH_PRESET_DIR", previousStore.toRawUTF8(), 1);
        store.deleteRecursively();
    }

    static juce::File factoryBank (Format format) { return bundle (format).getChildFile ("Factory.json"); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    juce::File store = nonexistentTemporaryFolder ("QuorlSynthHostedStore");
    juce::String previousStore;
    std::unique_ptr<ScopedConfigFolder> config;
    juce::MemoryBlock factoryBytes[2];
};
} // namespace hosted
