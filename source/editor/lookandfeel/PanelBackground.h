#pragma once

#include "editor/lookandfeel/EditorTheme.h"

#include <juce_graphics/juce_graphics.h>

// How the knob panels of the synthesizer page are painted: a vertical gradient of the main colour,
// a rounded outline and, for titled panels, the title bar.
void paintPanelBackground (juce::Graphics& g, juce::Rectangle<int> bounds, const EditorTheme& theme);
void paintPanelTitleBar (juce::Graphics& g, int panelWidth, const EditorTheme& theme);
