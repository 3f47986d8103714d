/*
 * Adds a randomizer lock to the knob, kept twice: in marked for painting, and in the context under
 * the component name. The knob must therefore carry its parameter ID as its name before the user
 * can toggle it. Toggling and resetting write both copies; a name change only reads the context's
 * copy.
 */
#include "editor/controls/MySlider.h"

#include "editor/EditorContext.h"

#include <algorithm>

MySlider::MySlider (EditorContext& contextToUse) : context (contextToUse)
{
    // The slider listens to itself, because its name, and with it the ID, is set only after
    // construction.
    addComponentListener (this);
}

MySlider::~MySlider()
{
    removeComponentListener (this);
}

void MySlider::componentNameChanged (juce::Component&)
{
    // A knob created while its parameter is already locked shows the lock; only the user clears it.
    if (context.isLockedAgainstRandomizer (getName()))
        marked = true;
}

void MySlider::toggleMark()
{
    marked = ! marked;
    context.setLockedAgainstRandomizer (getName(), marked);
}

void MySlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
        toggleMark();

    repaint();
    KnobSlider::mouseDown (e); // a Control-click still starts a drag
}

void MySlider::set_for_randomisation()
{
    // No mouse event is passed in, so the keys are read from the global modifier state.
    if (juce::ModifierKeys::currentModifiers.isCtrlDown())
        toggleMark();

    repaint();
}

void MySlider::resetTheRandomizeSelection (const std::vector<juce::String>& ids)
{
    if (std::find (ids.begin(), ids.end(), getName()) == ids.end())
        return;

    marked = false;
    context.setLockedAgainstRandomizer (getName(), false);
    repaint();
}

void MySlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    if (! marked)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // At a height of 50 the fade runs from y = 35 to 50, and only its last 10 pixels are filled.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, w / 2.0f, 0.7f * h,
                                             juce::Colours::hotpink, w / 2.0f, h, false));
    g.fillRect (juce::Rectangle<float> (w / 4.0f, h - 10.0f, w / 2.0f, 10.0f));
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}
