#include "voice/UnisonStack.h"

#include <cmath>

UnisonStack::UnisonStack (const WaveTableList* tables)
{
    for (int voice = 1; voice < maxVoices; ++voice)
        extras.push_back (std::make_unique<OscWaves> (tables, WaveTableList::tableLength, 44100.0));

    setBlockValues (1.0f, 0.0f, 0.0f);
}

void UnisonStack::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (auto& oscillator : extras)
        oscillator->prepare (spec);
}

void UnisonStack::startNote (int noteNumber) noexcept
{
    // Steps of the golden ratio spread any number of voices evenly over the cycle; the note moves
    // the whole pattern so that the voices of a chord do not all start alike.
    constexpr double goldenStep = 0.6180339887498949;
    for (int voice = 1; voice < maxVoices; ++voice)
    {
        auto& oscillator = extraOscillator (voice);
        const auto position = voice * goldenStep + noteNumber * 0.0731;
        const auto phase = (position - std::floor (position)) * oscillator.tableLength;

        // The sync cycle starts with the phase: apart, the next sync would restart the cycle early.
        oscillator.phase = phase;
        oscillator.syncPhase = phase;
    }
}

void UnisonStack::setBlockValues (float voices, float detuneCents, float spread) noexcept
{
    if (voices == lastVoices && detuneCents == lastDetune && spread == lastSpread)
        return;

    lastVoices = voices;
    lastDetune = detuneCents;
    lastSpread = spread;

    numVoices = std::isfinite (voices) ? juce::jlimit (minVoices, maxVoices, (int) voices) : minVoices;
    const auto detune = std::isfinite (detuneCents) ? (double) juce::jlimit (0.0f, 100.0f, detuneCents) : 0.0;
    const auto width = std::isfinite (spread) ? (double) juce::jlimit (0.0f, 1.0f, spread) : 0.0;

    stereo = numVoices > 1 && width > 0.0;
    stackLevel = 1.0 / std::sqrt ((double) numVoices);

    for (int voice = 0; voice < maxVoices; ++voice)
    {
        // Evenly from the lowest to the highest: -1 .. 1 across the stack.
        const auto place = numVoices > 1 ? 2.0 * voice / (numVoices - 1) - 1.0 : 0.0;
        ratios[voice] = std::pow (2.0, place * 0.5 * detune / 1200.0);

        // Equal power across the field, with unity in both channels in the centre: unspread, the
        // stack reaches each channel as the mono path always has.
        const auto angle = (place * width + 1.0) * juce::MathConstants<double>::pi * 0.25;
        leftGains[voice] = juce::MathConstants<double>::sqrt2 * std::cos (angle);
        rightGains[voice] = juce::MathConstants<double>::sqrt2 * std::sin (angle);
    }
}
