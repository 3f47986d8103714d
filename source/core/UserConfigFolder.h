#pragma once

#include <juce_core/juce_core.h>

// The folder of the player's own settings that new instances start from (MIDI mappings, the
// editor's size): ~/.config/QuorlSynth, or $QUORLSYNTH_CONFIG_DIR when that is set, so that tests
// and portable setups keep their settings apart.
juce::File userConfigFolder();
