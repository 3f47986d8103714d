/*
 * Checks that the VST3 bundle named by the build exists.
 */
#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
TEST (HostSmoke, Nothing) { EXPECT_TRUE (juce::File (QUORLSYNTH_VST3_BUNDLE).exists()); }
