#pragma once

#include "editor/lookandfeel/EditorTheme.h"
#include "helpers/GuiDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Helpers for the editor tests: a real window around a component, mouse events delivered straight to
// a component, and the component rendered for reading pixels. The message loop and mouse input
// through a window are GuiDriver's.

// A mouse event for `component` built on the desktop's main mouse source, as the peer would.
juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position,
                                juce::ModifierKeys buttons, juce::Point<float> downPosition);

// Press at `from`, move to `to` in `steps` equal moves, release; with the given buttons held.
void dragOn (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
             juce::ModifierKeys buttons, int steps = 4);

// Paints the component and its children over opaque black, as it appears on a dark editor.
juce::Image renderOnBlack (juce::Component& component);

// Shows a component at a size in a window on the desktop for the lifetime of this object; the
// window paints what it holds with `theme`, as an editor's window would.
class TestWindow
{
public:
    TestWindow (juce::Component& content, int width, int height, const EditorTheme& theme = {});
    ~TestWindow();

private:
    class ThemedWindow;
    std::unique_ptr<ThemedWindow> window;
};

// Button sets for dragOn.
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys bothButtons { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier };
