// Labels: none
#include "helpers/ProcessorHarness.h"
#include "helpers/SignalAnalysis.h"
#include "helpers/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using analysis::estimateFrequency;
using analysis::peak;
using analysis::slice;

// Drives a synth voice through a rig and judges it by its rendered samples, so the rules here are
// about what is heard: when a voice falls silent, at which pitch it sounds, and which settings
// change it. A typical test sets parameters, starts a note, renders some seconds and measures a
// slice taken late enough for the start to have settled. Parameters are set before the note unless
// the test is about a change while it sounds. Rigs built without arguments must run at the rate
// below, because the helpers turn seconds into sample positions with it.
constexpr double voiceSampleRate = 44100.0;

// Both paths get the same setting.
void setBoth (VoiceTestRig& rig, const juce::String& path1Id, const juce::String& path2Id, float value)
{
    // Setting one path alone would leave the other sounding with its old value, and a measurement
    // of the mix would then show both.
    rig.set (path1Id, value);
    rig.set (path2Id, value);
}

double frequencyBetween (const std::vector<float>& samples, double from, double to)
{
    // The bounds are seconds from the start of the samples, not from the note, so a render that
    // follows an earlier one counts from zero again.
    return estimateFrequency (slice (samples, voiceSampleRate, from, to), voiceSampleRate);
}

//==================================================================================================
TEST (SynthVoice, PlaysANoteAndFallsSilentOnceReleased)
{
    VoiceTestRig rig;
    rig.noteOn (69, 0.8f);
    const auto held = rig.render (0.5);
    EXPECT_GT (peak (held), 0.05f);
    EXPECT_TRUE (rig.voiceIsActive());

    rig.noteOff (69);
    // Two seconds leave room for the whole release, so that the same render shows the tail
    // sounding in its first 0.1 s and exact silence from 1.5 s on.
    const auto released = rig.render (2.0); // release is 0.8 s by default
    EXPECT_GT (peak (slice (released, voiceSampleRate, 0.0, 0.1)), 0.01f);
    EXPECT_FALSE (rig.voiceIsActive());
    EXPECT_EQ (peak (slice (released, voiceSampleRate, 1.5, 2.0)), 0.0f);
}

TEST (SynthVoice, StopWithoutTailOffFreesTheVoiceButLetsTheTailRingOut)
{
    VoiceTestRig rig;
    rig.noteOn (60);
    rig.render (0.3);

    // The false asks for a stop without tail-off. The note number is checked before anything more
    // is rendered, so the voice must be free at once and not when its tail ends.
    rig.noteOff (60, false);
    EXPECT_EQ (rig.playingNote(), -1);

    const auto tail = rig.render (2.0);
    EXPECT_GT (peak (slice (tail, voiceSampleRate, 0.0, 0.1)), 0.01f);
    EXPECT_EQ (peak (slice (tail, voiceSampleRate, 1.5, 2.0)), 0.0f);
}

TEST (SynthVoice, ANoteTakenOverFadesOutInAboutTwoMillisecondsAndNeverStopsMidCycle)
{
    // The notes run from 110 to 1760 Hz. A 110 Hz cycle takes 9.1 ms, so the fade falls inside a
    // single cycle, while at 1760 Hz it spans about three and a half.
    for (const auto note : { 45, 69, 81, 93 })
    {
        SCOPED_TRACE ("note " + std::to_string (note));
        VoiceTestRig rig (44100.0, 64);
        rig.noteOn (note, 0.8f);
        auto played = rig.render (0.3);
        const auto heldPeak = peak (played);
        ASSERT_GT (heldPeak, 0.05f);

        rig.voice->fadeOutForSteal();
        const auto fade = rig.render (0.02);
        // Joined to the held part, the fade can be checked across the seam, where a sudden stop
        // would show.
        played.insert (played.end(), fade.begin(), fade.end());
        EXPECT_FALSE (rig.voiceIsActive());

        // Silent, release tail and all, once the fade of about 2 ms is over.
        EXPECT_EQ (peak (slice (fade, 44100.0, 0.0025, 0.02)), 0.0f);

        // The wave dies away instead of ending on a step: no corner sharper than the held note's own.
        const auto sharpestCorner = [] (const std::vector<float>& x, size_t from, size_t to) {
            // The second difference is zero on a straight line and large where the slope jumps, so
            // a step in the wave stands out. The index starts at 1 or later and stops one short of
            // the end because both neighbours are read.
            auto sharpest = 0.0f;
            for (auto i = juce::jmax ((size_t) 1, from); i + 1 < juce::jmin (x.size(), to); ++i)
                sharpest = juce::jmax (sharpest, std::abs (x[i + 1] - 2.0f * x[i] + x[i - 1]));
            return sharpest;
        };
        const auto fadeStart = played.size() - fade.size();
        // Starting two samples early takes in the corners that straddle the seam. The yardstick is
        // the later half of the held note, so the limit follows the note's own steepness, which
        // grows with its pitch.
        EXPECT_LE (sharpestCorner (played, fadeStart - 2, played.size()), 3.0f * sharpestCorner (played, fadeStart / 2, fadeStart));
        EXPECT_LT (peak (slice (fade, 44100.0, 0.0015, 0.0025)), 0.3f * heldPeak);
    }
}

TEST (SynthVoice, EnvelopeTimesHoldAtAnySampleRate)
{
    // 0.1 / 0.1 / 1.0 / 0.1 are also the envelopes' initial settings, so nothing but the sample
    // rate tells them to recompute their rates.
    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        // 0.1 leaves all settings at their initial values, and 0.5 adds a release that does differ
        // from them.
        for (const auto release : { 0.1f, 0.5f })
        {
            VoiceTestRig rig (sampleRate, 64);
            for (const juce::String suffix : { "", "2" })
            {
                rig.setRaw ("attackEnvAmp" + suffix, 0.1f);
                rig.setRaw ("decayEnvAmp" + suffix, 0.1f);
                rig.setRaw ("sustainEnvAmp" + suffix, 1.0f);
                rig.setRaw ("releaseEnvAmp" + suffix, release);
            }

            rig.noteOn (60);
            const auto held = rig.render (0.5);
            // Attack and decay together take 0.2 s and the sustain is 1, so from 0.3 s on the note
            // stands at its full level.
            const auto fullLevel = peak (slice (held, sampleRate, 0.3, 0.5));
            size_t attackEnd = 0;
            // Finds the first sample at 98% of the full level. If none gets there the index ends
            // at the size of the render, 0.5 s, and the check below fails.
            while (attackEnd < held.size() && std::abs (held[attackEnd]) < 0.98f * fullLevel)
                ++attackEnd;
            // A cycle of note 60 lasts 3.8 ms, so the first sample near a crest can fall slightly
            // off the attack's end; 6 ms allows for that.
            EXPECT_NEAR ((double) attackEnd / sampleRate, 0.1, 0.006) << sampleRate << " Hz";

            rig.noteOff (60);
            const auto tail = rig.render (1.0);
            auto releaseEnd = tail.size();
            // Walks back over the exact zeros at the end, which leaves the position just after the
            // last sounding sample.
            while (releaseEnd > 0 && tail[releaseEnd - 1] == 0.0f)
                --releaseEnd;
            // The tolerance is one block of 64 samples: 1.45 ms at 44.1 kHz and 0.67 ms at 96 kHz.
            EXPECT_NEAR ((double) releaseEnd / sampleRate, release, 64.0 / sampleRate)
                << sampleRate << " Hz, release " << release;
        }
    }
}

TEST (SynthVoice, AcceptsOnlyItsOwnSound)
{
    // Takes any note on any channel, so only its type can be the reason for the voice to refuse
    // it.
    struct OtherSound : public juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    VoiceTestRig rig;
    SynthSound own;
    OtherSound other;
    EXPECT_TRUE (rig.voice->canPlaySound (&own));
    EXPECT_FALSE (rig.voice->canPlaySound (&other));
}

//==================================================================================================
struct PitchCase
{
    int note;
    // Whole octaves, as the cases show: 1 turns 440 Hz into 880 and -2 turns it into 110.
    float octave;
    // Semitones: 12 doubles the frequency and -12 halves it.
    float fineTune;
    // A 14-bit MIDI position from 0 to 16383 with its centre at 8192.
    int wheel;
    // The wheel can already be off centre when the note starts, or move while it sounds; both
    // orders must end at the same pitch.
    bool wheelBeforeNote;
    double expectedHz;
    double tolerance;
};

TEST (SynthVoice, PitchFollowsNoteOctaveFineTuneAndPitchWheel)
{
    // Fully up is 8191 of 8192 steps, or 0.99988 octave, and 440 * 2^0.99988 is 879.93 Hz. That
    // case has the tighter tolerance of 0.03 Hz so that a full octave, 0.07 Hz higher, would fail.
    const PitchCase cases[] {
        { 69, 0.0f, 0.0f, 8192, false, 440.0, 0.05 },
        { 57, 0.0f, 0.0f, 8192, false, 220.0, 0.05 },
        { 60, 0.0f, 0.0f, 8192, false, 261.6256, 0.05 },
        { 69, 1.0f, 0.0f, 8192, false, 880.0, 0.05 },
        { 69, -2.0f, 0.0f, 8192, false, 110.0, 0.05 },
        { 69, 0.0f, 12.0f, 8192, false, 880.0, 0.05 },
        { 69, 0.0f, -12.0f, 8192, false, 220.0, 0.05 },
        { 69, 0.0f, 0.0f, 0, false, 220.0, 0.05 }, // wheel fully down: an octave below
        { 69, 0.0f, 0.0f, 0, true, 220.0, 0.05 },
        { 69, 0.0f, 0.0f, 16383, false, 879.93, 0.03 }, // fully up: just short of an octave
    };

    for (const auto& c : cases)
    {
        VoiceTestRig rig;
        setBoth (rig, "ocatave", "ocatave2", c.octave);
        setBoth (rig, "finetune", "finetune2", c.fineTune);

        if (c.wheelBeforeNote)
            rig.pitchWheel (c.wheel);
        rig.noteOn (c.note);
        if (! c.wheelBeforeNote)
            rig.pitchWheel (c.wheel);

        const auto samples = rig.render (2.0);
        // Measuring over the second half of the render keeps the note's start and the wheel
        // movement out of the result.
        EXPECT_NEAR (frequencyBetween (samples, 1.0, 2.0), c.expectedHz, c.tolerance)
            << "note " << c.note << " octave " << c.octave << " fine " << c.fineTune << " wheel " << c.wheel;
    }
}

TEST (SynthVoice, PitchWheelBendsTheSoundingNote)
{
    VoiceTestRig rig;
    rig.noteOn (69);
    const auto before = rig.render (1.0);
    rig.pitchWheel (16383);
    const auto after = rig.render (1.0);

    // The slice after the bend skips its first 0.1 s. The expected ratio is 2^(8191/8192), about
    // 1.9998, so it must lie just below 2.
    const auto ratio = frequencyBetween (after, 0.1, 1.0) / frequencyBetween (before, 0.5, 1.0);
    EXPECT_GT (ratio, 1.999);
    EXPECT_LT (ratio, 2.0);
}

//==================================================================================================
// Seconds from the start of the rendered signal until its pitch first reaches `targetHz`.
double secondsToReach (const std::vector<float>& samples, double targetHz)
{
    // The pitch is read cycle by cycle as one over the gap between two upward crossings: a gap of
    // 1.136 ms means 880 Hz. With fewer than two crossings, or when the target is never reached,
    // the result is -1, which no caller's tolerance accepts.
    const auto crossings = analysis::upwardCrossingTimes (samples, voiceSampleRate);
    for (size_t i = 1; i < crossings.size(); ++i)
        if (1.0 / (crossings[i] - crossings[i - 1]) >= targetHz)
            return crossings[i];
    return -1.0;
}

TEST (SynthVoice, MonoGlideTimeDependsOnTheDistanceNotTheBlockSize)
{
    // gliss 1 over 440 Hz takes 440 / 125 = 3.52 s, rounded down to whole blocks.
    for (const auto blockSize : { 64, 512, 1000 })
    {
        VoiceTestRig rig (voiceSampleRate, blockSize);
        rig.set ("syhthMono", 1.0f);
        // Without glide the first note stands at 440 Hz at once, so the glide measured later
        // covers just the 440 Hz up to note 81.
        rig.set ("gliss", 0.0f);
        rig.noteOn (69);
        rig.renderBlocks (2);

        rig.set ("gliss", 1.0f);
        rig.noteOn (81);
        const auto glide = rig.render (4.5);

        // The pitch climbs evenly in hertz, 125 each second, so 660 Hz falls at 220 / 125 = 1.76
        // s, the middle of this slice.
        EXPECT_NEAR (frequencyBetween (glide, 1.7, 1.82), 660.0, 6.0) << "block size " << blockSize;
        // 879.5 Hz is due after 439.5 / 125 = 3.516 s. Rounding to whole blocks can shorten the
        // glide by up to one block, 22.7 ms at 1000 samples, which the tolerance covers.
        EXPECT_NEAR (secondsToReach (glide, 879.5), 3.51, 0.025) << "block size " << blockSize;
        EXPECT_NEAR (frequencyBetween (glide, 3.7, 4.5), 880.0, 0.05) << "block size " << blockSize;
    }
}

TEST (SynthVoice, MonoWithoutGlissJumpsToTheNewNote)
{
    VoiceTestRig rig;
    rig.set ("syhthMono", 1.0f);
    rig.set ("gliss", 0.0f);
    rig.noteOn (69);
    rig.renderBlocks (4);

    rig.noteOn (81);
    const auto samples = rig.render (0.3);
    // The slice begins with the new note's first sample, so even a short glide would pull the
    // average below 880 Hz.
    EXPECT_NEAR (frequencyBetween (samples, 0.0, 0.3), 880.0, 0.5);
}

TEST (SynthVoice, FirstMonoNoteGlidesUpFromZero)
{
    VoiceTestRig rig;
    rig.set ("syhthMono", 1.0f);
    rig.set ("gliss", 0.5f); // 0.25 * 440 / 125 = 0.88 s
    rig.noteOn (69);
    const auto samples = rig.render (1.5);

    // The glide climbs 440 Hz in 0.88 s, or 500 Hz each second, so the pitch here runs from about
    // 100 to 150 Hz.
    EXPECT_LT (frequencyBetween (samples, 0.2, 0.3), 200.0);
    EXPECT_NEAR (secondsToReach (samples, 439.5), 0.88, 0.03);
}

TEST (SynthVoice, PolyphonicModeIgnoresGliss)
{
    VoiceTestRig rig;
    rig.set ("syhthMono", 0.0f);
    rig.set ("gliss", 1.0f);

    // The second note is lower and follows the first without a release, so it has a pitch to glide
    // from. At 125 Hz each second a glide would be far from done within 0.3 s.
    for (const auto& [note, hz] : { std::pair { 81, 880.0 }, std::pair { 69, 440.0 } })
    {
        rig.noteOn (note);
        const auto samples = rig.render (0.3);
        EXPECT_NEAR (frequencyBetween (samples, 0.05, 0.3), hz, 0.5) << "note " << note;
    }
}

//==================================================================================================
// Steady level of a sine note through both filters, with the filter envelope holding the
// cutoff coefficient at about 0.3 (a corner near 2.6 kHz at 44.1 kHz).
double filteredLevel (int filterType, int note)
{
    VoiceTestRig rig;
    setBoth (rig, "ftype", "ftype2", (float) filterType);
    setBoth (rig, "cutoff", "cutoff2", 0.6f);
    // A full sustain keeps the filter envelope from sinking, so the cutoff stays put while the
    // level is measured.
    setBoth (rig, "sustainEnvFilter", "sustainEnvFilter2", 1.0f);
    setBoth (rig, "envGainEnvFilter", "envGainEnvFilter2", 0.5f);
    setBoth (rig, "envVelEnvFilter", "envVelEnvFilter2", 0.01f);
    rig.noteOn (note);
    return analysis::rms (slice (rig.render (1.5), voiceSampleRate, 1.0, 1.5));
}

TEST (SynthVoice, FilterTypeSelectsLowHighOrBandPass)
{
    // Levels are only compared within one filter type, so the types need not be equally loud.
    constexpr int low = 33, mid = 100, high = 124; // about 55 Hz, 2.6 kHz and 10.5 kHz

    const auto lowPassLow = filteredLevel (0, low), lowPassHigh = filteredLevel (0, high);
    EXPECT_GT (lowPassLow, 8.0 * lowPassHigh);

    const auto highPassLow = filteredLevel (1, low), highPassHigh = filteredLevel (1, high);
    EXPECT_GT (highPassHigh, 8.0 * highPassLow);

    const auto bandPassMid = filteredLevel (2, mid);
    EXPECT_GT (bandPassMid, 3.0 * filteredLevel (2, low));
    // The high note lies two octaves above the middle one and the low note more than five below
    // it, so less damping is asked for here.
    EXPECT_GT (bandPassMid, 1.5 * filteredLevel (2, high));
}

//==================================================================================================
TEST (SynthVoice, FullRingFeedsPathTwoOnlyWithTheProductOfBothPaths)
{
    // Path 1 at 440 Hz is muted at its own filter; path 2 plays 880 Hz. The product of the two
    // holds 440 and 1320 Hz but nothing at 880 Hz.
    const auto render = [] (float ring) {
        VoiceTestRig rig;
        rig.set ("ocatave2", 1.0f);
        rig.publishVolumes (0.0f, 1.0f);
        rig.publishRing (ring);
        rig.noteOn (69);
        // One second holds whole cycles of 440, 880 and 1320 Hz, so the tones do not leak into
        // each other's reading.
        return slice (rig.render (2.0), voiceSampleRate, 1.0, 2.0);
    };

    const auto dry = render (0.0f);
    const auto ringed = render (1.0f);
    const auto tone = [] (const std::vector<float>& x, double hz) { return analysis::toneAmplitude (x, hz, voiceSampleRate); };

    EXPECT_GT (tone (dry, 880.0), 0.05);
    // Shows that path 1 is really muted, so any 440 Hz in the ringed render must come from the
    // product.
    EXPECT_LT (tone (dry, 440.0), 1e-3 * tone (dry, 880.0));

    EXPECT_GT (tone (ringed, 440.0), 0.005);
    EXPECT_GT (tone (ringed, 1320.0), 0.5 * tone (ringed, 440.0));
    // At full ring the product replaces path 2's own tone; were it merely added, 880 Hz would
    // still be strong.
    EXPECT_LT (tone (ringed, 880.0), 1e-2 * tone (ringed, 440.0));
}

//==================================================================================================
std::vector<float> renderWithWavefold (float wavefold)
{
    VoiceTestRig rig;
    rig.set ("wvefront", wavefold);
    rig.noteOn (60);
    return rig.render (0.5);
}

TEST (SynthVoice, WavefoldReflectsTheSignalBeyondTheThreshold)
{
    const auto reference = renderWithWavefold (0.0f); // well inside ±1, so never folded
    // The bounds make the reference usable: quiet enough to stay unfolded, loud enough to pass the
    // thresholds of 0.2 and below.
    ASSERT_LT (peak (reference), 0.9f);
    ASSERT_GT (peak (reference), 0.2f);

    for (const auto wavefold : { 0.5f, 0.8f, 0.9f, 0.99f })
    {
        const auto folded = renderWithWavefold (wavefold);
        const auto threshold = 1.0f - wavefold;
        int reflected = 0;

        for (size_t i = 0; i < reference.size(); ++i)
        {
            const auto x = reference[i];
            auto expected = x;
            if (std::abs (x) > threshold)
            {
                // With a threshold of 0.2, 0.3 becomes 0.4 - 0.3 = 0.1 and -0.3 becomes -0.1. The
                // reflection happens once: with a threshold of 0.01, 0.3 becomes -0.28 and is not
                // folded back again.
                expected = (x > 0.0f ? 2.0f : -2.0f) * threshold - x;
                ++reflected;
            }
            ASSERT_NEAR (folded[i], expected, 1e-6) << "wvefront " << wavefold << " sample " << i;
        }

        // Counting keeps the comparison from passing without a single folded sample. Only the
        // threshold of 0.5 may lie above the reference's peak, and then nothing may be reflected.
        if (threshold < peak (reference))
            EXPECT_GT (reflected, 100) << "wvefront " << wavefold;
        else
            EXPECT_EQ (reflected, 0) << "wvefront " << wavefold;
    }
}

//==================================================================================================
struct LfoRole
{
    const char* role;
    // In this and the next two arrays, index 0 is the first path's parameter and index 1 the
    // second's.
    const char* rate[2];
    const char* depth[2];
    const char* type[2];
    float depthValue;
};

// The entries are told apart by address in the function below, so callers must pass a pointer into
// this very table; a pointer to a copy would leave all depths at 0.
constexpr LfoRole lfoRoles[] {
    { "amp", { "lforate", "_2lforate" }, { "lfodept", "_2lfodept" }, { "lfotypr", "_2lfotypr" }, 1.0f },
    { "filter", { "lforate2", "_2lforate2" }, { "lfodept2", "_2lfodept2" }, { "lfotypr2", "_2lfotypr2" }, 1.0f },
    { "pitch", { "lforate3", "_2lforate3" }, { "lfodept3", "_2lfodept3" }, { "lfotypr3", "_2lfotypr3" }, 10.0f },
    { "sync", { "lforate4", "_2lforate4" }, { "lfodept4", "_2lfodept4" }, { "lfotypr4", "_2lfotypr4" }, 6.0f },
};

std::vector<float> renderWithLfos (float rateHz, const LfoRole* deepRole)
{
    VoiceTestRig rig;
    setBoth (rig, "cutoff", "cutoff2", 0.4f);
    for (const auto& role : lfoRoles)
    {
        for (int path = 0; path < 2; ++path)
        {
            rig.set (role.rate[path], rateHz);
            rig.set (role.type[path], 1.0f); // saw
            // With a null role no entry matches and all four LFOs stay at depth 0 on both paths.
            rig.set (role.depth[path], &role == deepRole ? role.depthValue : 0.0f);
        }
    }
    rig.noteOn (57);
    return rig.render (1.0);
}

TEST (SynthVoice, LfosWithoutDepthLeaveTheSoundUntouched)
{
    const auto still = renderWithLfos (0.0f, nullptr);
    // The vectors must match exactly, so even the smallest trace of a running LFO fails the test.
    EXPECT_EQ (renderWithLfos (7.0f, nullptr), still);

    // Each role does reach the sound once it has depth.
    for (const auto& role : lfoRoles)
    {
        const auto modulated = renderWithLfos (7.0f, &role);
        float largestDifference = 0.0f;
        for (size_t i = 0; i < still.size(); ++i)
            largestDifference = std::max (largestDifference, std::abs (modulated[i] - still[i]));
        EXPECT_GT (largestDifference, 1e-3f) << role.role;
    }
}

//==================================================================================================
std::vector<float> renderWithFm (float fm, float volume1, float volume2)
{
    VoiceTestRig rig;
    rig.set ("fm", fm);
    rig.publishVolumes (volume1, volume2);
    rig.noteOn (69);
    return rig.render (1.0);
}

TEST (SynthVoice, FmModulatesPathTwoOnly)
{
    // With path 2 silent, just path 1 is heard, and it must be identical even at an FM of 8.
    EXPECT_EQ (renderWithFm (8.0f, 1.0f, 0.0f), renderWithFm (0.0f, 1.0f, 0.0f));

    const auto plain = renderWithFm (0.0f, 0.0f, 1.0f);
    // Makes sure path 2 is sounding at the note's pitch, so that the comparison after it is not
    // one between silences.
    EXPECT_NEAR (frequencyBetween (plain, 0.5, 1.0), 440.0, 0.05);
    EXPECT_NE (renderWithFm (2.0f, 0.0f, 1.0f), plain);
}

//==================================================================================================
// Every parameter at one end of its range, at the other, or at random points; with extreme
// published values and notes at both ends of the keyboard.
TEST (SynthVoice, OutputStaysFiniteAndBoundedForAnySettings)
{
    // The fixed seed gives the same settings on each run, so the setting number in a failure
    // message is enough to repeat it. An extra draw anywhere would shift all later ones.
    juce::Random random (1234);

    for (int setting = 0; setting < 24; ++setting)
    {
        // The divisors 3 and 2 combine both sample rates with both block sizes: settings 0 to 3
        // already show all four pairs.
        VoiceTestRig rig (setting % 3 == 0 ? 96000.0 : voiceSampleRate, setting % 2 == 0 ? 512 : 37);

        for (auto* parameter : rig.processor.getParameters())
        {
            const auto normalised = setting == 0 ? 0.0f : setting == 1 ? 1.0f
                                                                       : random.nextFloat();
            parameter->setValueNotifyingHost (normalised);
        }

        const auto extreme = [&] (float low, float high) { return random.nextBool() ? low : high; };
        rig.publishSync (extreme (1.0f, 12.0f), extreme (1.0f, 12.0f));
        rig.publishVolumes (extreme (0.0f, 1.0f), extreme (0.0f, 1.0f));
        rig.publishRing (extreme (0.0f, 1.0f));
        // A whole note is four beats, so beats per minute divided by 240 gives whole notes per
        // second: 20 becomes 0.083 and 300 becomes 1.25.
        ProcessorHarness::pluginParametersOf (rig.processor).wholeNotesPerSecond = extreme (20.0f, 300.0f) / 240.0f;

        // The three notes share one rig, so whatever state a note leaves behind is carried into
        // the next. Note 127 is the one stopped without tail-off.
        for (const auto note : { 0, 127, 64 })
        {
            rig.noteOn (note, setting == 0 ? 0.0f : 1.0f);
            auto samples = rig.render (0.4);
            rig.noteOff (note, note != 127);
            const auto tail = rig.render (0.2);
            samples.insert (samples.end(), tail.begin(), tail.end());

            // This comes before the peak check because comparisons with NaN are false, so a peak
            // search could pass over it.
            ASSERT_TRUE (analysis::allFinite (samples)) << "setting " << setting << " note " << note;
            EXPECT_LT (peak (samples), 100.0f) << "setting " << setting << " note " << note;
        }
    }
}

} // namespace
