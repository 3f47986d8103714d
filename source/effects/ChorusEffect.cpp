/*
 * Glides the centre delay and runs the chorus over the node buffer in place. prepare must run
 * before process, which passes on the block size and the silent channel set up there.
 */
#include "effects/ChorusEffect.h"

#include "effects/JuceStereoProcessing.h"

#include <cmath>
#include <limits>

void ChorusEffect::prepare (const juce::dsp::ProcessSpec& spec)
{
    maximumBlockSize = (int) spec.maximumBlockSize;
    silentSecondChannel.setSize (1, maximumBlockSize);
    silentSecondChannel.clear();

    chorus.prepare (spec);
    chorus.reset();
    // Steps are counted in process calls, one per call: 0.01 * 44100 gives 441, so a moved delay
    // arrives after 441 blocks.
    centreDelaySmoother.reset ((int) std::floor (0.01 * spec.sampleRate));
}

void ChorusEffect::reset()
{
    chorus.reset();
    centreDelaySmoother.setCurrentAndTargetValue (centreDelaySmoother.getTargetValue());
}

void ChorusEffect::process (juce::AudioBuffer<float>& nodeBuffer, const EffectValues& values, const EffectContext& context)
{
    chorus.setRate (values[EffectParam::chorusRate]->load());
    chorus.setDepth (values[EffectParam::chorusDepth]->load());
    centreDelaySmoother.setTargetValue (values[EffectParam::chorusDelay]->load());
    chorus.setCentreDelay (centreDelaySmoother.getNextValue());
    chorus.setFeedback (values[EffectParam::chorusFeedback]->load());
    chorus.setMix (values[EffectParam::chorusMix]->load());

    processStereoInPieces (chorus, nodeBuffer, context, maximumBlockSize, silentSecondChannel);
}
