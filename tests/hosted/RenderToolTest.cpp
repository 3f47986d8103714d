// Labels: threaded
#include "HostedPlugin.h"
#include "helpers/MidiFileBytes.h"
#include "helpers/SignalAnalysis.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the command-line renderer as a separate process and judges it from outside, by its exit
// code, its printed text and the files it leaves. Most tests write small MIDI or tuning files into
// the fixture's temporary folder, call runRenderer, then read the WAV back with readWav and check
// its length, level or pitch. Tests built on RenderToolFormat do this through both the VST3 and
// the LV2 bundle. The signal test uses spawnRenderer and waitForExit instead, since it needs the
// child's own process id. Tests of refused input also check that the output folder holds nothing
// new.
extern char** environ;

namespace
{
// The exit code stays at -1 if the process could not be started, so a test expecting 0 or 1 fails.
// The output is standard output and standard error together.
struct RunResult
{
    int exitCode = -1;
    juce::String output;
};

// `environment` holds NAME=VALUE settings for the renderer's process.
RunResult runRenderer (const juce::StringArray& arguments, const juce::StringArray& environment = {})
{
    // Bounded, so a renderer that hangs on an input fails its test instead of stalling the run.
    juce::StringArray command { "env" };
    // These must come straight after "env" and before the command, since env takes leading
    // NAME=VALUE words as settings and runs the first other word. With none, it simply runs
    // timeout.
    command.addArray (environment);
    // After 100 s the renderer gets SIGTERM, and SIGKILL five seconds later if it is still there.
    // A run stopped this way normally exits with 124 and not 0, so a test of refused input has to
    // look at the message or the exact code as well.
    command.addArray ({ "timeout", "-k", "5", "100", QUORLSYNTH_RENDER_TOOL });
    command.addArray (arguments);

    juce::ChildProcess process;
    RunResult result;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;
    // The output is read to its end before waiting. Waiting first could hang, with the child
    // blocked on a full pipe that nobody empties.
    result.output = process.readAllProcessOutput();
    // The 120 s here exceed the 105 s that timeout can take, so the inner limit acts first.
    process.waitForProcessToFinish (120000);
    result.exitCode = (int) process.getExitCode();
    return result;
}

// What readWav found. As constructed, with no samples and a rate of 0, it also stands for a file
// that was missing or could not be read as a WAV.
struct Rendered
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0;
    int bitsPerSample = 0;
};

// Reads the whole file into memory. A failure is not reported here: the caller gets an empty
// buffer, which its checks on length or level then expose.
Rendered readWav (const juce::File& file)
{
    Rendered result;
    auto stream = file.createInputStream(); // none for a file that was never written
    if (stream == nullptr)
        return result;
    juce::WavAudioFormat wav;
    // The reader takes over the stream. The true makes the format delete the stream if it cannot
    // create a reader, so neither path leaks it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return result;
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = (int) reader->bitsPerSample;
    result.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&result.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return result;
}

// Looks at every sample because a NaN can slip through a search for the largest value: comparisons
// with it are false.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// Type 1: a tempo track (120 bpm, then 60 bpm from beat 4) and a note track with one note at
// beat 6, which the tempo map places at 4 s.
juce::File writeTempoMapFixture (const juce::File& folder)
{
    // Event times in a sequence are absolute ticks, not deltas. The note-off at beat 7 comes one
    // 60 bpm beat after the note-on, so the music ends at 5 s.
    juce::MidiMessageSequence tempo, notes;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (1000000), 4 * 480);
    notes.addEvent (juce::MidiMessage::noteOn (1, 57, 0.9f), 6 * 480);
    notes.addEvent (juce::MidiMessage::noteOff (1, 57), 7 * 480);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (tempo);
    file.addTrack (notes);

    const auto path = folder.getChildFile ("tempo-map.mid");
    juce::FileOutputStream out (path);
    // A FileOutputStream on an existing file starts at its end, so without these two calls a
    // second write would append to the first.
    out.setPosition (0);
    out.truncate();
    file.writeTo (out, 1);
    return path;
}

// One note held for two seconds.
juce::File writeSingleNoteFixture (const juce::File& folder, int note)
{
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    notes.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    // At 120 bpm a beat lasts 0.5 s, so 4 * 480 ticks are the two seconds.
    notes.addEvent (juce::MidiMessage::noteOff (1, note), 4 * 480);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (notes);

    // The name is fixed: a second call in the same folder replaces the earlier note.
    const auto path = folder.getChildFile ("note.mid");
    juce::FileOutputStream out (path);
    out.setPosition (0);
    out.truncate();
    file.writeTo (out, 0);
    return path;
}

// Creates the folder if needed and returns the file, so that a call can stand inside a table row.
// A failed write is recorded as a test failure, but the file is still returned.
juce::File writeBytes (const juce::File& file, const midibytes::Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size())) << file.getFullPathName();
    return file;
}

// A note from 0.5 s to 1 s at 120 bpm, then `silentBeats` more beats to the End of Track.
midibytes::Bytes noteThenSilence (juce::uint32 silentBeats)
{
    using namespace midibytes;
    // The length in seconds is 1 + silentBeats / 2, so 8 silent beats give a song of 5 s.
    return header (0, 1, 480) + track (at (480, { 0x90, 60, 100 }) + at (480, { 0x80, 60, 0 }) + endOfTrack (480 * silentBeats));
}

// Three bytes of header fields and an End of Track this far away: 44 bytes for days of silence.
midibytes::Bytes endlessFile (double hours)
{
    using namespace midibytes;
    // 120 bpm is two beats a second of 96 ticks each, so 77 hours are 53222400 ticks. A delta time
    // has at most 28 bits, which here limits the argument to about 388 hours.
    return header (0, 1, 96) + track (tempo (0, 500000) + endOfTrack ((juce::uint32) (hours * 3600 * 2 * 96)));
}

// Gives each test a temporary folder of its own, removed with everything in it afterwards, even
// when an ASSERT ended the test early. Several tests count the files in it, so a helper that
// writes an extra file there can break them.
struct RenderTool : public ::testing::Test
{
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    // The random 64-bit suffix keeps tests that run at the same time in separate processes out of
    // each other's folders.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quorlsynth-render-test-" + juce::String (juce::Random::getSystemRandom().nextInt64())) };
    const juce::String plugin = hosted::bundle().getFullPathName();
};
} // namespace

TEST_F (RenderTool, HelpDescribesTheOptions)
{
    const auto result = runRenderer ({ "--help" });
    EXPECT_EQ (result.exitCode, 0);
    // Only the presence of each name is checked. An option added to the renderer is not covered
    // until it is added to this list.
    for (const auto* option : { "--out", "--plugin", "--program", "--midi", "--scl", "--kbm", "--set", "--seconds", "--sample-rate",
                                "--block-size", "--tail" })
        EXPECT_TRUE (result.output.contains (option)) << option;
    EXPECT_TRUE (result.output.contains ("--set \"Osc 1 Wave=Saw\"")) << "--help must show --set with an example";
    EXPECT_TRUE (result.output.contains ("a symbolic link is written through")) << "--help must say what a link as --out does";
}

// The demo through each format's bundle, as `--plugin` is given one or the other.
class RenderToolFormat : public RenderTool,
                         public ::testing::WithParamInterface<hosted::Format>
{
};

// Every TEST_P on RenderToolFormat, including those further down, runs once for each format, and
// GetParam() tells which bundle to use.
INSTANTIATE_TEST_SUITE_P (Formats, RenderToolFormat, ::testing::Values (hosted::Format::vst3, hosted::Format::lv2), hosted::formatName);

TEST_P (RenderToolFormat, RendersTheDemoAudiblyAtTheLengthAsked)
{
    const auto bundlePath = hosted::bundle (GetParam()).getFullPathName();
    const auto out = folder.getChildFile ("demo.wav");
    // 3.5 s at 44100 Hz are 154350 samples, or 514 blocks of 300 and half a block more. The last
    // block is therefore a partial one, and the length check below fails if the output is rounded
    // to whole blocks.
    const auto result = runRenderer ({ "--plugin", bundlePath, "--out", out.getFullPathName(), "--seconds", "3",
                                       "--tail", "0.5", "--sample-rate", "44100", "--block-size", "300" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("peak")) << result.output;
    EXPECT_TRUE (result.output.contains ("real time")) << result.output;

    const auto wav = readWav (out);
    EXPECT_EQ (wav.sampleRate, 44100.0);
    EXPECT_EQ (wav.bitsPerSample, 24);
    ASSERT_EQ (wav.audio.getNumChannels(), 2);
    // The music and the tail are rounded up separately, then added: 132300 + 22050.
    EXPECT_EQ (wav.audio.getNumSamples(), (int) std::ceil (3.0 * 44100) + (int) std::ceil (0.5 * 44100));
    EXPECT_TRUE (allFinite (wav.audio));
    EXPECT_GT (wav.audio.getMagnitude (0, 0, wav.audio.getNumSamples()), 0.01f);
    EXPECT_LE (wav.audio.getMagnitude (0, wav.audio.getNumSamples()), 1.0f);
    // Only demo.wav may be visible in the folder afterwards.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST_F (RenderTool, MidiFileFollowsItsTempoMap)
{
    const auto out = folder.getChildFile ("tempo.wav");
    const auto midi = writeTempoMapFixture (folder);
    const auto result = runRenderer ({ "--plugin", plugin, "--midi", midi.getFullPathName(), "--out", out.getFullPathName(),
                                       "--sample-rate", "48000", "--tail", "1" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto wav = readWav (out);
    const auto noteStart = 4 * 48000;
    // Five seconds of music and one of tail make 288000 samples.
    EXPECT_EQ (wav.audio.getNumSamples(), 5 * 48000 + 48000); // music ends with the note-off at 5 s
    // Silence is checked up to 0.1 s before the note, in all channels; the next line looks for
    // sound in the half second from its start. A tempo change that was ignored would put the note
    // at 3 s, inside the part that must be silent.
    EXPECT_LT (wav.audio.getMagnitude (0, noteStart - 4800), 1.0e-4f);
    EXPECT_GT (wav.audio.getMagnitude (noteStart, 24000), 0.01f);
}

TEST_F (RenderTool, ProgramChoiceChangesTheSound)
{
    // EXPECT is used inside the lambda because ASSERT returns without a value, which a lambda that
    // returns audio does not allow. The same holds for the other render lambdas below.
    const auto render = [&] (int program) {
        const auto out = folder.getChildFile ("program" + juce::String (program) + ".wav");
        const auto result = runRenderer ({ "--plugin", plugin, "--program", juce::String (program), "--out",
                                           out.getFullPathName(), "--seconds", "2", "--tail", "0" });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return readWav (out).audio;
    };

    const auto init = render (0);
    const auto other = render (2);
    // The loop reads both buffers by one index, so they must be equally long.
    ASSERT_EQ (init.getNumSamples(), other.getNumSamples());
    double difference = 0.0;
    for (int i = 0; i < init.getNumSamples(); ++i)
        difference += std::abs (init.getSample (0, i) - other.getSample (0, i));
    // The mean difference per sample on the left channel. If both renders came back empty this
    // would be 0 / 0, and since a NaN is not greater than anything, the test would fail.
    EXPECT_GT (difference / init.getNumSamples(), 1.0e-3);
}

// "--program 3" is the plug-in's own program 3 through either bundle, however the host lists it;
// and it is applied: it does not sound like "Init" (program 0).
TEST_F (RenderTool, AProgramSoundsTheSameThroughEitherBundle)
{
    const auto render = [&] (hosted::Format format, int program) {
        // Format and program are both in the name, so the three renders do not overwrite each
        // other.
        const auto out = folder.getChildFile (juce::String (hosted::nameOf (format)) + juce::String (program) + ".wav");
        // The block size is fixed because the comparison below leaves out the last 512 samples.
        // The two numbers have to change together.
        const auto result = runRenderer ({ "--plugin", hosted::bundle (format).getFullPathName(), "--program", juce::String (program),
                                           "--out", out.getFullPathName(), "--seconds", "2", "--tail", "0", "--block-size", "512" });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return readWav (out).audio;
    };

    const auto vst3 = render (hosted::Format::vst3, 3);
    const auto lv2 = render (hosted::Format::lv2, 3);
    const auto init = render (hosted::Format::vst3, 0);
    ASSERT_EQ (vst3.getNumSamples(), lv2.getNumSamples());
    ASSERT_EQ (vst3.getNumSamples(), init.getNumSamples());
    // Something must remain once the last 512 samples are left out, or the comparison would pass
    // on nothing.
    ASSERT_GT (vst3.getNumSamples(), 512);
    EXPECT_GT (vst3.getRMSLevel (0, 0, vst3.getNumSamples()), 0.01f);

    // The last block holds the release at the end of the music, which reaches a VST3 plug-in as a
    // controller at the host's own sample position; everything before it must agree to within one
    // step of the 24-bit file.
    float largest = 0.0f, fromInit = 0.0f;
    // Two maxima are gathered in one pass: how far the formats differ, which must be next to
    // nothing, and how far program 3 is from program 0, which must be clear. The second guards the
    // first, since two renders that both ignored --program would agree as well.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < vst3.getNumSamples() - 512; ++i)
        {
            largest = std::max (largest, std::abs (vst3.getSample (ch, i) - lv2.getSample (ch, i)));
            fromInit = std::max (fromInit, std::abs (vst3.getSample (ch, i) - init.getSample (ch, i)));
        }
    EXPECT_LE (largest, 1.0f / (float) (1 << 23));
    EXPECT_GT (fromInit, 0.01f) << "program 3 plays like \"Init\": the program was not applied";
}

// A user who installed the plug-in and renders a newer build's LV2 bundle gets that bundle: LV2
// hosting reads ~/.lv2 first, and the installed copy has the same URI. Here it cannot even load.
TEST_F (RenderTool, AnInstalledLv2BundleDoesNotStandInForTheOneAsked)
{
    // Passed to the renderer as HOME, so ~/.lv2 means this folder and the real one of whoever runs
    // the tests plays no part.
    const auto home = folder.getChildFile ("home");
    const auto installed = home.getChildFile (".lv2").getChildFile (hosted::bundle (hosted::Format::lv2).getFileName());
    ASSERT_TRUE (installed.createDirectory());
    for (const auto& file : hosted::bundle (hosted::Format::lv2).findChildFiles (juce::File::findFiles, false))
    {
        // The text files are copied unchanged, so the installed bundle still describes the same
        // plug-in. Its binary is replaced by plain text, so a renderer that picked this bundle
        // could not produce the sound checked below.
        if (file.hasFileExtension (".so"))
            ASSERT_TRUE (installed.getChildFile (file.getFileName()).replaceWithText ("not a plug-in"));
        else
            ASSERT_TRUE (file.copyFileTo (installed.getChildFile (file.getFileName())));
    }

    const auto out = folder.getChildFile ("built.wav");
    const auto result = runRenderer ({ "--plugin", hosted::bundle (hosted::Format::lv2).getFullPathName(), "--out", out.getFullPathName(),
                                       "--seconds", "1", "--tail", "0" },
                                     { "HOME=" + home.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // With no tail and no sample rate given, one second is 48000 samples, the whole file.
    EXPECT_GT (readWav (out).audio.getMagnitude (0, 0, 48000), 0.01f);
}

TEST_F (RenderTool, BadInputExitsWithOneLineAndLeavesNoFile)
{
    const auto textFile = folder.getChildFile ("notes.mid");
    textFile.replaceWithText ("this is not a MIDI file");
    const auto notABundle = folder.getChildFile ("empty.vst3");
    notABundle.createDirectory();
    const auto notAnLv2Bundle = folder.getChildFile ("empty.lv2");
    notAnLv2Bundle.createDirectory();
    const auto out = folder.getChildFile ("out.wav").getFullPathName();

    using namespace midibytes;
    // The MIDI inputs go into a subfolder so that the count at the end, which looks at files
    // directly in the test's folder, does not see them.
    const auto inputs = folder.getChildFile ("inputs");
    const auto midiInput = [&] (const char* name, const Bytes& bytes) { return writeBytes (inputs.getChildFile (name), bytes).getFullPathName(); };
    const auto fifo = inputs.getChildFile ("pipe.mid");
    ASSERT_TRUE (inputs.createDirectory());
    // Nothing ever writes to this FIFO. Opening it for reading in the ordinary way would block, so
    // the renderer has to recognise it before reading it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto renderOf = [&] (const juce::String& midi) { return juce::StringArray { "--plugin", plugin, "--midi", midi, "--out", out }; };

    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        juce::String expectedText;
        // A path that must not exist after the run. It is empty where the row has no such path to
        // check.
        juce::String outputFile;
    };
    // Each row holds one fault and the words its message must contain. 77 hours are 277200 s, far
    // past the limit of 3600 s. /proc is used for the unwritable output because not even root can
    // create a file there, so the row also works in a test run as root. The row with a good --set
    // before a bad one shows that one bad setting is enough to stop the render.
    const Case cases[] {
        { "an unknown last option", { "--out", out, "--bogus" }, "unknown option --bogus", out },
        { "an unknown option with a value", { "--bogus", "1", "--out", out }, "unknown option --bogus", out },
        { "MIDI division 0", renderOf (midiInput ("division0.mid", header (0, 1, 0) + noteTrack())), "division is 0", out },
        { "a tempo of 0", renderOf (midiInput ("tempo0.mid", header (0, 1, 480) + track (tempo (0, 0) + at (0, { 0x90, 60, 100 }) + endOfTrack (960)))), "tempo of 0", out },
        { "MIDI type 2", renderOf (midiInput ("type2.mid", header (2, 1, 480) + noteTrack())), "type 2", out },
        { "a truncated track", renderOf (midiInput ("cut.mid", header (0, 1, 480) + text ("MTrk") + bigEndian (100, 4) + Bytes (10, 0))), "track 1 is truncated", out },
        { "no MThd header", renderOf (midiInput ("headless.mid", noteTrack())), "does not start with an MThd header", out },
        { "a file lasting 77 hours", renderOf (midiInput ("endless.mid", endlessFile (77))), "past the 3600 s", out },
        { "a FIFO for a MIDI file", renderOf (fifo.getFullPathName()), "not a regular file", out },
        { "missing MIDI file", { "--plugin", plugin, "--midi", folder.getChildFile ("none.mid").getFullPathName(), "--out", out }, "MIDI file not found", out },
        { "not MIDI", { "--plugin", plugin, "--midi", textFile.getFullPathName(), "--out", out }, "not a Standard MIDI File", out },
        { "unknown program", { "--plugin", plugin, "--program", "9999", "--out", out }, "unknown program", out },
        { "plug-in does not load", { "--plugin", notABundle.getFullPathName(), "--out", out }, "cannot load the plug-in", out },
        { "LV2 bundle without a plug-in", { "--plugin", notAnLv2Bundle.getFullPathName(), "--out", out }, "cannot load the plug-in", out },
        { "plug-in missing", { "--plugin", folder.getChildFile ("gone.vst3").getFullPathName(), "--out", out }, "plug-in not found", out },
        { "no output folder", { "--plugin", plugin, "--out", folder.getChildFile ("no/such/dir/x.wav").getFullPathName() }, "output folder does not exist", {} },
        { "no write permission", { "--plugin", plugin, "--out", "/proc/quorlsynth.wav" }, "cannot write", "/proc/quorlsynth.wav" },
        { "bad number", { "--out", out, "--seconds", "abc" }, "--seconds takes a number", out },
        { "no output", { "--plugin", plugin }, "--out FILE.wav is required", {} },
        { "--set without '='", { "--plugin", plugin, "--out", out, "--set", "Master Volume" }, "--set takes NAME=VALUE", out },
        { "--set with no name", { "--plugin", plugin, "--out", out, "--set", " =40" }, "names no parameter", out },
        { "--set of an unknown parameter", { "--plugin", plugin, "--out", out, "--set", "Master Volumes=40" }, "unknown parameter \"Master Volumes\"", out },
        { "--set past the range", { "--plugin", plugin, "--out", out, "--set", "Master Volume=400" }, "Master Volume does not take \"400\"", out },
        { "--set below the range", { "--plugin", plugin, "--out", out, "--set", "Delay Time=-2 s" }, "Delay Time does not take \"-2 s\"", out },
        { "--set in a unit the parameter does not read", { "--plugin", plugin, "--out", out, "--set", "Master Volume=40 dB" }, "Master Volume does not take \"40 dB\"", out },
        { "--set with a decimal comma", { "--plugin", plugin, "--out", out, "--set", "Master Volume=40,5" }, "Master Volume does not take \"40,5\"", out },
        { "--set of a choice it lacks", { "--plugin", plugin, "--out", out, "--set", "Osc 1 Wave=Sawtooth" }, "Osc 1 Wave does not take \"Sawtooth\" (it takes Sin, Saw", out },
        { "--set of a number for a choice", { "--plugin", plugin, "--out", out, "--set", "Osc 1 Wave=7" }, "Osc 1 Wave does not take \"7\"", out },
        { "--set with no value", { "--plugin", plugin, "--out", out, "--set", "Master Volume=" }, "Master Volume does not take \"\"", out },
        { "a good --set before a bad one", { "--plugin", plugin, "--out", out, "--set", "Master Volume=40", "--set", "Osc 1 Wave=Bogus" }, "Osc 1 Wave does not take", out },
        { "--set longer than a host passes", { "--plugin", plugin, "--out", out, "--set", "Master Volume=" + juce::String::repeatedString ("4", 200) }, "at most 128 characters", out },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = runRenderer (c.arguments);
        EXPECT_NE (result.exitCode, 0);
        // Takes everything from the error marker to the end of the output, so a second line after
        // the message shows up as a newline below. If the marker is missing the result is empty,
        // and the search for the expected text fails.
        const auto errorLine = result.output.fromFirstOccurrenceOf ("quorlsynth-render: error: ", true, false).trimEnd();
        EXPECT_TRUE (errorLine.contains (c.expectedText)) << result.output;
        EXPECT_FALSE (errorLine.containsChar ('\n')) << result.output;
        if (c.outputFile.isNotEmpty())
        {
            EXPECT_FALSE (juce::File (c.outputFile).exists());
        }
    }

    // Nothing half-written is left behind, hidden or not.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1); // notes.mid only
}

// "--set" changes what the parameter changes through either bundle, after the program and the
// tuning are chosen, whatever the case of the name and with or without the value's unit; a later
// one for the same parameter wins. An LV2 host's text field takes the plug-in's own numbers.
TEST_F (RenderTool, SetParametersChangeTheSound)
{
    using hosted::Format;
    // One note for all renders here. It is held for two seconds while each render lasts one, so it
    // is still down at the end and the level is measured on a held note.
    const auto midi = writeSingleNoteFixture (folder, 69);
    // Twelve equal steps leave the intervals between the keys as they usually are. The rows that
    // load it ask whether --set still holds after a tuning is loaded, not whether the pitch moves.
    const auto scl = folder.getChildFile ("12.scl");
    ASSERT_TRUE (scl.replaceWithText ("twelve equal steps\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n"));

    const auto render = [&] (Format format, const juce::StringArray& sets, const juce::StringArray& options = {}) {
        const auto out = folder.getChildFile ("set.wav");
        juce::StringArray arguments { "--plugin", hosted::bundle (format).getFullPathName(), "--program", "3", "--midi",
                                      midi.getFullPathName(), "--out", out.getFullPathName(), "--seconds", "1", "--tail", "0" };
        arguments.addArray (options);
        for (const auto& set : sets)
            arguments.addArray ({ "--set", set });
        const auto result = runRenderer (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        auto audio = readWav (out).audio;
        // Every render uses the same file name, so it is removed once read. Otherwise a render
        // that wrote nothing would be measured on the audio of the one before.
        out.deleteFile();
        return std::vector<float> (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
    };
    // Past the start, where smoothed values have settled.
    const auto level = [] (const std::vector<float>& samples) { return analysis::rms (analysis::slice (samples, 48000, 0.5, 1.0)); };
    const auto onset = [] (const std::vector<float>& samples) { return analysis::rms (analysis::slice (samples, 48000, 0.0, 0.05)); };

    // Reference renders, one set for each format. "plain" has program 3 as it is and "atHalf" has
    // the volume at half, which is written 50 for VST3 and 0.5 for LV2.
    const std::map<Format, std::vector<float>> plain { { Format::vst3, render (Format::vst3, {}) }, { Format::lv2, render (Format::lv2, {}) } };
    const std::map<Format, std::vector<float>> atHalf { { Format::vst3, render (Format::vst3, { "Master Volume=50" }) },
                                                        { Format::lv2, render (Format::lv2, { "Master Volume=0.5" }) } };
    for (const auto& [format, samples] : plain)
    {
        ASSERT_EQ (samples.size(), (size_t) 48000);
        // The plain level scales the limit for a changed wave further down, so a silent reference
        // would make that check meaningless.
        ASSERT_GT (level (samples), 0.01);
    }

    struct Case
    {
        const char* what;
        Format format;
        juce::StringArray sets;
        juce::StringArray options;
        // A quarter of the volume against a half must give 0.5. Comparing with a render at a known
        // volume avoids depending on the volume that program 3 sets itself.
        double levelRatio = 0; // to the render at half the master volume; 0: not looked at
        double largestOnset = 0; // of the first 50 ms, as a share of the plain render's; 0: not looked at
        bool changesTheWave = false;
    };
    // In the row with two volumes the first is 100, so if the first one won, the ratio would come
    // out near 2 and not 0.5. The attack row writes the same 0.8 s in two units, one for each
    // oscillator. A slower attack leaves the first 50 ms quieter, which is why that row looks at
    // the onset and not at the settled level.
    const Case cases[] = {
        { "a number", Format::vst3, { "Master Volume=25" }, {}, 0.5 },
        { "any case, with the unit", Format::vst3, { "master VOLUME=25.0 %" }, {}, 0.5 },
        { "the later of two", Format::vst3, { "Master Volume=100", "Master Volume=25" }, {}, 0.5 },
        { "after the tuning", Format::vst3, { "Master Volume=25" }, { "--scl", scl.getFullPathName() }, 0.5 },
        { "a choice", Format::vst3, { "Osc 1 Wave=Square", "Osc 2 Wave=Square" }, {}, 0, 0, true },
        { "a choice in any case", Format::vst3, { "Osc 1 Wave=square", "Osc 2 Wave=SQUARE" }, {}, 0, 0, true },
        { "milliseconds and seconds for seconds", Format::vst3, { "Osc 1 Amp Env Attack=800 ms", "Osc 2 Amp Env Attack=0.8 s" }, {}, 0, 0.5 },
        { "LV2: a number", Format::lv2, { "Master Volume=0.25" }, {}, 0.5 },
        { "LV2: after the tuning", Format::lv2, { "Master Volume=0.25" }, { "--scl", scl.getFullPathName() }, 0.5 },
        { "LV2: a choice", Format::lv2, { "Osc 1 Wave=Square", "Osc 2 Wave=Square" }, {}, 0, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto rendered = render (c.format, c.sets, c.options);
        const auto& before = plain.at (c.format);
        ASSERT_EQ (rendered.size(), before.size());
        if (c.levelRatio > 0)
        {
            EXPECT_NEAR (level (rendered) / level (atHalf.at (c.format)), c.levelRatio, 0.02);
        }
        if (c.largestOnset > 0)
        {
            EXPECT_LT (onset (rendered), c.largestOnset * onset (before));
        }
        if (c.changesTheWave)
        {
            double difference = 0.0;
            // Covers the second half of the render, samples 24000 to 47999. The mean difference
            // must exceed a tenth of the plain render's level, so the limit follows how loud the
            // program is.
            for (size_t i = 24000; i < before.size(); ++i)
                difference += std::abs (rendered[i] - before[i]);
            EXPECT_GT (difference / 24000.0, 0.1 * level (before));
        }
    }
}

// "--scl" and "--kbm" tune the notes through either bundle; a bad file stops the render with a
// message naming its line, and nothing is written.
TEST_P (RenderToolFormat, ScaleAndKeyboardMapOptionsTuneTheNotes)
{
    juce::String scale = "19 equal steps\n19\n";
    // Writes the 19 steps in cents with six decimals. The decimal point matters: in a Scala file a
    // number without one is read as a ratio. The last step comes out as 1200.000000, the octave.
    for (int step = 1; step <= 19; ++step)
        scale << juce::String (1200.0 * step / 19, 6) << "\n";
    const auto scl = folder.getChildFile ("19.scl");
    const auto kbm = folder.getChildFile ("c.kbm");
    const auto bad = folder.getChildFile ("bad.scl");
    ASSERT_TRUE (scl.replaceWithText (scale));
    // After the comment line come the map size, the first and last key, the middle key, the
    // reference key and its frequency, and the octave degree. A size of 0 maps keys to scale steps
    // one after another.
    ASSERT_TRUE (kbm.replaceWithText ("! middle C at 261.6256 Hz\n0\n0\n127\n60\n60\n261.6256\n0\n"));
    // The ratio 0/1 is the faulty entry, and it stands on the fourth line, which is the line the
    // message must name.
    ASSERT_TRUE (bad.replaceWithText ("bad\n2\n3/2\n0/1\n"));
    const auto midi = writeSingleNoteFixture (folder, 72);

    struct Case
    {
        juce::StringArray tuning;
        double hz;
    };
    // The note is key 72. With the scale alone, key 69 stays at 440 Hz and 72 is three steps of 19
    // above it, about 490.9 Hz. With the map as well, key 60 is the reference and 72 is twelve
    // steps above it, about 405.3 Hz. With the map alone, twelve of the usual steps make an
    // octave, 523.25 Hz.
    const Case cases[] = {
        { { "--scl", scl.getFullPathName() }, 440.0 * std::pow (2.0, 3.0 / 19.0) },
        { { "--scl", scl.getFullPathName(), "--kbm", kbm.getFullPathName() }, 261.6256 * std::pow (2.0, 12.0 / 19.0) },
        { { "--kbm", kbm.getFullPathName() }, 2 * 261.6256 },
    };

    const auto out = folder.getChildFile ("tuned.wav");
    for (const auto& c : cases)
    {
        juce::StringArray arguments { "--plugin", hosted::bundle (GetParam()).getFullPathName(), "--midi", midi.getFullPathName(),
                                      "--out", out.getFullPathName(), "--tail", "0" };
        arguments.addArray (c.tuning);
        const auto result = runRenderer (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto wav = readWav (out);
        std::vector<float> samples (wav.audio.getReadPointer (0), wav.audio.getReadPointer (0) + wav.audio.getNumSamples());
        const auto pitch = analysis::estimateFrequency (analysis::slice (samples, wav.sampleRate, 0.5, 1.5), wav.sampleRate);
        // The tolerance is 0.2 percent, about 1 Hz at 490.9 Hz, far less than the distance between
        // the three expected pitches.
        EXPECT_NEAR (pitch, c.hz, c.hz * 2e-3) << c.tuning.joinIntoString (" ");
    }

    // The last good render is removed first, so that a file found after the refused run can only
    // come from that run.
    ASSERT_TRUE (out.deleteFile());
    const auto refused = runRenderer ({ "--plugin", hosted::bundle (GetParam()).getFullPathName(), "--midi", midi.getFullPathName(),
                                        "--out", out.getFullPathName(), "--scl", bad.getFullPathName() });
    EXPECT_NE (refused.exitCode, 0);
    EXPECT_TRUE (refused.output.contains ("Scale, line 4")) << refused.output;
    EXPECT_FALSE (out.exists());
}

// A song ends at its End of Track, trailing silence and all (stems must line up), and a file
// longer than a render may last plays as far as --seconds asks.
TEST_F (RenderTool, MusicLastsToTheEndOfTrack)
{
    using namespace midibytes;
    struct Case
    {
        const char* what;
        Bytes midi;
        juce::StringArray options;
        double seconds; // before the tail of 0.5 s
    };
    // The lengths follow from the bytes. Two silent beats after a note that ends at 1 s give 2.0
    // s, and eight give 5.0 s. The 77-hour file is the one the bad input test sees refused; here
    // --seconds cuts it to 1.5 s, so it is accepted.
    const Case cases[] = {
        { "eight silent beats after the note", noteThenSilence (8), {}, 5.0 },
        { "an unknown chunk before the track", header (0, 1, 480) + chunk ("Junk", text ("0123456789")) + track (at (480, { 0x90, 60, 100 }) + endOfTrack (480)), {}, 1.0 },
        { "a RIFF MIDI file", riff (noteThenSilence (2)), {}, 2.0 },
        { "the start of a 77-hour file", endlessFile (77), { "--seconds", "1.5" }, 1.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto midi = writeBytes (folder.getChildFile ("song.mid"), c.midi);
        const auto out = folder.getChildFile ("song.wav");
        juce::StringArray arguments { "--plugin", plugin, "--midi", midi.getFullPathName(), "--out", out.getFullPathName(), "--tail", "0.5" };
        arguments.addArray (c.options);
        const auto result = runRenderer (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;

        const auto wav = readWav (out);
        // The tail of 0.5 s adds 24000 samples at 48000 Hz, so the 1.5 s row must give 96000.
        EXPECT_EQ (wav.audio.getNumSamples(), (int) std::ceil (c.seconds * 48000) + 24000);
        // Of these rows only the one with the unknown chunk qualifies. The 77-hour file has no
        // note to hear, which its options exclude here.
        if (c.seconds < 2.0 && c.options.isEmpty())
        {
            EXPECT_GT (wav.audio.getMagnitude (0, wav.audio.getNumSamples()), 0.01f) << "the note did not play";
        }
    }
}

namespace
{
struct Spawned
{
    pid_t pid = -1;
    juce::File log;
};

// Starts the renderer as a child this test can signal, its output going to `log`.
Spawned spawnRenderer (const juce::StringArray& arguments, const juce::File& log)
{
    // The renderer is started directly, without env and timeout around it, so that the signal
    // reaches it and the status collected is its own.
    std::vector<std::string> words { QUORLSYNTH_RENDER_TOOL };
    for (const auto& a : arguments)
        words.push_back (a.toStdString());
    // The pointers are taken only once all words are in place, because a vector that grows moves
    // its strings and would leave earlier pointers dangling.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Sends standard error to wherever standard output goes, so it has to come after the log has
    // been opened as descriptor 1.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    Spawned spawned { -1, log };
    // Unlike a shell, posix_spawn does not search PATH, so the first word must be a path to the
    // program. The child inherits this process's environment. After a failure the pid is set back
    // to -1, since its content is then unspecified.
    if (posix_spawn (&spawned.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        spawned.pid = -1;
    posix_spawn_file_actions_destroy (&actions);
    return spawned;
}

// The exit status once the child ends, killing it after `seconds`.
int waitForExit (pid_t pid, double seconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the child runs, so the loop polls about every 10
    // ms until it ends or the deadline passes.
    while (::waitpid (pid, &status, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            // The killed child has been collected by now, so no zombie stays behind. The -1 does
            // not satisfy WIFEXITED, and so the caller sees a hang as a failure.
            return -1;
        }
        juce::Thread::sleep (10);
    }
    // This is the raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS, not an exit
    // code.
    return status;
}
} // namespace

// Ctrl-C, SIGTERM and SIGHUP stop a render without leaving its hidden half-written file behind.
TEST_F (RenderTool, ASignalStopsTheRenderAndRemovesItsPartialFile)
{
    // A folder for the output alone. The log lies outside it, so any file that appears in here
    // comes from the render.
    const auto outputs = folder.getChildFile ("outputs");
    ASSERT_TRUE (outputs.createDirectory());

    for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (::strsignal (signal));
        const auto child = spawnRenderer ({ "--plugin", plugin, "--out", outputs.getChildFile ("long.wav").getFullPathName(), "--seconds", "3600" },
                                          folder.getChildFile ("log.txt"));
        // The pid must be checked before it is used: kill() with -1 would signal every process
        // this user may signal.
        ASSERT_GT (child.pid, 0);

        // Signalled once the hidden file is being written.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
        // The count includes hidden files, since ignoreHiddenFiles is not passed, and that is how
        // the partial file is noticed. The hour of audio asked for keeps the renderer busy while
        // this waits.
        while (outputs.getNumberOfChildFiles (juce::File::findFiles) == 0 && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::Thread::sleep (5);
        juce::Thread::sleep (100);
        ASSERT_EQ (::kill (child.pid, signal), 0);

        const auto status = waitForExit (child.pid, 60.0);
        const auto log = child.log.loadFileAsString();
        // The renderer must catch the signal, clean up and exit by itself. Its code is 128 plus
        // the signal number, as shells report it: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
        ASSERT_TRUE (WIFEXITED (status)) << "ended by a signal, or hung: " << log;
        EXPECT_EQ (WEXITSTATUS (status), 128 + signal) << log;
        EXPECT_TRUE (log.contains ("interrupted by")) << log;
        EXPECT_EQ (outputs.getNumberOfChildFiles (juce::File::findFiles), 0) << "a file was left in the output folder";
        // A leftover would make the next round's wait end at once, before its own render had begun
        // to write.
        for (const auto& left : outputs.findChildFiles (juce::File::findFiles, false))
            left.deleteFile();
    }
}

// --out reaching a device, a FIFO, a file that is no WAV or one of the render's inputs is refused
// and left as it was; nothing else is written beside it.
TEST_F (RenderTool, AnOutputThatIsNotAPlainWavIsLeftAlone)
{
    const auto midi = writeSingleNoteFixture (folder, 60);
    const auto midiBefore = midi.loadFileAsString();
    const auto scl = folder.getChildFile ("scale.scl");
    ASSERT_TRUE (scl.replaceWithText ("one\n1\n2/1\n"));
    const auto sclBefore = scl.loadFileAsString();
    // A hard link has a path of its own but is the same file, so comparing names is not enough to
    // recognise the input.
    const auto sclAlias = folder.getChildFile ("scale-alias.wav");
    ASSERT_EQ (::link (scl.getFullPathName().toRawUTF8(), sclAlias.getFullPathName().toRawUTF8()), 0);
    const auto notes = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notes.replaceWithText ("my notes, not a sound"));
    const auto notesBefore = notes.loadFileAsString();
    const auto fifo = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto linkToMidi = folder.getChildFile ("link-to-midi.wav");
    ASSERT_TRUE (midi.createSymbolicLink (linkToMidi, true));
    const auto linkToFifo = folder.getChildFile ("link-to-pipe.wav");
    ASSERT_TRUE (fifo.createSymbolicLink (linkToFifo, true));

    struct Case
    {
        const char* what;
        juce::File out;
        juce::String says;
    };
    const Case cases[] = {
        { "the MIDI input", midi, "is the --midi input" },
        { "a link to the MIDI input", linkToMidi, "is the --midi input" },
        { "a hard link to the scale", sclAlias, "is the --scl input" },
        { "a file that is not a WAV", notes, "is not a WAV file" },
        { "a FIFO", fifo, "is a FIFO" },
        { "a link to a FIFO", linkToFifo, "is a FIFO" },
    };

    // Hidden files are left out of this count but included in the one at the end, so a hidden
    // partial file would make the two differ.
    const auto filesBefore = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false).size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = runRenderer ({ "--plugin", plugin, "--midi", midi.getFullPathName(), "--scl", scl.getFullPathName(),
                                           "--out", c.out.getFullPathName(), "--seconds", "0.5", "--tail", "0" });
        // Exactly 1 is expected. A renderer that blocked on the FIFO would be stopped by timeout
        // and give another code.
        EXPECT_EQ (result.exitCode, 1) << result.output;
        const auto errorLine = result.output.fromFirstOccurrenceOf ("quorlsynth-render: error: ", true, false).trimEnd();
        EXPECT_TRUE (errorLine.contains (c.says)) << result.output;
        EXPECT_FALSE (errorLine.containsChar ('\n')) << result.output;
    }

    EXPECT_EQ (midi.loadFileAsString(), midiBefore);
    EXPECT_EQ (scl.loadFileAsString(), sclBefore);
    EXPECT_EQ (notes.loadFileAsString(), notesBefore);
    struct stat info
    {};
    // lstat looks at the directory entry itself, without following a link or opening the FIFO. A
    // regular file put in its place would show here.
    EXPECT_TRUE (::lstat (fifo.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode));
    EXPECT_TRUE (linkToMidi.isSymbolicLink() && linkToFifo.isSymbolicLink());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), filesBefore) << "something was written beside them";
}

// A device node in place of the output, as /dev/null would be: never replaced. Made here, in the
// test's own folder, so the system's devices are never touched.
TEST_F (RenderTool, ADeviceNodeAsTheOutputIsLeftAlone)
{
    const auto device = folder.getChildFile ("null");
    // Without the right to create device nodes the test is skipped, not failed.
    if (::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) != 0)
        GTEST_SKIP() << "making a device node needs root: " << std::strerror (errno);

    const auto linkToDevice = folder.getChildFile ("link.wav");
    ASSERT_TRUE (device.createSymbolicLink (linkToDevice, true));

    for (const auto& out : { device, linkToDevice })
    {
        SCOPED_TRACE (out.getFileName());
        const auto result = runRenderer ({ "--plugin", plugin, "--out", out.getFullPathName(), "--seconds", "0.5", "--tail", "0" });
        EXPECT_EQ (result.exitCode, 1) << result.output;
        EXPECT_TRUE (result.output.contains ("is a character device")) << result.output;

        struct stat info
        {};
        // Checks the node itself in both rounds, also when the output was given as the link to it.
        ASSERT_EQ (::lstat (device.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISCHR (info.st_mode)) << "the device node was replaced";
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
}

// A symbolic link is written through: the file it names gets the WAV, the link stays a link.
TEST_F (RenderTool, ALinkAsTheOutputIsWrittenThrough)
{
    const auto store = folder.getChildFile ("store");
    ASSERT_TRUE (store.createDirectory());
    const auto oldWav = store.getChildFile ("old.wav");
    // Makes a real WAV of 0.25 s to be overwritten through the links, so one case replaces an
    // existing file.
    ASSERT_EQ (runRenderer ({ "--plugin", plugin, "--out", oldWav.getFullPathName(), "--seconds", "0.25", "--tail", "0" }).exitCode, 0);

    const auto toOld = folder.getChildFile ("to-old.wav");
    const auto toNew = folder.getChildFile ("to-new.wav");
    const auto chain = folder.getChildFile ("chain.wav");
    ASSERT_EQ (::symlink ("store/old.wav", toOld.getFullPathName().toRawUTF8()), 0); // relative, as users write them
    ASSERT_EQ (::symlink (store.getChildFile ("new.wav").getFullPathName().toRawUTF8(), toNew.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("to-old.wav", chain.getFullPathName().toRawUTF8()), 0);

    struct Case
    {
        juce::File link, target;
        double seconds;
    };
    // The three links lead to an existing file, to one that does not exist yet, and to another
    // link. Each length differs from what its target held before: old.wav goes from 12000 samples
    // to 48000 and then, through the chain, to 36000. The right length therefore proves that this
    // very run wrote the file.
    const Case cases[] = {
        { toOld, oldWav, 1.0 },
        { toNew, store.getChildFile ("new.wav"), 0.5 },
        { chain, oldWav, 0.75 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link.getFileName());
        const auto result = runRenderer ({ "--plugin", plugin, "--out", c.link.getFullPathName(), "--seconds", juce::String (c.seconds), "--tail", "0" });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (c.link.isSymbolicLink()) << "the link was replaced";
        EXPECT_EQ (readWav (c.target).audio.getNumSamples(), (int) std::ceil (c.seconds * 48000));
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3); // the links alone
    // Just old.wav and new.wav, so no temporary file stays beside the targets either.
    EXPECT_EQ (store.getNumberOfChildFiles (juce::File::findFiles), 2);
}

// A render that would not fit on its disk is refused before it starts, instead of filling it.
TEST_F (RenderTool, ARenderThatCannotFitIsRefusedBeforeItFillsTheDisk)
{
    const auto small = folder.getChildFile ("small");
    ASSERT_TRUE (small.createDirectory());
    if (::mount ("tmpfs", small.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "mounting a small file system needs root: " << std::strerror (errno);

    const auto out = small.getChildFile ("big.wav");
    // 30 s of stereo at 48000 Hz and 24 bits take about 8.6 MB, over four times what the 2 MB file
    // system holds.
    const auto result = runRenderer ({ "--plugin", plugin, "--out", out.getFullPathName(), "--seconds", "30", "--tail", "0" });
    // Counted while the file system is still mounted, because its files vanish with it. The checks
    // come after the unmount, so the folder can be removed whatever they find.
    const auto leftBehind = small.getNumberOfChildFiles (juce::File::findFiles);
    ::umount2 (small.getFullPathName().toRawUTF8(), MNT_DETACH);

    EXPECT_EQ (result.exitCode, 1) << result.output;
    EXPECT_TRUE (result.output.contains ("not enough free space")) << result.output;
    EXPECT_EQ (leftBehind, 0);
}

// Program 2 plays mono: a six-note chord rendered with it sounds one voice, as loud as one note
// (a glide into the last note of the chord), through either bundle.
TEST_P (RenderToolFormat, AMonoProgramRendersAChordWithOneVoice)
{
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    for (const auto note : { 48, 52, 55, 60, 64, 67 })
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        notes.addEvent (juce::MidiMessage::noteOff (1, note), 2 * 480);
    }
    notes.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (notes);
    const auto chordFile = folder.getChildFile ("chord.mid");
    {
        // The inner block closes the stream, which writes out what it still buffers, before the
        // renderer opens the file.
        juce::FileOutputStream out (chordFile);
        file.writeTo (out, 0);
    }

    const auto levelOf = [&] (const juce::File& midi) {
        const auto out = folder.getChildFile (midi.getFileNameWithoutExtension() + ".wav");
        const auto result = runRenderer ({ "--plugin", hosted::bundle (GetParam()).getFullPathName(), "--program", "2", "--midi",
                                           midi.getFullPathName(), "--out", out.getFullPathName(), "--tail", "0" });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        const auto audio = readWav (out).audio;
        // The level is taken over the whole file. With no tail each file ends with its own music,
        // so the chord's one second and the single note's two can be compared.
        return analysis::rms (std::vector<float> (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples()));
    };

    const auto chord = levelOf (chordFile);
    const auto one = levelOf (writeSingleNoteFixture (folder, 67));
    ASSERT_GT (one, 0.001);
    // Six separate voices of similar level would add up to roughly the square root of 6, about 2.4
    // times one note. The limit of 1.5 lies between that and the ratio of about 1 that one voice
    // gives. Key 67 is compared because it is the last note of the chord.
    EXPECT_LT (chord / one, 1.5) << "chord " << chord << ", one note " << one;
}
