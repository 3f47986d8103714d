/*
 * Defines the editor's shared colours and scales; both ratios are 0 until assigned elsewhere.
 */
#include "editor/lookandfeel/EditorGlobals.h"

juce::Colour mycolour { 0xFF0F0F0F };
juce::Colour mycolourdark { 0xFF0F0F0F };
juce::Colour mybordercolour { juce::Colours::black };
juce::Colour myFromDrawBackgroundColour { 0x00000000 };
float globalResizeRatio = 0.0f;
float globalEffectResizeRatio = 0.0f;
