/*
 * Constructs one processor and pins its parameter count at 478.
 */
#include "core/PluginProcessor.h"
#include <gtest/gtest.h>
TEST (Smoke, Constructs) { QuorlSynthAudioProcessor p; EXPECT_EQ (p.getParameters().size(), 478); }
