#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Forwards mouse-downs on a component it listens to (a group title, say) to one function.
class MyMouseListener : public juce::MouseListener
{
public:
    MyMouseListener() = default;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (onMouseDown)
            onMouseDown (e);
    }

    std::function<void (const juce::MouseEvent&)> onMouseDown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyMouseListener)
};
