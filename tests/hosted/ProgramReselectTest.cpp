// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

using hosted::Format;

namespace
{
// Parameters a user changes on top of a program; none is at these values in "Factory 1".
const std::pair<const char*, float> edits[] {
    { "CHORUSRATE", 0.61f },
    { "REVERBROOMSIZE", 0.83f },
    { "DISTDRIVE", 0.37f },
    { "volumegen", 0.3f },
    { "syhthMono", 1.0f },
};

class ProgramReselect : public ::testing::TestWithParam<Format>
{
protected:
    juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& plugin, const juce::String& id)
    {
        return *hosted::parametersByHostId (plugin).at (hosted::hostIdOf (GetParam(), id));
    }

    void choose (juce::AudioPluginInstance& plugin, const juce::String& programName)
    {
        const auto index = hosted::programIndexOf (plugin, programName);
        ASSERT_GE (index, 0) << programName;
        plugin.setCurrentProgram (index);
        hosted::exchangeValues (plugin);
    }
};

INSTANTIATE_TEST_SUITE_P (Formats, ProgramReselect, ::testing::Values (Format::vst3, Format::lv2), hosted::formatName);
} // namespace

// What Ardour does when it reopens a project: the plug-in gets its saved state, and Ardour selects
// the program it remembers as chosen last, before or after the state or both. The user's edits on
// top of that program must come back; a real change to another program afterwards still applies.
TEST_P (ProgramReselect, EditsOnTopOfAProgramSurviveTheHostChoosingItAgainAroundARestore)
{
    const auto format = GetParam();
    const auto bank = juce::JSON::parse (hosted::bundle (format).getChildFile ("Factory.json").loadFileAsString())
                          .getProperty ("QuorlSynthPresets", {});
    ASSERT_TRUE (bank.isArray());

    juce::MemoryBlock state;
    {
        auto plugin = hosted::load (format);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 512);
        choose (*plugin, "Factory 1");

        for (const auto& [id, value] : edits)
            parameter (*plugin, id).setValueNotifyingHost (value);
        hosted::exchangeValues (*plugin);
        plugin->getStateInformation (state);
    }

    enum When
    {
        before = 1,
        after = 2
    };
    for (const auto when : { (int) before, (int) after, before | after })
    {
        SCOPED_TRACE (juce::String ((when & before) != 0 ? "chosen before the restore " : "")
                      + ((when & after) != 0 ? "chosen after the restore" : ""));

        auto reopened = hosted::load (format);
        ASSERT_NE (reopened, nullptr);
        reopened->prepareToPlay (48000.0, 512);
        if ((when & before) != 0)
            choose (*reopened, "Factory 1");
        reopened->setStateInformation (state.getData(), (int) state.getSize());
        hosted::exchangeValues (*reopened);
        if ((when & after) != 0)
            choose (*reopened, "Factory 1");

        auto seen = hosted::reloaded (*reopened, hosted::bundle (format));
        ASSERT_NE (seen, nullptr);
        for (const auto& [id, value] : edits)
            EXPECT_NEAR (parameter (*seen, id).getValue(), value, 0.01f) << id << " keeps its edit";

        // Another program is a real change.
        choose (*reopened, "Factory 2");
        seen = hosted::reloaded (*reopened, hosted::bundle (format));
        ASSERT_NE (seen, nullptr);
        const auto rows = loadExpectedParameters();
        for (const auto& [id, value] : edits)
        {
            const auto row = std::find_if (rows.begin(), rows.end(), [id = id] (const auto& r) { return r.id == id; });
            ASSERT_NE (row, rows.end());
            const auto units = juce::jlimit (row->minValue, row->maxValue, (double) bank[1].getProperty (id, {}));
            EXPECT_NEAR (parameter (*seen, id).getValue(), hosted::normalisedIn (format, *row, units), 0.01) << id << " is Factory 2's";
        }
    }
}
