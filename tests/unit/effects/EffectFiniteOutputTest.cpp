// Labels: none
#include "effects/ChorusEffect.h"
#include "effects/CombFilterEffect.h"
#include "effects/DecimatorEffect.h"
#include "effects/DelayEffect.h"
#include "effects/Distortion.h"
#include "effects/PhaserEffect.h"
#include "effects/PitchShifterEffect.h"
#include "effects/ReverbEffect.h"
#include "effects/TremoloEffect.h"
#include "effects/VibratoEffect.h"
#include "helpers/EffectValuesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

// Every effect, at every extreme of the parameters it reads and at random settings, fed with
// ordinary audio, the float extremes and denormals, at an ordinary and a high sample rate: nothing
// non-finite comes out, so nothing non-finite can settle in a delay line or a filter.
namespace
{
// Each unit is prepared for this length, and it is also the upper limit of the uneven block
// lengths the test draws. harshSample writes its 512-sample period out separately, so changing one
// does not move the other.
constexpr int maximumBlockSize = 512;
constexpr float maxFloat = std::numeric_limits<float>::max();

// The table below holds effect classes through two callables, so they need no common base class.
struct AnyEffect
{
    std::function<void (const juce::dsp::ProcessSpec&)> prepare;
    std::function<void (juce::AudioBuffer<float>&, const EffectValues&, const EffectContext&)> process;
};

// Both lambdas copy the shared_ptr, so they drive the same instance and keep it alive for as long
// as either exists. std::function needs copyable callables, which rules out capturing a unique_ptr
// here.
template <typename Effect>
AnyEffect make()
{
    auto effect = std::make_shared<Effect>();
    return { [effect] (const juce::dsp::ProcessSpec& spec) { effect->prepare (spec); },
             [effect] (juce::AudioBuffer<float>& b, const EffectValues& v, const EffectContext& c) { effect->process (b, v, c); } };
}

// The effects with the parameters each of them reads; a setting of another effect's parameter
// would change nothing here.
struct EffectRow
{
    const char* name;
    // A function pointer rather than a ready unit: each run calls it and gets an instance that
    // carries no state from an earlier run.
    AnyEffect (*create)();
    std::vector<EffectParam::Index> reads;
};

// clang-format off
// clang-format off
using P = EffectParam::Index;
const std::vector<EffectRow> effects {
    { "chorus", make<ChorusEffect>, { P::chorusRate, P::chorusDepth, P::chorusDelay, P::chorusFeedback, P::chorusMix } },
    { "phaser", make<PhaserEffect>, { P::phaserDepth, P::phaserFeedback, P::phaserMix, P::phaserDecay, P::phaserRate } },
    { "decimator", make<DecimatorEffect>, { P::rateDecimator, P::bitDecimator, P::cutoffDecimator } },
    { "pitch shifter", make<PitchShifterEffect>,
      { P::pitchValue, P::pitchSlideValue, P::pitchMusicalSet, P::pitchMusicalOctave, P::pitchMusicalFine } },
    { "distortion", make<DistortionEffect>, { P::distMode, P::distDrive, P::distMix, P::distThreshold, P::distCutoff } },
    { "delay", make<DelayEffect>, { P::delayDryWet, P::delayTime, P::delayTimeSync, P::delayFeedback, P::delaySync } },
    { "reverb", make<ReverbEffect>,
      { P::reverbRoomSize, P::reverbDamping, P::reverbWetLevel, P::reverbDryLevel, P::reverbWidth } },
    { "comb filter", make<CombFilterEffect>,
      { P::combFilterDelay, P::combFilterDepth, P::combFilterLfoFreq, P::combFilterLfoFreqSync, P::combFilterLfoWave,
        P::combFilterSync } },
    { "tremolo", make<TremoloEffect>, { P::tremoloWave, P::tremoloFreq, P::tremoloDepth, P::tremoloSync, P::tremoloFreqSync } },
    { "vibrato", make<VibratoEffect>, { P::vibratoWidth, P::vibratoLfoFreq, P::vibratoLfoWave, P::vibratoInterpolation } },
};
// clang-format on
// clang-format on

const EffectParameterDefinition& definitionOf (EffectParam::Index index)
{
    // The result refers into the table itself, and the settings built below keep that reference
    // inside their lambdas.
    for (const auto& definition : effectParameterDefinitions)
        if (definition.nameIndex == (int) index)
            return definition;
    // Throwing makes a parameter without a definition fail the test instead of being left out of
    // the settings unnoticed.
    throw std::logic_error ("no definition for an effect parameter");
}

// The test calls apply once before the first block, and again at the start of each block when
// changeEveryBlock is set. The name does more than label failures: its hash seeds the random
// generator of the run.
struct EffectSetting
{
    juce::String name;
    std::function<void (EffectValuesFixture&, juce::Random&)> apply;
    // Counted in blocks, not in time. 120 full blocks are 120 * 512 = 61440 samples, about 1.4 s
    // at 44.1 kHz but only 0.32 s at 192 kHz.
    int numBlocks = 6;
    bool changeEveryBlock = false; // also with uneven block lengths, which stress per-block state
    bool alsoAtHighRate = true;
};

std::vector<EffectSetting> settingsFor (const EffectRow& effect)
{
    const auto reads = effect.reads;
    // The returned lambda holds its own copy of the parameter list, because the settings are used
    // after this function has returned.
    auto allTo = [reads] (float proportion) {
        return [reads, proportion] (EffectValuesFixture& f, juce::Random&) {
            for (auto index : reads)
                f.setToProportion (definitionOf (index), proportion);
        };
    };
    auto randomAll = [reads] (EffectValuesFixture& f, juce::Random& r) {
        for (auto index : reads)
            f.setToProportion (definitionOf (index), r.nextFloat());
    };

    // "defaults" touches nothing and so runs on the fixture's starting values. The extremes run
    // for 120 blocks, which gives feedback time to build up.
    std::vector<EffectSetting> settings {
        { "defaults", [] (auto&, auto&) {}, 40 },
        { "all at minimum", allTo (0.0f), 120 },
        { "all at maximum", allTo (1.0f), 120 },
        { "random every block", randomAll, 200, true },
    };

    for (auto index : reads)
    {
        const auto& definition = definitionOf (index);
        const auto name = valueTreeNames[definition.nameIndex];
        // These move one parameter and leave the others at the fixture's starting values.
        // Capturing definition by reference is valid after the loop, since it names the table's
        // element and not a loop local.
        settings.push_back ({ name + " at minimum", [&definition] (auto& f, auto&) { f.setToProportion (definition, 0.0f); }, 6, false, false });
        settings.push_back ({ name + " at maximum", [&definition] (auto& f, auto&) { f.setToProportion (definition, 1.0f); }, 6, false, false });

        // Every choice (a distortion curve, an LFO wave) with the rest at either end.
        if (definition.type == EffectParameterDefinition::Type::choice)
        {
            // Adds two settings per choice, so a parameter with four choices brings eight on top
            // of its minimum and maximum.
            for (int choice = 0; choice < definition.choices->size(); ++choice)
            {
                for (const auto proportion : { 0.0f, 1.0f })
                {
                    const auto rest = allTo (proportion);
                    settings.push_back ({ name + " = " + juce::String (choice) + ", the rest at " + juce::String (proportion),
                                          [rest, index, choice] (auto& f, auto& r) {
                                              // The order matters: rest also sets this parameter,
                                              // so the choice has to be written after it or it
                                              // would be overwritten.
                                              rest (f, r);
                                              f.set (index, (float) choice);
                                          },
                                          20, false, false });
                }
            }
        }
    }

    // The settings share one lambda and differ through their names: "random 0" and "random 1" hash
    // to different seeds and so draw different values.
    for (int i = 0; i < 24; ++i)
        settings.push_back ({ "random " + juce::String (i), randomAll, 40 });

    return settings;
}

// A harsh mix: a sine broken by very loud samples, the float extremes, denormals and neighbours of
// opposite sign at the float limit.
float harshSample (int n, int channel)
{
    // 1.0e-40f lies below the smallest normal float, about 1.18e-38, and is therefore a denormal.
    const float extremes[] { 1.0e3f, -1.0e3f, 1.0e6f, -1.0e6f, 1.0e30f, -1.0e30f, maxFloat, -maxFloat,
                             1.0e-40f, -1.0e-40f, 1.00505054f, -1.00505054f, 25.0f, -25.0f };
    // Samples 500 to 511 of each 512 jump between the two limits. The difference of two such
    // neighbours is twice maxFloat, which overflows to infinity in float arithmetic.
    if (n % 512 >= 500)
        return n % 2 == 0 ? maxFloat : -maxFloat;
    // Takes the next extreme every seventh sample, with channel 1 one entry ahead: n = 3 gives
    // 1000 on channel 0 and -1000 on channel 1, and n = 10 gives -1000 on channel 0. The 14
    // entries repeat after 98 samples.
    if (n % 7 == 3)
        return extremes[(size_t) (n / 7 + channel) % std::size (extremes)];
    return 0.8f * std::sin (0.05f * (float) n + (float) channel);
}

struct Input
{
    const char* name;
    std::function<float (juce::Random&, int n, int channel)> sample;
};

// Each input has to be finite itself, or a non-finite output would say nothing about the effect.
// In the full-range noise the factor lies between -1 and 1, so its product with maxFloat cannot
// overflow.
const std::vector<Input> inputs {
    { "unit noise", [] (juce::Random& r, int, int) { return 2.0f * r.nextFloat() - 1.0f; } },
    { "full-range noise", [] (juce::Random& r, int, int) { return maxFloat * (2.0f * r.nextFloat() - 1.0f); } },
    { "largest float held", [] (juce::Random&, int, int) { return maxFloat; } },
    { "largest float alternating", [] (juce::Random&, int n, int) { return n % 2 == 0 ? maxFloat : -maxFloat; } },
    { "harsh mix", [] (juce::Random&, int n, int channel) { return harshSample (n, channel); } },
};

// The hosts an effect may find itself in: stereo and mono, slow and fast tempi (for the tempo-synced
// effects). Runs take them in turn, so each setting meets each of them across the inputs.
struct Host
{
    int numChannels;
    double bpm;
};
const Host hosts[] { { 2, 120.0 }, { 1, 40.0 }, { 2, 300.0 } };
} // namespace

TEST (EffectFiniteOutput, EveryEffectSettingInputAndRateGivesOnlyFiniteSamples)
{
    size_t run = 0;

    for (const auto& effect : effects)
    {
        for (const auto& setting : settingsFor (effect))
        {
            for (const auto& input : inputs)
            {
                for (const auto rate : { 44100.0, 192000.0 })
                {
                    if (rate != 44100.0 && ! setting.alsoAtHighRate)
                        continue;

                    // The counter moves on only for runs that take place, as skipped rates have
                    // already left the loop. A setting with one rate has five runs, which starting
                    // from host 0 use hosts 0, 1, 2, 0, 1.
                    const auto& host = hosts[run++ % std::size (hosts)];
                    EffectValuesFixture fixture;
                    // Seeding from the name makes a failure repeatable and gives a setting the
                    // same first values for each input and rate. The noise inputs draw from this
                    // generator too, so later random settings also depend on the input.
                    juce::Random random (setting.name.hashCode());
                    setting.apply (fixture, random);

                    auto unit = effect.create();
                    unit.prepare ({ rate, (juce::uint32) maximumBlockSize, 2 });
                    juce::AudioBuffer<float> block (2, maximumBlockSize);
                    // Runs on across blocks, so the sine and the patterns do not restart at a
                    // block boundary.
                    int sampleIndex = 0;

                    for (int b = 0; b < setting.numBlocks; ++b)
                    {
                        if (setting.changeEveryBlock)
                            setting.apply (fixture, random);

                        // The end of the range is exclusive, so lengths run from 1 to 512.
                        const auto numSamples = setting.changeEveryBlock ? random.nextInt ({ 1, maximumBlockSize + 1 }) : maximumBlockSize;
                        for (int n = 0; n < numSamples; ++n, ++sampleIndex)
                            for (int ch = 0; ch < 2; ++ch)
                                block.setSample (ch, n, input.sample (random, sampleIndex, ch));

                        // The buffer keeps its 512 samples; the context says how many of them
                        // belong to this block.
                        unit.process (block, fixture.values, { host.numChannels, numSamples, host.bpm });

                        // Both channels are checked for a mono host too; a second channel left
                        // untouched still holds finite input and passes. FAIL leaves the whole
                        // test at the first bad sample.
                        for (int ch = 0; ch < 2; ++ch)
                            for (int n = 0; n < numSamples; ++n)
                                if (! std::isfinite (block.getSample (ch, n)))
                                    FAIL() << effect.name << ", " << setting.name << ", " << input.name << ", " << rate
                                           << " Hz, " << host.numChannels << " channel(s) at " << host.bpm << " bpm: block "
                                           << b << " channel " << ch << " sample " << n << " is " << block.getSample (ch, n);
                    }
                }
            }
        }
    }
}
