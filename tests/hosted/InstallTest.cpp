// Labels: gui threaded app
#include "HostedPlugin.h"
#include "helpers/BareXServer.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

// The install step (scripts/install-files) run as a user would run it again and again, into a
// temporary home folder: the user's banks and the presets saved into the factory bank survive a
// reinstall, and the VST3 and LV2 plug-ins and the installed app all find the factory bank.
namespace
{
constexpr const char* appName = "QuorlSynthV-3-1";

juce::var parseBank (const juce::File& file) { return juce::JSON::parse (file.loadFileAsString()); }

int numPresetsIn (const juce::File& bank)
{
    const auto parsed = parseBank (bank);
    const auto presets = parsed.getProperty ("QuorlSynthPresets", {});
    return presets.isArray() ? presets.getArray()->size() : -1;
}

// A bank as the plug-in writes one: its JSON text followed by a zero byte.
void writeBank (const juce::File& file, const juce::var& bank)
{
    juce::MemoryOutputStream text;
    text << juce::JSON::toString (bank);
    text.writeByte (0);
    ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));
}

class InstallTest : public ::testing::Test
{
protected:
    juce::File home = nonexistentTemporaryFolder ("QuorlSynthHome");

    // Where the install puts the bundle of each format: the folders hosts scan.
    juce::File installedBundle (hosted::Format format) const
    {
        return format == hosted::Format::vst3 ? home.getChildFile (".vst3").getChildFile (juce::String (appName) + ".vst3")
                                              : home.getChildFile (".lv2").getChildFile (juce::String (appName) + ".lv2");
    }

    void SetUp() override { ASSERT_TRUE (home.createDirectory()); }
    void TearDown() override { home.deleteRecursively(); }

    // Runs a shell command with HOME set to the temporary home; returns its exit code.
    int run (const juce::String& command, const juce::File& workingFolder = {})
    {
        const auto cd = workingFolder == juce::File() ? juce::String() : "cd " + workingFolder.getFullPathName().quoted() + " && ";
        juce::ChildProcess process;
        if (! process.start (juce::StringArray { "env", "-u", "QUORLSYNTH_PRESET_DIR", "HOME=" + home.getFullPathName(), "bash", "-c", cd + command }))
            return -1;
        const auto output = process.readAllProcessOutput();
        if (process.getExitCode() != 0)
            ADD_FAILURE() << output;
        return (int) process.getExitCode();
    }

    int install()
    {
        return run (juce::String ("bash ") + juce::String (QUORLSYNTH_SOURCE_DIR "/scripts/install-files").quoted() + " "
                    + juce::String (QUORLSYNTH_BUILD_DIR).quoted());
    }
};
} // namespace

class InstallFormat : public InstallTest,
                      public ::testing::WithParamInterface<hosted::Format>
{
};

INSTANTIATE_TEST_SUITE_P (Formats, InstallFormat, ::testing::Values (hosted::Format::vst3, hosted::Format::lv2), hosted::formatName);

TEST_P (InstallFormat, ReinstallKeepsTheUsersBanksAndPresetsSavedIntoTheFactoryBank)
{
    const auto format = GetParam();
    const auto bundle = installedBundle (format);
    ASSERT_EQ (install(), 0);
    const auto factory = bundle.getChildFile ("Factory.json");
    ASSERT_EQ (numPresetsIn (factory), 49);

    // The user saves a preset into "Factory", overwrites the first one with a quieter sound and
    // keeps a bank of their own in the bundle, where the plug-in saves banks.
    auto bank = parseBank (factory);
    auto presetList = bank.getProperty ("QuorlSynthPresets", {});
    auto* presets = presetList.getArray();
    ASSERT_NE (presets, nullptr);
    auto kept = presets->getFirst().clone();
    kept.getDynamicObject()->setProperty ("PresetName", "Kept");
    presets->add (kept);
    constexpr double ownVolume = 0.25;
    presets->getReference (0).getDynamicObject()->setProperty ("volumegen", ownVolume);
    writeBank (factory, bank);
    const auto ownBank = bundle.getChildFile ("My Pads.json");
    writeBank (ownBank, bank);

    juce::MemoryBlock factoryBefore, ownBefore;
    ASSERT_TRUE (factory.loadFileAsData (factoryBefore));
    ASSERT_TRUE (ownBank.loadFileAsData (ownBefore));

    ASSERT_EQ (install(), 0); // an upgrade or a second run of the install command

    juce::MemoryBlock factoryAfter, ownAfter;
    ASSERT_TRUE (factory.loadFileAsData (factoryAfter));
    ASSERT_TRUE (ownBank.loadFileAsData (ownAfter));
    EXPECT_EQ (factoryAfter, factoryBefore);
    EXPECT_EQ (ownAfter, ownBefore);

    // The reinstalled plug-in plays the bank from its own bundle, as a host would see it.
    const auto previousFolder = juce::SystemStats::getEnvironmentVariable ("QUORLSYNTH_PRESET_DIR", {});
    unsetenv ("QUORLSYNTH_PRESET_DIR");
    {
        // A host's scan finds the one plug-in there.
        auto hostFormat = hosted::makeFormat (format);
        if (format == hosted::Format::vst3)
        {
            juce::OwnedArray<juce::PluginDescription> types;
            hostFormat->findAllTypesForFile (types, bundle.getFullPathName());
            EXPECT_EQ (types.size(), 1);
        }
        else
        {
            // (The LV2 library adds the system's own plug-ins to what it finds.)
            const auto found = hostFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
            EXPECT_EQ (std::count (found.begin(), found.end(), juce::String (hosted::lv2Uri)), 1) << found.joinIntoString ("\n");
        }

        auto plugin = hosted::loadBundle (bundle);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 512);
        const auto first = hosted::programIndexOf (*plugin, "Factory 1");
        ASSERT_GE (first, 0);
        plugin->setCurrentProgram (first);
        hosted::exchangeValues (*plugin);
        const auto rows = loadExpectedParameters();
        const auto volumeRow = std::find_if (rows.begin(), rows.end(), [] (const auto& row) { return row.id == "volumegen"; });
        ASSERT_NE (volumeRow, rows.end());
        auto seen = hosted::reloaded (*plugin, bundle);
        ASSERT_NE (seen, nullptr);
        auto* volume = hosted::parametersByHostId (*seen).at (hosted::hostIdOf (format, "volumegen"));
        EXPECT_NEAR (hosted::unitsFrom (format, *volumeRow, volume->getValue()), ownVolume, 1.0e-4);

        // A VST3 host asks the plug-in for its list; an LV2 host reads the presets the bundle
        // declared when it was built, which cannot grow with the user's.
        if (format == hosted::Format::vst3)
        {
            EXPECT_EQ (plugin->getNumPrograms(), 51);
            EXPECT_EQ (plugin->getProgramName (50), "Kept");
        }
        else
        {
            EXPECT_EQ (plugin->getNumPrograms(), 50);
        }
    }
    if (previousFolder.isNotEmpty())
        setenv ("QUORLSYNTH_PRESET_DIR", previousFolder.toRawUTF8(), 1);
}

TEST_F (InstallTest, TheInstalledAppFindsTheFactoryBankBesideIt)
{
    ASSERT_EQ (install(), 0);

    const auto link = home.getChildFile (".local/bin").getChildFile (appName);
    ASSERT_TRUE (link.isSymbolicLink());
    const auto app = link.getLinkedTarget();
    ASSERT_TRUE (app.existsAsFile());
    EXPECT_EQ (numPresetsIn (app.getSiblingFile ("Factory.json")), 49);

    // Started by name from the PATH, from another folder, as a user starts it from a shell. The
    // app reads its banks at start-up; one that looked anywhere but beside itself would create an
    // empty "Factory.json" there and list no program.
    ASSERT_TRUE (prepareBareXServer()) << "the app needs a display (run the tests under xvfb-run)";
    const auto elsewhere = home.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    juce::MemoryBlock before;
    ASSERT_TRUE (app.getSiblingFile ("Factory.json").loadFileAsData (before));

    const auto pidFile = home.getChildFile ("app.pid");
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray {
        "env", "-u", "QUORLSYNTH_PRESET_DIR", "HOME=" + home.getFullPathName(), "bash", "-c",
        "cd " + elsewhere.getFullPathName().quoted() + " && PATH=" + link.getParentDirectory().getFullPathName().quoted()
            + ":\"$PATH\" && echo $$ > " + pidFile.getFullPathName().quoted() + " && exec " + appName }));

    // Judged only once it runs: its window is on the X server.
    const auto windowShown = [&]
    {
        const auto names = namesOfWindowsOnXServer();
        return std::any_of (names.begin(), names.end(), [] (const std::string& name) { return name.find (appName) != std::string::npos; });
    };
    bool shown = false;
    for (const auto giveUp = juce::Time::getMillisecondCounter() + 60000;
         ! shown && process.isRunning() && juce::Time::getMillisecondCounter() < giveUp;)
    {
        juce::Thread::sleep (100);
        shown = windowShown();
    }
    const auto pid = pidFile.loadFileAsString().trim().getIntValue();
    if (pid > 0)
        ::kill (pid, SIGINT); // as Ctrl-C in the shell
    if (! process.waitForProcessToFinish (10000))
    {
        if (pid > 0)
            ::kill (pid, SIGKILL);
        process.kill();
        ADD_FAILURE() << "the app did not quit on SIGINT";
    }
    ASSERT_TRUE (shown) << "the app never showed its window: " << process.readAllProcessOutput();

    EXPECT_FALSE (elsewhere.getChildFile ("Factory.json").exists());
    EXPECT_FALSE (link.getSiblingFile ("Factory.json").exists());
    EXPECT_FALSE (home.getChildFile (".config/QuorlSynth/Factory.json").exists());
    juce::MemoryBlock after;
    ASSERT_TRUE (app.getSiblingFile ("Factory.json").loadFileAsData (after));
    EXPECT_EQ (after, before);
}
