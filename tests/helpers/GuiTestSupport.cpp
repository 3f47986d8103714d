/*
 * Calls a component's mouse handlers directly with hand-built events, so hit testing and modal
 * blocking play no part. Rendering paints into an image and needs no window. TestWindow shows a
 * caller-owned component in a desktop window that supplies the theme.
 */
#include "GuiTestSupport.h"

juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position,
                                juce::ModifierKeys buttons, juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    // Press and event share one time stamp, so the hold time is zero; any offset from downPosition
    // marks a drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1,
                             position != downPosition);
}

void dragOn (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
             juce::ModifierKeys buttons, int steps)
{
    component.mouseEnter (mouseEventFor (component, from, {}, from));
    component.mouseDown (mouseEventFor (component, from, buttons, from));
    for (int step = 1; step <= steps; ++step)
    {
        // From 0 to 40 in four steps this gives 10, 20, 30 and 40, ending on `to`.
        const auto at = from + (to - from) * ((float) step / (float) steps);
        component.mouseDrag (mouseEventFor (component, at, buttons, from));
    }
    component.mouseUp (mouseEventFor (component, to, {}, from));
}

juce::Image renderOnBlack (juce::Component& component)
{
    // At least one pixel each way keeps the image valid for an unsized component.
    juce::Image image (juce::Image::RGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // True ignores the component's own alpha level.
    component.paintEntireComponent (g, true);
    return image;
}

class TestWindow::ThemedWindow : public juce::DocumentWindow, public EditorTheme::Source
{
public:
    explicit ThemedWindow (const EditorTheme& themeToUse)
        : juce::DocumentWindow ("QuorlSynth test", juce::Colours::black, 0), theme (themeToUse)
    {
    }

    const EditorTheme& getEditorTheme() const noexcept override { return theme; }

private:
    // A copy, since the default argument is a temporary.
    const EditorTheme theme;
};

TestWindow::TestWindow (juce::Component& content, int width, int height, const EditorTheme& theme)
    : window (std::make_unique<ThemedWindow> (theme))
{
    // Sized first, because the window then fits itself to the content.
    content.setSize (width, height);
    window->setContentNonOwned (&content, true);
    window->setVisible (true);
}

TestWindow::~TestWindow()
{
    // Detaches the content without deleting it.
    window->clearContentComponent();
}
