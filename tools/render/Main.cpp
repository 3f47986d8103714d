// quorlsynth-render: plays QuorlSynth offline through its VST3 or LV2 bundle, the way a DAW does,
// and writes the result to a 24-bit stereo WAV file.

#include "CommandLine.h"
#include "DemoPhrase.h"
#include "hosting/IsolatedLv2Format.h"
#include "hosting/PluginOwnState.h"
#include "tuning/Tuning.h"
#include "tuning/TuningFileText.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
// Thrown by the helpers below and caught in main, which adds the program's name and exits with 1.
// Throwing unwinds render, so its temporary file and the plug-in are cleaned up on the way.
struct RenderError
{
    juce::String message;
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
    double tempo = 120.0;
};

Music readMidiFile (const juce::File& file)
{
    if (! file.existsAsFile())
        throw RenderError { "MIDI file not found: " + file.getFullPathName() };

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        throw RenderError { "cannot read the MIDI file " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage() };

    juce::MidiFile midiFile;
    int fileType = -1;
    // The `true` asks JUCE to add note-offs for notes the file never ends.
    if (! midiFile.readFrom (stream, true, &fileType) || midiFile.getNumTracks() == 0)
        throw RenderError { "not a Standard MIDI File: " + file.getFullPathName() };
    // The tracks of a type 2 file are independent sequences; merged as below they would all sound
    // at once.
    if (fileType != 0 && fileType != 1)
        throw RenderError { "MIDI file type " + juce::String (fileType) + " is not supported (only 0 and 1): " + file.getFullPathName() };

    Music music;
    juce::MidiMessageSequence tempoEvents;
    midiFile.findAllTempoEvents (tempoEvents);
    // The play head gets a single tempo, the first one in the file: 0.5 s per quarter note gives
    // 120 bpm. A file without tempo events keeps the default of 120, which is also the MIDI
    // standard's.
    if (tempoEvents.getNumEvents() > 0)
        music.tempo = 60.0 / tempoEvents.getEventPointer (0)->message.getTempoSecondsPerQuarterNote();

    // Seconds follow the file's whole tempo map.
    midiFile.convertTimestampTicksToSeconds();
    // The tracks are merged after the conversion because addEvent keeps the timestamps as they
    // are. Meta events are left out, so a late end-of-track marker does not lengthen the music:
    // its end is the last event that can be played.
    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        for (const auto* event : *midiFile.getTrack (t))
            if (! event->message.isMetaEvent() && ! event->message.isSysEx())
                music.events.addEvent (event->message);

    // The order matters to render, which walks the events once and stops at the first that lies
    // beyond the current block.
    music.events.sort();
    music.events.updateMatchedPairs();
    return music;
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

// An empty result means only that the option was not given, since an empty file throws.
// applyTuning relies on that.
juce::String readTuningFile (const juce::File& file)
{
    if (file == juce::File())
        return {};
    if (! file.existsAsFile())
        throw RenderError { "tuning file not found: " + file.getFullPathName() };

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

// Checks the paths, reads the music and loads the plug-in, then runs it block by block into a
// temporary WAV file that replaces the target at the end. Failures leave by RenderError; a return
// means the file is in place.
int render (const RenderOptions& options)
{
    // Checked before the plug-in is loaded, so a mistyped path fails at once.
    const auto folder = options.output.getParentDirectory();
    if (! folder.isDirectory())
        throw RenderError { "output folder does not exist: " + folder.getFullPathName() };
    if (options.output.isDirectory())
        throw RenderError { "output is a folder, not a file: " + options.output.getFullPathName() };

    Music music;
    if (options.midiFile != juce::File())
        music = readMidiFile (options.midiFile);
    else
        music = { makeDemoPhrase(), demoTempo };

    auto loaded = loadPlugin (options.plugin, options.sampleRate, options.blockSize);
    auto& plugin = loaded.instance;

    const auto numPrograms = plugin->getNumPrograms();
    // A number beyond the list is not looked up. A plug-in that lists no programs accepts just
    // program 0, and setCurrentProgram is then skipped.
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
        plugin->setCurrentProgram (programIndex);
    // Has to follow the program choice, because it edits the state the plug-in has at this point.
    applyTuning (*plugin, options);

    OfflinePlayHead playHead;
    playHead.tempo = music.tempo;
    playHead.sampleRate = options.sampleRate;
    plugin->setPlayHead (&playHead);

    // Without --seconds the music lasts until its last event; the minimum of 0.01 s keeps an empty
    // MIDI file renderable.
    const auto musicSeconds = options.seconds.value_or (juce::jmax (0.01, music.events.getEndTime()));
    const auto musicSamples = (juce::int64) std::ceil (musicSeconds * options.sampleRate);
    // One second of music and a tail of 2 s at 48000 Hz make 48000 + 96000 = 144000 samples.
    const auto totalSamples = musicSamples + (juce::int64) std::ceil (options.tail * options.sampleRate);

    // Written aside and renamed at the end, so a failed render never leaves a half-written file.
    juce::TemporaryFile temporary (options.output, juce::TemporaryFile::useHiddenFile);
    // Declared after `temporary`, so that if an error unwinds the function the writer closes the
    // file before the temporary file is deleted.
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (! stream->openedOk())
            throw RenderError { "cannot write to " + folder.getFullPathName() + ": " + stream->getStatus().getErrorMessage() };

        juce::WavAudioFormat wav;
        writer.reset (wav.createWriterFor (stream.get(), options.sampleRate, 2, 24, {}, 0));
        if (writer == nullptr)
            throw RenderError { "cannot create a WAV writer for " + options.output.getFullPathName() };
        // Released only after the null check: when createWriterFor fails, the stream still belongs
        // to the unique_ptr, which then deletes it.
        stream.release(); // the writer owns it now
    }

    // At least two channels, because the measuring loop below reads channels 0 and 1 whatever the
    // plug-in offers.
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), options.blockSize);
    juce::MidiBuffer midi;
    Progress progress (totalSamples);
    int nextEvent = 0;
    bool notesReleased = false;
    double peak = 0.0, sumOfSquares = 0.0;
    juce::int64 nonFinite = 0;

    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (juce::int64 position = 0; position < totalSamples; position += options.blockSize)
    {
        // The last block may be shorter: 144000 samples in blocks of 512 make 281 full blocks and
        // one of 128.
        const auto numSamples = (int) juce::jmin ((juce::int64) options.blockSize, totalSamples - position);
        const auto blockEnd = position + numSamples;
        midi.clear();

        while (nextEvent < music.events.getNumEvents())
        {
            const auto& message = music.events.getEventPointer (nextEvent)->message;
            // At 48000 Hz an event at 1 s is sample 48000. The block that starts at 47616 holds
            // it, at offset 384.
            const auto at = (juce::int64) std::floor (message.getTimeStamp() * options.sampleRate);
            // Events at or after the end of the music are never sent; the all-notes-off below ends
            // the notes whose own note-offs are cut away here.
            if (at >= blockEnd || at >= musicSamples)
                break;
            midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, at - position));
            ++nextEvent;
        }

        // The tail is a release: whatever still sounds when the music ends lets go there.
        if (! notesReleased && blockEnd >= musicSamples)
        {
            // If the music ends exactly with the block, its end is one past the last valid offset:
            // 512 in a block of 512 becomes 511. Added after the block's own events, it also
            // follows any event at the same offset.
            for (int channel = 1; channel <= 16; ++channel)
                midi.addEvent (juce::MidiMessage::allNotesOff (channel), (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples - 1, musicSamples - position));
            notesReleased = true;
        }

        // Shrinks the buffer for a short last block without allocating again, as the plug-in takes
        // the block length from the buffer.
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        buffer.clear();
        playHead.position = position;
        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            for (int i = 0; i < numSamples; ++i)
            {
                // Replaced before measuring and writing, since a single NaN would turn the whole
                // sum of squares into NaN. The count is per channel, so a bad stereo frame counts
                // as two.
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
            throw RenderError { "writing " + options.output.getFullPathName() + " failed (is the disk full?)" };

        progress.update (blockEnd);
    }

    const auto elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    plugin->releaseResources();

    // The order matters: flush reports a write error while the target is still untouched, reset
    // closes the file, and only then is the complete file moved into place.
    if (! writer->flush())
        throw RenderError { "writing " + options.output.getFullPathName() + " failed (is the disk full?)" };
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
        throw RenderError { "cannot move the result into place at " + options.output.getFullPathName() };

    const auto seconds = (double) totalSamples / options.sampleRate;
    // Both channels went into the sum, hence twice the sample count. A constant 0.5 in both gives
    // an RMS of 0.5.
    const auto rms = std::sqrt (sumOfSquares / juce::jmax (1.0, 2.0 * (double) totalSamples));
    std::cout << "Wrote " << options.output.getFullPathName() << "\n"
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

// Exits with 0 on success or after the help text, 1 when rendering fails and 2 when the command
// line is wrong.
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

    // JUCE's message system must be up before a plug-in is loaded and stay up until it is gone.
    // The plug-in lives inside render, so it is destroyed before this object on success and on
    // failure alike.
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        return render (*options);
    }
    catch (const RenderError& failure)
    {
        std::cerr << "quorlsynth-render: error: " << failure.message << "\n";
        return 1;
    }
}
