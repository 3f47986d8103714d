// Labels: gui threaded app
#include "HostedPlugin.h"
#include "helpers/BareXServer.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// The install step (scripts/install-files) run as a user would run it again and again, into a
// temporary home folder: the user's banks and the presets saved into the factory bank survive a
// reinstall, and the VST3 and LV2 plug-ins and the installed app all find the factory bank; the
// install says when its bin folder is not on the PATH, and run through sudo it installs for the
// user who ran sudo.
namespace
{
constexpr const char* appName = "QuorlSynthV-3-1";

// The exit code of a child whose output has been read to its end. JUCE's getExitCode answers 0 for
// a child that has closed its output but not yet ended, which would pass a failed install.
int exitCodeOnceEnded (juce::ChildProcess& process)
{
    process.waitForProcessToFinish (-1);
    return (int) process.getExitCode();
}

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
        const auto exitCode = exitCodeOnceEnded (process);
        if (exitCode != 0)
            ADD_FAILURE() << output;
        return exitCode;
    }

    struct Result
    {
        int exitCode = -1;
        juce::String output;
    };

    // Runs the install step with these environment settings (NAME=value) on top of the test's: by
    // default the checkout's script on the test's build, else `script` on `build`, from `build`.
    Result installWith (const juce::StringArray& environment, const juce::File& script = {}, const juce::File& build = {})
    {
        juce::StringArray command { "env", "-u", "QUORLSYNTH_PRESET_DIR" };
        if (build != juce::File())
            command.addArray ({ "--chdir", build.getFullPathName() });
        command.add ("HOME=" + home.getFullPathName());
        command.addArray (environment);
        command.addArray ({ "bash",
                            script == juce::File() ? juce::String (QUORLSYNTH_SOURCE_DIR "/scripts/install-files") : script.getFullPathName(),
                            build == juce::File() ? juce::String (QUORLSYNTH_BUILD_DIR) : build.getFullPathName() });
        juce::ChildProcess process;
        if (! process.start (command))
            return {};
        auto output = process.readAllProcessOutput();
        return { exitCodeOnceEnded (process), output };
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
    const auto windowShown = [&] {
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

TEST_F (InstallTest, SaysHowToPutItsBinFolderOnThePathOnlyWhenItIsNotThere)
{
    const auto bin = home.getChildFile (".local/bin").getFullPathName();
    const juce::String pathLine = "export PATH=\"$HOME/.local/bin:$PATH\"";

    struct Case
    {
        const char* name;
        juce::String path;
        bool told;
    };
    const Case cases[] {
        { "a fresh Debian user's PATH", "/usr/local/bin:/usr/bin:/bin", true },
        { "on the PATH", "/usr/bin:" + bin + ":/bin", false },
        { "on the PATH with a slash", bin + "/:/usr/bin:/bin", false },
        { "a folder with the same start", bin + "-old:/usr/bin:/bin", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = installWith ({ "PATH=" + c.path });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (result.output.contains ("is not on your PATH"), c.told) << result.output;
        EXPECT_EQ (result.output.contains (pathLine), c.told) << result.output;
    }
}

// Run through sudo, the install lands in the home of the user who ran sudo, with every file theirs:
// a DAW running as that user looks only there. Needs root, to create that user.
TEST_F (InstallTest, ThroughSudoItInstallsIntoTheInvokingUsersHomeAsThatUser)
{
    if (geteuid() != 0 || ! juce::File ("/usr/sbin/useradd").existsAsFile())
        GTEST_SKIP() << "needs root and useradd";

    const auto runAsRoot = [] (const juce::StringArray& command) {
        juce::ChildProcess process;
        if (! process.start (command))
            return juce::String ("could not start ") + command[0];
        const auto output = process.readAllProcessOutput();
        return exitCodeOnceEnded (process) == 0 ? juce::String() : output;
    };

    // A user of its own with a home of its own, both gone when the test ends however it ends.
    struct TemporaryUser
    {
        std::function<juce::String (const juce::StringArray&)> run;
        juce::String name = "quorlplayer" + juce::String (getpid());
        juce::File home = nonexistentTemporaryFolder ("QuorlSynthPlayer");
        bool created = false;

        ~TemporaryUser()
        {
            if (created)
                run ({ "userdel", name });
            home.deleteRecursively();
        }
    } player { runAsRoot };

    ASSERT_EQ (runAsRoot ({ "useradd", "--no-create-home", "--home-dir", player.home.getFullPathName(), "--shell", "/bin/bash", player.name }), "");
    player.created = true;
    ASSERT_TRUE (player.home.createDirectory());
    ASSERT_EQ (runAsRoot ({ "chown", player.name + ":", player.home.getFullPathName() }), "");
    const auto playerHome = player.home;

    // The install copies as the player, who reads the script and the build as a player reads a
    // checkout of their own. This checkout may be one the player cannot read (a clone under root's
    // home, mode 700, as on a fresh machine or in CI), so the player gets a copy of the script and
    // of the built files the script installs, readable by everyone.
    struct Stage
    {
        juce::File folder = nonexistentTemporaryFolder ("QuorlSynthStage");
        ~Stage() { folder.deleteRecursively(); }
    } stage;
    const juce::File builtArtefacts (QUORLSYNTH_BUILD_DIR "/QuorlSynth_artefacts/Release");
    const auto stagedBuild = stage.folder.getChildFile ("build");
    const auto stagedArtefacts = stagedBuild.getChildFile ("QuorlSynth_artefacts/Release");
    const auto stagedScript = stage.folder.getChildFile ("scripts/install-files");
    ASSERT_TRUE (stagedArtefacts.createDirectory());
    ASSERT_TRUE (stagedBuild.getChildFile ("tools").createDirectory());
    ASSERT_TRUE (stagedScript.getParentDirectory().createDirectory());
    for (const auto* format : { "VST3", "LV2", "Standalone" })
        ASSERT_EQ (runAsRoot ({ "cp", "-a", builtArtefacts.getChildFile (format).getFullPathName(), stagedArtefacts.getFullPathName() }), "");
    ASSERT_EQ (runAsRoot ({ "cp", "-a", QUORLSYNTH_BUILD_DIR "/tools/quorlsynth-render", stagedBuild.getChildFile ("tools").getFullPathName() }), "");
    ASSERT_EQ (runAsRoot ({ "cp", "-a", QUORLSYNTH_SOURCE_DIR "/scripts/install-files", stagedScript.getFullPathName() }), "");
    ASSERT_EQ (runAsRoot ({ "chmod", "-R", "a+rX", stage.folder.getFullPathName() }), "");

    // HOME is root's own, as sudo leaves it.
    const auto result = installWith ({ "SUDO_USER=" + player.name, "PATH=/usr/sbin:/usr/bin:/sbin:/bin" }, stagedScript, stagedBuild);
    EXPECT_EQ (result.exitCode, 0) << result.output;

    struct stat playerHomeStatus
    {};
    ASSERT_EQ (::stat (playerHome.getFullPathName().toRawUTF8(), &playerHomeStatus), 0);
    const auto playerId = playerHomeStatus.st_uid;
    EXPECT_NE (playerId, 0u);

    for (const auto* installed : { ".vst3/QuorlSynthV-3-1.vst3", ".lv2/QuorlSynthV-3-1.lv2", ".local/bin/quorlsynth-render",
                                   ".local/lib/QuorlSynth/QuorlSynthV-3-1", ".local/lib/QuorlSynth/Factory.json" })
    {
        EXPECT_TRUE (playerHome.getChildFile (installed).exists()) << installed;
        EXPECT_FALSE (home.getChildFile (installed).exists()) << installed << " went into root's home";
    }

    // Every file and folder the install made, down from the player's home.
    int notTheirs = 0, seen = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (playerHome, true, "*", juce::File::findFilesAndDirectories))
    {
        struct stat status
        {};
        ASSERT_EQ (::lstat (entry.getFile().getFullPathName().toRawUTF8(), &status), 0);
        ++seen;
        if (status.st_uid != playerId)
        {
            ++notTheirs;
            ADD_FAILURE() << entry.getFile().getFullPathName() << " belongs to user " << status.st_uid;
        }
    }
    EXPECT_GT (seen, 5);
    EXPECT_EQ (notTheirs, 0);
}
