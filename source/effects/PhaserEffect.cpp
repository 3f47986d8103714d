/*
 * Feeds the parameter values to the phaser at the start of each block, then runs it in place
 * through processStereoInPieces.
 */
#include "effects/PhaserEffect.h"

#include "effects/JuceStereoProcessing.h"

#include <cmath>
#include <limits>

namespace
{
// Maps -1 to 0, 0 to 0.5 and 1 to 1.
float wetProportion (float mixValue) noexcept { return (mixValue + 1.0f) * 0.5f; }
} // namespace

void PhaserEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    maximumBlockSize = (int) spec.maximumBlockSize;
    // One prepared block is long enough, because the helper never processes a longer piece.
    silentSecondChannel.setSize (1, maximumBlockSize);
    silentSecondChannel.clear();

    phaser.prepare (spec);
    phaser.reset();
}

void PhaserEffect::reset()
{
    phaser.reset();
}

void PhaserEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context)
{
    phaser.setRate (values[EffectParam::phaserRate]->load());
    phaser.setDepth (values[EffectParam::phaserDepth]->load());
    phaser.setMix (wetProportion (values[EffectParam::phaserMix]->load()));
    phaser.setFeedback (values[EffectParam::phaserFeedback]->load());
    // Below 20 Hz the phaser holds its sweep at the bottom of its range.
    phaser.setCentreFrequency (values[EffectParam::phaserDecay]->load());

    // Before prepare the maximum block size is 0, and the helper then returns with the buffer
    // untouched.
    processStereoInPieces (phaser, nodeBuffer, context, maximumBlockSize, silentSecondChannel);
}
