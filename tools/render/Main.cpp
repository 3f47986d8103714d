// quorlsynth-render: plays QuorlSynth offline through its VST3 or LV2 bundle, the way a DAW does,
// and writes the result to a 24-bit stereo WAV file.

#include "CommandLine.h"
#include "DemoPhrase.h"
#include "Interruption.h"
#include "OutputTarget.h"
#include "ParameterSettings.h"
#include "StandardMidiFile.h"
#include "hosting/IsolatedLv2Format.h"
#include "hosting/PluginOwnState.h"
#include "tuning/Tuning.h"
#include "tuning/TuningFileText.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
struct RenderError
{
    juce::String message;
    int exitCode = 1;
};

// A transport that plays from the start at a fixed tempo, so tempo-synced LFOs and delays follow
// the music.
class OfflinePlayHead : public juce::AudioPlayHead
{
public:
    // Reports whatever the public fields hold at the moment of the call. Beat position and time
    // signature are left unset.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setTimeInSamples (position);
        info.setTimeInSeconds ((double) position / sampleRate);
        info.setIsPlaying (true);
        return info;
    }

    double tempo = 120.0;
    double sampleRate = 48000.0;
    // First sample of the current block; render sets it before each processBlock call.
    juce::int64 position = 0;
};

struct Music
{
    juce::MidiMessageSequence events; // timestamps in seconds
    double endSeconds = 0.0;
    double tempo = 120.0;
};

// Inputs are read only when they are regular files: a FIFO or a device would block the read or
// never end.
void checkInputFile (const juce::File& file, const juce::String& what)
{
    struct stat info
    {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        throw RenderError { what + " not found: " + file.getFullPathName() };
    if (! S_ISREG (info.st_mode))
        throw RenderError { "the " + what + " " + file.getFullPathName() + " is not a regular file" };
}

Music readMidiFile (const juce::File& file)
{
    checkInputFile (file, "MIDI file");
    if (file.getSize() > StandardMidiFile::maximumBytes)
        throw RenderError { "the MIDI file " + file.getFullPathName() + " is larger than "
                            + juce::String (StandardMidiFile::maximumBytes / (1024 * 1024)) + " MB, past any song" };

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        throw RenderError { "cannot read the MIDI file " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage() };

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, StandardMidiFile::maximumBytes);
    auto reading = StandardMidiFile::read (bytes.getData(), bytes.getSize());
    if (! reading.song.has_value())
        throw RenderError { reading.error + ": " + file.getFullPathName() };

    return { std::move (reading.song->events), reading.song->endSeconds, reading.song->tempo };
}

// An LV2 host knows plug-ins by URI once it has scanned their folder: the bundle's folder is
// scanned, and of the plug-ins found there the one its own manifest declares is taken.
juce::String findLv2Plugin (juce::LV2PluginFormat& format, const juce::File& bundle)
{
    // A missing or unreadable manifest gives an empty string, and the empty result makes
    // loadPlugin report that the bundle cannot be opened.
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    if (manifest.isEmpty())
        return {};

    // The angle brackets force a match of the whole URI. Without them, a URI that is merely the
    // beginning of a longer one in the manifest would match too.
    for (const auto& uri : format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false))
        if (manifest.contains ("<" + uri + ">"))
            return uri;
    return {};
}

// The host's index of the plug-in's own program `number`. A VST3 host lists the programs in the
// plug-in's order. An LV2 host lists the bundle's presets in the order its LV2 library finds
// them; the manifest numbers them in the plug-in's order ("...:preset1" is program 0), so the
// program is found there by its label.
int hostProgramIndex (juce::AudioPluginInstance& plugin, const juce::File& bundle, const juce::String& pluginUri, int number)
{
    // No URI means a VST3 bundle, where both numberings agree.
    if (pluginUri.isEmpty())
        return number;

    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    // The manifest counts from 1, so program 9 is looked up as ":preset10>". The closing bracket
    // keeps program 0, ":preset1>", from matching there. The label is the first one after that
    // point in the text.
    const auto preset = manifest.fromFirstOccurrenceOf ("<" + pluginUri + ":preset" + juce::String (number + 1) + ">", false, false);
    const auto label = preset.fromFirstOccurrenceOf ("rdfs:label \"", false, false).upToFirstOccurrenceOf ("\" ;", false, false);
    if (preset.isEmpty() || label.isEmpty())
        return -1;

    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName (i) == label)
            return i;
    // Render turns -1 into its "unknown program" error.
    return -1;
}

struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String lv2Uri; // empty for a VST3 bundle
};

LoadedPlugin loadPlugin (const juce::File& bundle, double sampleRate, int blockSize)
{
    if (! bundle.exists())
        throw RenderError { "plug-in not found: " + bundle.getFullPathName() };

    // The format is told by the bundle's name, as the folders hosts scan are named.
    const auto isLv2 = bundle.hasFileExtension (".lv2");
    std::unique_ptr<juce::AudioPluginFormat> format;
    // What the format searches by: the path for VST3, replaced by the plug-in's URI for LV2.
    juce::String identifier = bundle.getFullPathName();
    if (isLv2)
    {
        // Kept under its own type until the lookup is done, because findLv2Plugin needs an
        // LV2PluginFormat; after the move only the base class is visible.
        auto lv2 = makeLv2FormatWithoutUserBundles();
        identifier = findLv2Plugin (*lv2, bundle);
        format = std::move (lv2);
    }
    else
    {
        format = std::make_unique<juce::VST3PluginFormat>();
    }

    juce::OwnedArray<juce::PluginDescription> types;
    // An LV2 bundle whose URI was not found skips the search, leaves `types` empty and so ends in
    // the same error as a bundle the format rejects.
    if (identifier.isNotEmpty())
        format->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
        throw RenderError { "cannot load the plug-in at " + bundle.getFullPathName() + ": not "
                            + (isLv2 ? "an LV2" : "a VST3") + " bundle this host can open" };

    juce::String error;
    auto instance = format->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        throw RenderError { "cannot load the plug-in at " + bundle.getFullPathName() + ": " + error };
    return { std::move (instance), isLv2 ? identifier : juce::String() };
}

// Shows progress on stderr, which keeps stdout for the summary: a bar redrawn in place on a
// terminal, separate lines when the output is redirected.
class Progress
{
public:
    // A total of at least 1 keeps the division in update from dividing by zero. File descriptor 2
    // is stderr.
    explicit Progress (juce::int64 totalToUse) : total (juce::jmax ((juce::int64) 1, totalToUse)), onTerminal (isatty (2) != 0) {}

    void update (juce::int64 done)
    {
        // Multiplied before dividing, in 64 bits: 36000 of 144000 samples gives 25. Many blocks
        // fall within the same percent, and those print nothing.
        const auto percent = (int) (100 * done / total);
        if (percent == lastPercent)
            return;
        lastPercent = percent;

        if (onTerminal)
        {
            // The bar has 40 cells, so 25% fills 10 of them.
            const auto filled = percent * 40 / 100;
            std::cerr << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (40 - filled), '-') << "] "
                      << percent << "%" << std::flush;
            if (percent == 100)
                std::cerr << "\n";
        }
        else if (percent % 10 == 0)
        {
            std::cerr << "rendering: " << percent << "%\n";
        }
    }

private:
    juce::int64 total;
    bool onTerminal;
    // -1 makes the first update count as a change even at 0%.
    int lastPercent = -1;
};

// Takes a linear level: 0.5 gives "-6.0 dBFS". Zero has no logarithm and is named instead. The
// floor of -200 lets very quiet results show their own value rather than JUCE's default floor of
// -100.
juce::String decibels (double gain)
{
    return gain > 0.0 ? juce::String (juce::Decibels::gainToDecibels (gain, -200.0), 1) + " dBFS" : "silent";
}

juce::String readTuningFile (const juce::File& file)
{
    if (file == juce::File())
        return {};
    checkInputFile (file, "tuning file");

    const auto text = TuningFileText::readFile (file);
    if (text.isEmpty())
        throw RenderError { "cannot read the tuning file " + file.getFullPathName() + " (or it is empty)" };
    return text;
}

// The plug-in keeps its tuning in its host state, as a "Tuning" child holding the files' text;
// the files are checked here first, so a bad one stops the render with the plug-in's own message.
void applyTuning (juce::AudioPluginInstance& plugin, const RenderOptions& options)
{
    const auto scaleText = readTuningFile (options.scaleFile);
    const auto mapText = readTuningFile (options.mapFile);
    if (scaleText.isEmpty() && mapText.isEmpty())
        return;

    // The built tuning serves only as a check; what goes into the state is the text itself.
    if (const auto built = Tuning::fromTexts (scaleText, mapText); ! built.tuning.has_value())
        throw RenderError { "cannot use the tuning: " + built.error };

    // Read after the program was chosen, so the state written back below carries that program's
    // settings along with the tuning.
    auto xml = PluginOwnState::read (plugin);
    if (xml == nullptr)
        throw RenderError { "the plug-in's state cannot be read, so the tuning cannot be set" };

    // Old "Tuning" children are removed first, so that the new one is the only one left.
    while (auto* old = xml->getChildByName ("Tuning"))
        xml->removeChildElement (old, true);
    auto* tuning = xml->createNewChildElement ("Tuning");
    tuning->setAttribute ("scale", scaleText);
    tuning->setAttribute ("keyboardMap", mapText);

    if (! PluginOwnState::write (plugin, *xml))
        throw RenderError { "the plug-in's state cannot be written, so the tuning cannot be set" };
}

juce::int64 freeBytesIn (const juce::File& folder)
{
    struct statvfs info
    {};
    // Unknown (or a file system such as /proc that gives no sizes): the writes themselves will tell.
    if (::statvfs (folder.getFullPathName().toRawUTF8(), &info) != 0 || info.f_blocks == 0)
        return std::numeric_limits<juce::int64>::max();
    return (juce::int64) info.f_bavail * (juce::int64) info.f_frsize;
}

juce::String megabytes (juce::int64 bytes) { return juce::String ((double) bytes / (1024.0 * 1024.0), 1) + " MB"; }

juce::String duration (double seconds)
{
    if (seconds < 3600.0)
        return juce::String (seconds, 1) + " s";
    return juce::String (seconds / 3600.0, 1) + " hours";
}

void stopIfInterrupted()
{
    if (const auto signal = Interruption::pendingSignal())
        throw RenderError { "interrupted by " + Interruption::nameOf (signal) + "; nothing was written", 128 + signal };
}

// The hidden file a second Ctrl-C removes, for as long as it exists.
struct RemovedOnSecondSignal
{
    explicit RemovedOnSecondSignal (const juce::File& file) { Interruption::removeOnSecondSignal (file); }
    ~RemovedOnSecondSignal() { Interruption::forgetFileToRemove(); }
};

// clang-format off
int render (const RenderOptions& options)
{
    const auto target = OutputTarget::resolve (options.output, { { "--midi", options.midiFile },
                                                                 { "--scl", options.scaleFile },
                                                                 { "--kbm", options.mapFile } });
    if (target.error.isNotEmpty())
        throw RenderError { target.error };
    const auto& output = target.file;
    const auto folder = output.getParentDirectory();
    // clang-format on

    Music music;
    if (options.midiFile != juce::File())
    {
        music = readMidiFile (options.midiFile);
    }
    else
    {
        music.events = makeDemoPhrase();
        music.endSeconds = music.events.getEndTime();
        music.tempo = demoTempo;
    }

    // A file can claim any length (a few bytes can hold days of silence); it gets no more than
    // --seconds would.
    if (! options.seconds.has_value() && music.endSeconds > maximumRenderSeconds)
        throw RenderError { "the MIDI file lasts " + duration (music.endSeconds) + " to its End of Track, past the "
                            + juce::String ((int) maximumRenderSeconds) + " s a render may last (render a part with --seconds)" };

    // The music ends at the End of Track, trailing silence and all, so stems rendered apart line up.
    const auto musicSeconds = options.seconds.value_or (juce::jmax (0.01, music.endSeconds));
    const auto musicSamples = (juce::int64) std::ceil (musicSeconds * options.sampleRate);
    const auto totalSamples = musicSamples + (juce::int64) std::ceil (options.tail * options.sampleRate);

    constexpr juce::int64 bytesPerFrame = 6; // 24-bit stereo
    constexpr juce::int64 headroomBytes = 1024 * 1024;
    if (const auto needed = totalSamples * bytesPerFrame + headroomBytes, free = freeBytesIn (folder); free < needed)
        throw RenderError { "not enough free space in " + folder.getFullPathName() + ": the render needs " + megabytes (needed)
                            + ", " + megabytes (free) + " are free" };

    auto loaded = loadPlugin (options.plugin, options.sampleRate, options.blockSize);
    auto& plugin = loaded.instance;
    stopIfInterrupted();

    const auto numPrograms = plugin->getNumPrograms();
    const auto programIndex = options.program < numPrograms ? hostProgramIndex (*plugin, options.plugin, loaded.lv2Uri, options.program) : -1;
    if (options.program >= juce::jmax (1, numPrograms) || (numPrograms > 0 && programIndex < 0))
        throw RenderError { "unknown program " + juce::String (options.program) + ": the plug-in has programs 0 to "
                            + juce::String (juce::jmax (1, numPrograms) - 1) };

    plugin->enableAllBuses();
    plugin->setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
    plugin->prepareToPlay (options.sampleRate, options.blockSize);
    // Chosen once the plug-in is prepared: chosen before, the VST3 bundle played something other
    // than the program (and an LV2 host rebuilds the plug-in from its state when preparing).
    if (numPrograms > 0)
    {
        plugin->setCurrentProgram (programIndex);
        // A plug-in may apply a program chosen off its message thread a little later, on a thread
        // of its own, while the first blocks already run. A state it saves holds the program
        // chosen, so asking for one makes it apply the program here and now, before the tuning
        // and the settings go on top of it and before any block renders.
        juce::MemoryBlock chosen;
        plugin->getStateInformation (chosen);
    }
    applyTuning (*plugin, options);
    if (const auto refused = ParameterSettings::apply (*plugin, options.settings); refused.isNotEmpty())
        throw RenderError { refused };

    OfflinePlayHead playHead;
    playHead.tempo = music.tempo;
    playHead.sampleRate = options.sampleRate;
    plugin->setPlayHead (&playHead);

    // Written aside and renamed at the end, so a failed render never leaves a half-written file.
    juce::TemporaryFile temporary (output, juce::TemporaryFile::useHiddenFile);
    const RemovedOnSecondSignal removedOnSecondSignal (temporary.getFile());
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (! stream->openedOk())
            throw RenderError { "cannot write to " + folder.getFullPathName() + ": " + stream->getStatus().getErrorMessage() };

        juce::WavAudioFormat wav;
        writer.reset (wav.createWriterFor (stream.get(), options.sampleRate, 2, 24, {}, 0));
        if (writer == nullptr)
            throw RenderError { "cannot create a WAV writer for " + output.getFullPathName() };
        stream.release(); // the writer owns it now
    }

    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), options.blockSize);
    juce::MidiBuffer midi;
    Progress progress (totalSamples);
    int nextEvent = 0;
    bool notesReleased = false;
    double peak = 0.0, sumOfSquares = 0.0;
    juce::int64 nonFinite = 0;

    // Something else may fill the disk meanwhile: the free space is looked at again every few
    // megabytes, and the render stops while what it still needs would fit.
    constexpr juce::int64 framesBetweenSpaceChecks = 1 << 20;
    juce::int64 nextSpaceCheck = framesBetweenSpaceChecks;

    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (juce::int64 position = 0; position < totalSamples; position += options.blockSize)
    {
        stopIfInterrupted();

        const auto numSamples = (int) juce::jmin ((juce::int64) options.blockSize, totalSamples - position);
        const auto blockEnd = position + numSamples;
        midi.clear();

        while (nextEvent < music.events.getNumEvents())
        {
            const auto& message = music.events.getEventPointer (nextEvent)->message;
            // Compared as a double first: a file's last event can lie far past any sample count.
            const auto exact = message.getTimeStamp() * options.sampleRate;
            if (exact >= (double) blockEnd || exact >= (double) musicSamples)
                break;
            const auto at = (juce::int64) std::floor (exact);
            midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, at - position));
            ++nextEvent;
        }

        // The tail is a release: whatever still sounds when the music ends lets go there.
        if (! notesReleased && blockEnd >= musicSamples)
        {
            for (int channel = 1; channel <= 16; ++channel)
                midi.addEvent (juce::MidiMessage::allNotesOff (channel), (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples - 1, musicSamples - position));
            notesReleased = true;
        }

        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        buffer.clear();
        playHead.position = position;
        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            for (int i = 0; i < numSamples; ++i)
            {
                if (! std::isfinite (samples[i]))
                {
                    samples[i] = 0.0f;
                    ++nonFinite;
                }
                peak = juce::jmax (peak, (double) std::abs (samples[i]));
                sumOfSquares += (double) samples[i] * samples[i];
            }
        }

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, numSamples))
            throw RenderError { "writing " + output.getFullPathName() + " failed (is the disk full?); nothing was written" };

        if (blockEnd >= nextSpaceCheck)
        {
            nextSpaceCheck = blockEnd + framesBetweenSpaceChecks;
            if (const auto stillNeeded = (totalSamples - blockEnd) * bytesPerFrame + headroomBytes, free = freeBytesIn (folder); free < stillNeeded)
                throw RenderError { "the disk holding " + folder.getFullPathName() + " is filling up (" + megabytes (free) + " free, "
                                    + megabytes (stillNeeded) + " still needed); stopped at " + duration ((double) blockEnd / options.sampleRate)
                                    + ", nothing was written" };
        }

        progress.update (blockEnd);
    }

    const auto elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    plugin->releaseResources();

    if (! writer->flush())
        throw RenderError { "writing " + output.getFullPathName() + " failed (is the disk full?); nothing was written" };
    writer.reset();
    stopIfInterrupted();

    if (! temporary.overwriteTargetFileWithTemporary())
        throw RenderError { "cannot move the result into place at " + output.getFullPathName() };

    const auto seconds = (double) totalSamples / options.sampleRate;
    const auto rms = std::sqrt (sumOfSquares / juce::jmax (1.0, 2.0 * (double) totalSamples));
    std::cout << "Wrote " << output.getFullPathName() << "\n"
              << "  length     " << juce::String (seconds, 2) << " s (" << totalSamples << " samples at "
              << options.sampleRate << " Hz, 24-bit stereo)\n"
              << "  peak       " << decibels (peak) << "\n"
              << "  RMS        " << decibels (rms) << "\n"
              << "  speed      " << juce::String (seconds / juce::jmax (1.0e-6, elapsedSeconds), 1) << "x real time\n";
    if (nonFinite > 0)
        std::cout << "  warning    " << nonFinite << " non-finite samples were written as silence\n";

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    juce::String error;
    const auto options = parseCommandLine (arguments, error);
    if (! options)
    {
        std::cerr << "quorlsynth-render: error: " << error << "\n";
        return 2;
    }

    if (options->showHelp)
    {
        std::cout << usageText();
        return 0;
    }

    Interruption::install();
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        return render (*options);
    }
    catch (const RenderError& failure)
    {
        std::cerr << "quorlsynth-render: error: " << failure.message << "\n";
        return failure.exitCode;
    }
}
