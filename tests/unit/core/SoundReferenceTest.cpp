// Labels: none
#include "core/PluginProcessor.h"
#include "helpers/ProcessorHarness.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

// The voice engine is tuned for speed again and again; every such change must leave the sound as it
// was. A short phrase (notes starting, overlapping and ending mid-block, a pitch-wheel move) is
// rendered through the whole processor for a handful of sounds that between them reach every branch
// of the voice, and the factory sounds whose LFOs cost the most, and compared sample by sample with
// a stored rendering.
//
// The stored rendering is tests/fixtures/sound-reference.bin. To re-record it (only when the sound is
// meant to change), run the writer, which is not part of the suite:
//     ./tests/quorlsynth_tests --gtest_also_run_disabled_tests --gtest_filter=SoundReference.DISABLED_WriteReference
namespace
{
constexpr double referenceSampleRate = 48000.0;
constexpr int phraseLength = 9600; // 0.2 s
// The factory pads rise slowly: their phrase is played three times slower, 0.6 s.
constexpr int slowerBy = 3;
constexpr int tailedLength = slowerBy * phraseLength;

// Bit for bit: a reordered floating-point computation moves samples by units in the last place,
// and those differences grow in the resonant filters and the effects' feedback paths.
bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

struct Setting
{
    const char* id;
    float value; // in the parameter's own units
};

struct SoundCase
{
    const char* name;
    int blockSize;
    bool stereo; // false: both channels carry the same signal, so one is stored
    std::vector<Setting> settings;
    std::vector<std::pair<int, int>> edges; // effect-network connections to make, besides In -> Out
    bool keepDirectEdge = true;
    int factoryProgram = 0; // 1 to 49: start from that factory sound (with its effects) instead of the default
    int length = phraseLength; // phraseLength, or tailedLength for the phrase played slowerBy times slower
};

const std::vector<Setting> shortEnvelopes {
    { "attackEnvAmp", 0.01f },
    { "decayEnvAmp", 0.1f },
    { "sustainEnvAmp", 0.7f },
    { "releaseEnvAmp", 0.03f },
    { "attackEnvAmp2", 0.02f },
    { "decayEnvAmp2", 0.15f },
    { "sustainEnvAmp2", 0.5f },
    { "releaseEnvAmp2", 0.04f },
    { "attackEnvFlter", 0.02f },
    { "decayEnnvFilter", 0.1f },
    { "sustainEnvFilter", 0.4f },
    { "releaseEnvFilter", 0.05f },
    { "attackEnvFlter2", 0.01f },
    { "decayEnnvFilter2", 0.2f },
    { "sustainEnvFilter2", 0.6f },
    { "releaseEnvFilter2", 0.03f },
};

std::vector<Setting> with (std::vector<Setting> base, const std::vector<Setting>& more)
{
    base.insert (base.end(), more.begin(), more.end());
    return base;
}

const std::vector<SoundCase>& soundCases()
{
    static const std::vector<SoundCase> cases {
        { "default sound, 64-sample blocks", 64, false, {}, {} },

        // clang-format off
        { "saw and square, resonant filters swept by their envelopes, sync, octave, fine tune, 512", 512, false,
          with (shortEnvelopes,
                { { "waveselect", 1 }, { "waveselect2", 3 }, { "cutoff", 0.25f }, { "q", 0.6f },
                  { "cutoff2", 0.4f }, { "q2", 0.3f }, { "ftype2", 2 }, { "envGainEnvFilter", 0.9f },
                  { "envGainEnvFilter2", 0.6f }, { "envVelEnvFilter", 3.0f }, { "envVelEnvFilter2", 0.5f },
                  { "envVelEnvAmp", 1.5f }, { "oscsync2", 2.5f }, { "ocatave2", -1 }, { "finetune", 0.3f },
                  { "volumeosc2", 0.6f } }),
          {} },
        // clang-format on

        // clang-format off
        { "all eight LFOs at depth, triangle and sine, FM, ring, wavefolder, high-pass, 64", 64, false,
          with (shortEnvelopes,
                { { "waveselect", 2 }, { "waveselect2", 0 }, { "ftype", 1 }, { "cutoff", 0.5f }, { "q", 0.4f },
                  { "envGainEnvFilter", 0.5f },
                  { "lforate", 5.0f }, { "lfodept", 0.5f }, { "lfotypr", 0 },
                  { "lforate2", 3.0f }, { "lfodept2", 0.4f }, { "lfotypr2", 1 },
                  { "lforate3", 7.0f }, { "lfodept3", 4.0f }, { "lfotypr3", 2 },
                  { "lforate4", 2.0f }, { "lfodept4", 2.0f }, { "lfotypr4", 3 },
                  { "_2lforate", 9.0f }, { "_2lfodept", 0.7f }, { "_2lfotypr", 3 },
                  { "_2lforatesync", 3 }, { "_2lfosync", 1 }, { "_2lfodept2", 0.3f }, { "_2lfotypr2", 2 },
                  { "_2lforate3", 4.0f }, { "_2lfodept3", 6.0f }, { "_2lfotypr3", 1 },
                  { "_2lforate4", 6.0f }, { "_2lfodept4", 3.0f }, { "_2lfotypr4", 0 },
                  { "fm", 2.0f }, { "ring", 0.5f }, { "wvefront", 0.4f } }),
          {} },
        // clang-format on

        // clang-format off
        { "mono with glide, saw, pitch LFO, 512", 512, false,
          with (shortEnvelopes,
                { { "syhthMono", 1 }, { "gliss", 0.4f }, { "waveselect", 1 }, { "waveselect2", 2 },
                  { "lforate3", 6.0f }, { "lfodept3", 1.0f }, { "cutoff", 0.6f }, { "envGainEnvFilter", 0.3f } }),
          {} },
        // clang-format on

        // clang-format off
        { "reverb, delay and chorus in series, stereo, 64", 64, true,
          with (shortEnvelopes,
                { { "waveselect", 1 }, { "drywetreverb", 0.5f }, { "dreywetdelay", 0.5f }, { "timedelay", 0.01f },
                  { "drywetchorusfla", 0.6f } }),
          { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 11 } }, false },
        // clang-format on

        // The factory sounds that spend most of their time in running LFOs, each as players hear it.
        { "factory 20, pitch LFOs on both saws, 64", 64, true, {}, {}, true, 20, tailedLength },
        { "factory 24, tempo-synced square and triangle amplitude LFOs, filter LFO, 200", 200, true, {}, {}, true, 24, tailedLength },
        { "factory 43, saw pitch and sync LFOs at large depths, FM, wavefolder, 37", 37, true, {}, {}, true, 43, tailedLength },
    };
    return cases;
}

struct PhraseEvent
{
    int sample;
    juce::MidiMessage message;
};

// clang-format off
// Up to six notes at once; most events fall inside a block, so the voices render partial blocks.
std::vector<PhraseEvent> phrase()
{
    using M = juce::MidiMessage;
    return { { 0, M::noteOn (1, 48, 0.9f) },    { 700, M::noteOn (1, 55, 0.6f) },
             { 1500, M::noteOn (1, 60, 1.0f) }, { 2300, M::noteOff (1, 48) },
             { 2900, M::noteOn (1, 64, 0.4f) }, { 3700, M::noteOff (1, 55) },
             { 4200, M::pitchWheel (1, 10000) }, { 4600, M::noteOn (1, 67, 0.8f) },
             { 5100, M::noteOff (1, 60) },      { 5800, M::pitchWheel (1, 8192) },
             { 6000, M::noteOn (1, 71, 0.7f) }, { 6000, M::noteOn (1, 72, 0.5f) },
             { 6001, M::noteOn (1, 43, 0.3f) }, { 6003, M::noteOn (1, 36, 1.0f) },
             { 7000, M::noteOff (1, 64) },      { 7000, M::noteOff (1, 67) },
             { 7100, M::noteOff (1, 71) },      { 7150, M::noteOff (1, 72) },
             { 7170, M::noteOff (1, 43) },      { 7200, M::noteOff (1, 36) } };
}
// clang-format on

juce::AudioBuffer<float> renderPhrase (const SoundCase& soundCase)
{
    QuorlSynthAudioProcessor processor;

    if (soundCase.factoryProgram > 0)
    {
        ProcessorHarness::appendProgram (processor, FactoryPresets::createFactoryProgram (soundCase.factoryProgram - 1));
        processor.setCurrentProgram (processor.getNumPrograms() - 1);
    }

    auto set = [&processor] (const juce::String& id, float value) {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        if (parameter == nullptr)
        {
            ADD_FAILURE() << "no parameter " << id;
            return;
        }
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    for (const auto& setting : soundCase.settings)
        set (setting.id, setting.value);
    for (const auto& [from, to] : soundCase.edges)
        set (RoutingParameters::switchId (from, to), 1.0f);
    if (! soundCase.keepDirectEdge)
        set (RoutingParameters::switchId (EffectNode::in, EffectNode::out), 0.0f);

    processor.setRateAndBufferSizeDetails (referenceSampleRate, soundCase.blockSize);
    processor.prepareToPlay (referenceSampleRate, soundCase.blockSize);

    juce::AudioBuffer<float> result (2, soundCase.length);
    juce::AudioBuffer<float> block (2, soundCase.blockSize);
    auto events = phrase();
    for (auto& event : events)
        event.sample = event.sample * soundCase.length / phraseLength;

    for (int start = 0; start < soundCase.length; start += soundCase.blockSize)
    {
        const auto length = juce::jmin (soundCase.blockSize, soundCase.length - start);
        juce::MidiBuffer midi;
        for (const auto& event : events)
            if (event.sample >= start && event.sample < start + length)
                midi.addEvent (event.message, event.sample - start);

        block.setSize (2, length, false, false, true);
        block.clear();
        processor.processBlock (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            result.copyFrom (ch, start, block, ch, 0, length);
    }
    return result;
}

juce::File referenceFile()
{
    return juce::File (QUORLSYNTH_FIXTURES_DIR).getChildFile ("sound-reference.bin");
}

int storedChannels (const SoundCase& soundCase) { return soundCase.stereo ? 2 : 1; }

void writeReference()
{
    juce::MemoryOutputStream out;
    for (const auto& soundCase : soundCases())
    {
        const auto rendered = renderPhrase (soundCase);
        for (int ch = 0; ch < storedChannels (soundCase); ++ch)
            for (int i = 0; i < soundCase.length; ++i)
                out.writeFloat (rendered.getSample (ch, i));
    }
    ASSERT_TRUE (referenceFile().replaceWithData (out.getData(), out.getDataSize()));
}

// Disabled: it overwrites the stored rendering, so only a person who means to change the sound runs it.
TEST (SoundReference, DISABLED_WriteReference)
{
    writeReference();
    std::cout << "wrote " << referenceFile().getFullPathName() << "\n";
}

TEST (SoundReference, EveryTestSoundRendersAsStoredSampleBySample)
{
    juce::MemoryBlock stored;
    ASSERT_TRUE (referenceFile().loadFileAsData (stored)) << referenceFile().getFullPathName();

    size_t expectedFloats = 0;
    for (const auto& soundCase : soundCases())
        expectedFloats += (size_t) (storedChannels (soundCase) * soundCase.length);
    ASSERT_EQ (stored.getSize(), expectedFloats * sizeof (float)) << "the reference does not fit the cases";

    juce::MemoryInputStream in (stored, false);

    for (const auto& soundCase : soundCases())
    {
        SCOPED_TRACE (soundCase.name);
        const auto rendered = renderPhrase (soundCase);

        for (int ch = 0; ch < storedChannels (soundCase); ++ch)
        {
            auto storedPeak = 0.0f;
            int mismatches = 0;
            for (int i = 0; i < soundCase.length; ++i)
            {
                const auto expected = in.readFloat();
                storedPeak = juce::jmax (storedPeak, std::abs (expected));
                const auto actual = rendered.getSample (ch, i);
                if (! sameBits (actual, expected) && mismatches++ < 5)
                    ADD_FAILURE() << "channel " << ch << ", sample " << i << ": " << actual << " instead of " << expected
                                  << " (off by " << actual - expected << ")";
            }
            EXPECT_EQ (mismatches, 0) << "channel " << ch;
            EXPECT_GT (storedPeak, 0.01f) << "the stored phrase is silent";
        }

        if (! soundCase.stereo)
        {
            for (int i = 0; i < soundCase.length; ++i)
            {
                ASSERT_EQ (rendered.getSample (1, i), rendered.getSample (0, i)) << "sample " << i;
            }
        }
    }
}

// The comparison above is only as good as the rendering is repeatable: two instances must agree to
// the bit, whatever state the process is in.
TEST (SoundReference, TwoInstancesRenderTheSamePhraseToTheBit)
{
    const auto& soundCase = soundCases()[2];
    const auto first = renderPhrase (soundCase);
    const auto second = renderPhrase (soundCase);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < soundCase.length; ++i)
            ASSERT_EQ (first.getSample (ch, i), second.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}
} // namespace
