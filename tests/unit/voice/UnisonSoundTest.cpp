// Labels: none
#include "helpers/ProcessorHarness.h"
#include "helpers/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Unison as a listener hears it: one voice sounds exactly as the path always did, detune spreads
// the partials around the note, spread makes the channels differ, and the stack stays about as
// loud as one oscillator.
namespace
{
// Plays notes through the whole processor with a list of settings and compares what comes out,
// either bit by bit or by level and spectrum. The settings are built up in steps: one helper mutes
// the path not under test, another appends the unison values, and the player applies the list in
// order before the first block. Each playback has a processor of its own, so two renders start
// from the same state and differ only through their settings.
constexpr double unisonSampleRate = 48000.0;
constexpr double a4 = 440.0;

using Settings = std::vector<std::pair<juce::String, float>>;

struct Stereo
{
    // Both channels are filled block by block and always have the same length, which the helpers
    // that combine them rely on.
    std::vector<float> left, right;
};

// Notes held from the first sample for `seconds`, rendered in host blocks of 512.
Stereo play (const Settings& settings, double seconds, std::initializer_list<int> notes = { 69 })
{
    ProcessorHarness harness (unisonSampleRate, 512);
    for (const auto& [id, value] : settings)
        harness.set (id, value);

    juce::MidiBuffer midi;
    for (auto note : notes)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    Stereo out;
    // Rounds down to whole blocks, so the result can be shorter than asked: 0.5 s is 24000
    // samples, of which 46 blocks give 23552.
    const auto blocks = (int) (seconds * unisonSampleRate) / harness.blockSize;
    for (int block = 0; block < blocks; ++block)
    {
        // The notes go in with the first block alone and get no note-off, so they are held to the
        // end.
        const auto buffer = harness.render (harness.blockSize, block == 0 ? midi : juce::MidiBuffer());
        out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
        out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + buffer.getNumSamples());
    }
    return out;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // The sizes are compared first so that memcmp stays within both vectors. Comparing bits also
    // tells -0 from +0, which == would not.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// Only the path under test sounds: the other one's volume is 0 (nothing modulates across).
Settings onlyPath (const juce::String& suffix)
{
    // An empty suffix means path 1, so path 2 is the one to be muted, and the other way round.
    return { { suffix.isEmpty() ? "volumeosc2" : "volumeosc1", 0.0f } };
}

Settings with (Settings settings, const Settings& more)
{
    // The additions go last, so they are applied after the settings they extend.
    settings.insert (settings.end(), more.begin(), more.end());
    return settings;
}

// The level of the partial `cents` away from A4, in a Hann window so that neighbours a few hertz
// away do not leak into it.
double partialAt (const std::vector<float>& windowed, double cents)
{
    // 1200 cents make an octave: 50 cents above A4 is 440 * 2^(50/1200), about 452.9 Hz.
    return analysis::toneAmplitude (windowed, a4 * std::pow (2.0, cents / 1200.0), unisonSampleRate);
}

std::vector<float> hann (std::vector<float> samples)
{
    // Needs at least two samples, since n - 1 is the divisor that puts the window's zeros on the
    // first and last one.
    const auto n = samples.size();
    for (size_t i = 0; i < n; ++i)
        samples[i] *= (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / (double) (n - 1)));
    return samples;
}

std::vector<float> difference (const Stereo& s)
{
    std::vector<float> d (s.left.size());
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = s.left[i] - s.right[i];
    return d;
}

std::vector<float> sum (const Stereo& s)
{
    std::vector<float> d (s.left.size());
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = s.left[i] + s.right[i];
    return d;
}
} // namespace

TEST (UnisonSound, OneVoiceSoundsExactlyAsThePathDidWhateverTheDetuneAndSpread)
{
    struct Case
    {
        const char* suffix;
        float wave, detune, spread;
    };
    const Case cases[] {
        { "", 0.0f, 0.0f, 0.0f },
        { "", 0.0f, 100.0f, 0.0f },
        { "", 1.0f, 37.5f, 1.0f },
        { "", 3.0f, 0.0f, 0.6f },
        { "2", 0.0f, 100.0f, 1.0f },
        { "2", 1.0f, 12.0f, 0.25f },
        { "2", 2.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        const juce::String suffix (c.suffix);
        SCOPED_TRACE ("path " + juce::String (suffix.isEmpty() ? "1" : "2") + ", wave " + juce::String (c.wave) + ", detune "
                      + juce::String (c.detune) + ", spread " + juce::String (c.spread));

        // clang-format off
        const Settings sound { { "waveselect" + suffix, c.wave }, { "lfodept", 0.3f }, { "fm", 0.5f } };
        // Names no unison parameter, so this render rests on their defaults; the second one sets a
        // single voice explicitly and adds the detune and spread.
        const auto before = play (sound, 0.5, { 57, 64, 69 });
        const auto after = play (with (sound, { { "unisonvoices" + suffix, 1.0f },
                                                { "unisondetune" + suffix, c.detune },
                                                { "unisonspread" + suffix, c.spread } }),
                                 0.5, { 57, 64, 69 });
        // clang-format on

        EXPECT_GT (analysis::rms (before.left), 1.0e-3);
        // The level check above makes sure that these are not two silences being compared.
        EXPECT_TRUE (sameBits (before.left, after.left));
        EXPECT_TRUE (sameBits (before.right, after.right));
    }
}

TEST (UnisonSound, DetunePutsThePartialsEvenlyAcrossItsWidthAroundTheNote)
{
    struct Case
    {
        const char* suffix;
        int voices;
        float detune;
    };
    // A case needs two voices or more, because the spacing divides by the number of voices less
    // one.
    const Case cases[] { { "", 2, 20.0f }, { "", 3, 40.0f }, { "", 5, 100.0f }, { "2", 2, 60.0f }, { "2", 4, 90.0f } };

    for (const auto& c : cases)
    {
        const juce::String suffix (c.suffix);
        SCOPED_TRACE ("path " + juce::String (suffix.isEmpty() ? "1" : "2") + ", " + juce::String (c.voices)
                      + " voices, detune " + juce::String (c.detune));

        const auto out = play (with (onlyPath (suffix), { { "unisonvoices" + suffix, (float) c.voices }, { "unisondetune" + suffix, c.detune } }),
                               3.4);
        // Over 3 s the window's main lobe reaches about 0.67 Hz to either side. The closest gap
        // checked is 10 cents, some 2.5 Hz, from a partial, so what is found there is not leakage.
        const auto windowed = hann (analysis::slice (out.left, unisonSampleRate, 0.3, 3.3));

        // One partial at each of the voices' places, from -detune/2 to +detune/2 cents ...
        std::vector<double> atVoices;
        // Five voices with a detune of 100 give -50, -25, 0, 25 and 50 cents.
        for (int voice = 0; voice < c.voices; ++voice)
            atVoices.push_back (partialAt (windowed, c.detune * ((double) voice / (c.voices - 1) - 0.5)));
        const auto weakest = *std::min_element (atVoices.begin(), atVoices.end());
        const auto strongest = *std::max_element (atVoices.begin(), atVoices.end());
        EXPECT_GT (weakest, 0.5 * strongest);
        // The ratio alone could hold for mere noise, so the weakest partial must also have a real
        // level.
        EXPECT_GT (weakest, 1.0e-3);

        // ... and next to nothing halfway between them, or beyond the outermost ones.
        const auto step = c.detune / (c.voices - 1);
        // Gap 0 lies half a step below the lowest voice and the last gap half a step above the
        // highest. Two voices at a detune of 20 are checked at -20, 0 and 20 cents.
        for (int gap = 0; gap <= c.voices; ++gap)
        {
            const auto cents = -0.5 * c.detune + (gap - 0.5) * step;
            EXPECT_LT (partialAt (windowed, cents), 0.2 * weakest) << "at " << cents << " cents";
        }
    }
}

// clang-format off
TEST (UnisonSound, TheStackStaysAboutAsLoudAsOneOscillator)
{
    const auto levelOf = [] (const Settings& settings)
    { return analysis::rms (analysis::slice (play (settings, 1.5).left, unisonSampleRate, 0.3, 1.5)); };
    // clang-format on

    for (const auto wave : { 0.0f, 1.0f })
    {
        const auto sound = with (onlyPath (""), { { "waveselect", wave } });
        const auto single = levelOf (sound);
        // The single level is the divisor below, so it must not be near zero.
        ASSERT_GT (single, 1.0e-3);

        for (const auto voices : { 2, 4, 8 })
        {
            SCOPED_TRACE (juce::String (voices) + " voices, wave " + juce::String (wave));
            const auto level = levelOf (with (sound, { { "unisonvoices", (float) voices }, { "unisondetune", 30.0f } }));
            // Eight equal voices simply added would come out about 2.8 times as loud with
            // unrelated phases, and 8 times when in step, so the upper limit fails without level
            // compensation.
            EXPECT_GT (level / single, 0.6);
            EXPECT_LT (level / single, 1.6);
        }
    }
}

TEST (UnisonSound, SpreadWidensTheChannelsApartAndNoSpreadKeepsThemEqual)
{
    for (const auto* suffixText : { "", "2" })
    {
        const juce::String suffix (suffixText);
        // Starts anew for each path. The spreads must be listed in rising order, since each width
        // is compared with the one before.
        double lastWidth = -1.0;

        // clang-format off
        for (const auto spread : { 0.0f, 0.3f, 1.0f })
        {
            SCOPED_TRACE ("path " + juce::String (suffix.isEmpty() ? "1" : "2") + ", spread " + juce::String (spread));
            const auto out = play (with (onlyPath (suffix), { { "waveselect" + suffix, 1.0f },
                                                              { "unisonvoices" + suffix, 4.0f },
                                                              { "unisondetune" + suffix, 30.0f },
                                                              { "unisonspread" + suffix, spread } }),
                                   1.0);
            ASSERT_TRUE (analysis::allFinite (out.left) && analysis::allFinite (out.right));
            // clang-format on

            const auto width = analysis::rms (difference (out)) / analysis::rms (sum (out));
            if (spread == 0.0f)
            {
                // Without spread the channels must match bit for bit, not just closely, even with
                // four detuned voices.
                EXPECT_TRUE (sameBits (out.left, out.right));
            }
            else
            {
                // The width is the level of the channels' difference over that of their sum, so it
                // does not depend on loudness. A spread of 0.3 must give more than 0.03.
                EXPECT_GT (width, 0.1 * spread);
                EXPECT_GT (width, lastWidth);
            }
            lastWidth = width;
        }
    }
}
