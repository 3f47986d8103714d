/*
 * Turns the arguments of quorlsynth-render into a RenderOptions in one pass from left to right,
 * stopping at the first mistake. Each option takes the argument after it as its value; numbers go
 * through one shared check of form and range, and paths are resolved against the working
 * directory. What the arguments leave out keeps the defaults of RenderOptions, except that an
 * output must be given and a missing plug-in is looked up at the end. No file is opened here and
 * no plug-in is loaded, so whether the inputs exist and the program is there shows only in
 * render().
 */
#include "CommandLine.h"

namespace
{
bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    // getDoubleValue reads the number a text starts with and ignores the rest, so "512abc" would
    // pass as 512 without this filter. It also keeps out "nan" and "inf".
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        return false;
    value = trimmed.getDoubleValue();
    // "1e999" has only permitted characters but overflows to infinity.
    return std::isfinite (value);
}
} // namespace

juce::String usageText()
{
    // The limits and defaults in this text (3600, 48000, 512, 2) are typed by hand; change them
    // together with maximumRenderSeconds and RenderOptions.
    return "Usage: quorlsynth-render --out FILE.wav [options]\n"
           "\n"
           "Plays QuorlSynth offline through its VST3 or LV2 bundle, as a DAW would, and\n"
           "writes a 24-bit stereo WAV file.\n"
           "\n"
           "Options:\n"
           "  --out FILE.wav      where to write the result (required). A new file or an\n"
           "                      old WAV is replaced; a symbolic link is written through\n"
           "                      (its target is replaced, the link stays); a device, a\n"
           "                      FIFO, a file that is not a WAV and the render's own\n"
           "                      inputs are refused\n"
           "  --plugin PATH       the plug-in bundle, PATH.vst3 or PATH.lv2 (default:\n"
           "                      ~/.vst3/QuorlSynthV-3-1.vst3, else the VST3 bundle of this\n"
           "                      build)\n"
           "  --program N         program N of the plug-in's list; 0 is \"Init\" (default 0)\n"
           "  --midi FILE.mid     a Standard MIDI File (type 0 or 1, or RIFF .rmi) to play,\n"
           "                      to its End of Track; without it a built-in demo phrase\n"
           "                      plays\n"
           "  --scl FILE.scl      play in this Scala scale instead of twelve-tone equal\n"
           "                      temperament\n"
           "  --kbm FILE.kbm      with this Scala keyboard map (works with or without --scl)\n"
           "  --set NAME=VALUE    set the parameter NAME, as the host lists it, to VALUE as\n"
           "                      its text field takes it: a choice by name or a number,\n"
           "                      with or without its unit. Applied after the program and\n"
           "                      the tuning; repeatable, and a later one for the same\n"
           "                      parameter wins. Example: --set \"Osc 1 Wave=Saw\"\n"
           "                      --set \"Delay Time=500 ms\" --set \"Master Volume=40\"\n"
           "  --seconds S         length before the tail, at most 3600 (default: the length\n"
           "                      of the music, which may not be longer)\n"
           "  --sample-rate R     sample rate in Hz (default 48000)\n"
           "  --block-size B      samples per processing block (default 512)\n"
           "  --tail S            seconds of release tail after the music (default 2)\n"
           "  --help              show this text\n";
}

juce::File defaultPluginBundle()
{
    const auto installed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                               .getChildFile (".vst3/QuorlSynthV-3-1.vst3");
    // The bundle is a folder, so a plain file of that name does not count as installed.
    if (installed.isDirectory())
        return installed;
    return juce::File (QUORLSYNTH_BUILD_BUNDLE);
}

// A repeated option replaces its earlier value, except --set, which collects them all.
std::optional<RenderOptions> parseCommandLine (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    bool haveOutput = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];

        if (name == "--help" || name == "-h")
        {
            // Returns before the check for --out, with the plug-in still unset, so the caller must
            // look at showHelp before rendering.
            options.showHelp = true;
            return options;
        }

        if (! name.startsWith ("--"))
        {
            error = "unexpected argument \"" + name + "\" (see --help)";
            return {};
        }

        // Each name listed here needs a branch below, or its value would be swallowed without
        // effect.
        static const juce::StringArray valueOptions { "--out", "--plugin", "--midi", "--scl", "--kbm", "--program", "--set",
                                                      "--seconds", "--sample-rate", "--block-size", "--tail" };
        if (! valueOptions.contains (name))
        {
            error = "unknown option " + name + " (see --help)";
            return {};
        }

        if (i + 1 >= arguments.size())
        {
            error = name + " needs a value (see --help)";
            return {};
        }

        // Stepping i here keeps the loop from reading the value as an option. The value is taken
        // as it stands, even with leading dashes: "--out --help" names a file.
        const auto value = arguments[++i];
        double number = 0.0;
        // Both bounds are included. On success the result is left in `number`, on failure the
        // message in `error`.
        const auto needNumber = [&] (double minimum, double maximum) {
            if (parseNumber (value, number) && number >= minimum && number <= maximum)
                return true;
            error = name + " takes a number from " + juce::String (minimum) + " to " + juce::String (maximum)
                + ", not \"" + value + "\"";
            return false;
        };

        if (name == "--out")
        {
            // An absolute path is kept as it is; only a relative one is joined to the working
            // directory.
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            haveOutput = true;
        }
        else if (name == "--plugin")
        {
            options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (name == "--midi")
        {
            options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (name == "--scl")
        {
            options.scaleFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (name == "--kbm")
        {
            options.mapFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (name == "--set")
        {
            // Only the text is parsed here; the settings meet the plug-in's parameters in
            // render(), once it is loaded.
            const auto setting = ParameterSettings::parse (value, error);
            if (! setting.has_value())
                return {};
            options.settings.push_back (*setting);
        }
        else if (name == "--program")
        {
            // 2.5 is within the range but differs from its floor, 2, and is refused. The message
            // below replaces needNumber's, so one wording covers both cases. The upper bound keeps
            // the cast to int in range; render() compares the number with the real program count.
            if (! needNumber (0, 100000) || number != std::floor (number))
            {
                error = "--program takes a whole number from 0 up, not \"" + value + "\"";
                return {};
            }
            options.program = (int) number;
        }
        else if (name == "--seconds")
        {
            if (! needNumber (0.01, maximumRenderSeconds))
                return {};
            options.seconds = number;
        }
        else if (name == "--sample-rate")
        {
            if (! needNumber (8000, 384000))
                return {};
            options.sampleRate = number;
        }
        else if (name == "--block-size")
        {
            if (! needNumber (1, 8192) || number != std::floor (number))
            {
                error = "--block-size takes a whole number from 1 to 8192, not \"" + value + "\"";
                return {};
            }
            options.blockSize = (int) number;
        }
        else if (name == "--tail")
        {
            if (! needNumber (0, 60))
                return {};
            options.tail = number;
        }
    }

    // Checked after the loop, so --out may stand anywhere among the options.
    if (! haveOutput)
    {
        error = "--out FILE.wav is required (see --help)";
        return {};
    }

    if (options.plugin == juce::File())
        options.plugin = defaultPluginBundle();

    return options;
}
