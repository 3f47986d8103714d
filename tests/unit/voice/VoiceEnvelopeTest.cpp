// Labels: none
#include "voice/VoiceEnvelope.h"

#include <gtest/gtest.h>

// The voices' envelopes must run exactly as juce::ADSR does (every stored sound depends on the
// shape of its envelopes): every sample and every idle/active change the same, through zero-length
// stages, settings moved mid-note, a release from any stage and a retrigger while releasing.
TEST (VoiceEnvelope, MatchesJuceAdsrToTheBit)
{
    using Parameters = juce::ADSR::Parameters;
    const struct
    {
        Parameters first;
        Parameters second;
        double rate;
    } cases[] {
        { { 0.01f, 0.2f, 0.5f, 0.3f }, { 0.01f, 0.05f, 0.8f, 0.1f }, 48000.0 },
        { { 0.0f, 0.1f, 0.3f, 0.2f }, { 0.0f, 0.0f, 0.3f, 0.0f }, 44100.0 }, // no attack; later no decay or release
        { { 0.0f, 0.0f, 0.7f, 0.05f }, { 0.2f, 0.2f, 0.0f, 0.05f }, 96000.0 }, // straight to sustain
        { { 0.003f, 0.0f, 1.0f, 0.0f }, { 0.003f, 0.01f, 1.0f, 0.01f }, 22050.0 }, // full sustain, no release
        { { 0.5f, 0.5f, 0.0f, 1.0f }, { 0.001f, 0.001f, 0.001f, 0.001f }, 192000.0 },
    };

    for (const auto& c : cases)
    {
        juce::ADSR reference;
        VoiceEnvelope envelope;
        reference.setSampleRate (c.rate);
        envelope.setSampleRate (c.rate);
        reference.setParameters (c.first);
        envelope.setParameters (c.first);

        int compared = 0, mismatches = 0;
        const auto run = [&] (int numSamples) {
            for (int i = 0; i < numSamples; ++i, ++compared)
            {
                const auto expected = reference.getNextSample();
                const auto actual = envelope.getNextSample();
                if (! (expected == actual && reference.isActive() == envelope.isActive()))
                    ++mismatches;
            }
        };

        // Stage lengths in samples chosen so that releases start in attack, decay and sustain.
        for (const auto held : { 50, 700, 5000, 30000 })
        {
            reference.noteOn();
            envelope.noteOn();
            run (held / 2);

            const auto& settings = (held / 50) % 2 == 0 ? c.second : c.first;
            reference.setParameters (settings);
            envelope.setParameters (settings);
            run (held - held / 2);

            reference.noteOff();
            envelope.noteOff();
            run (held); // retriggered while still releasing, unless the release is short
        }

        reference.noteOff();
        envelope.noteOff();
        run (300000);

        SCOPED_TRACE (c.rate);
        EXPECT_EQ (mismatches, 0) << "of " << compared;
        EXPECT_FALSE (envelope.isActive());
        reference.reset();
        envelope.reset();
        EXPECT_EQ (envelope.isActive(), reference.isActive());
        EXPECT_EQ (envelope.getNextSample(), 0.0f);
    }
}
