#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class QuorlSynthAudioProcessor;

// The editor is built in a layer above the processor's: the processor makes its editor through
// this function, which the editor's layer defines, so that nothing below the editor includes an
// editor header.
juce::AudioProcessorEditor* createQuorlSynthEditor (QuorlSynthAudioProcessor& processor);
