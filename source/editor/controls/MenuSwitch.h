#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

// What a switch offers its binding: the right button asks for the control's menu (instead of
// flipping the switch, as a JUCE button would), and a double-click asks for the default.
struct SwitchHooks
{
    virtual ~SwitchHooks() = default;

    std::function<void()> onMenuRequested;
    std::function<void()> onDoubleClick;
};

// A JUCE button (a toggle or a text button that toggles) with the hooks above.
template <typename Button>
class MenuSwitch : public Button, public SwitchHooks
{
public:
    using Button::Button;

    void mouseDown (const juce::MouseEvent& e) override
    {
        menuClick = e.mods.isPopupMenu() && onMenuRequested != nullptr;
        if (menuClick)
            onMenuRequested();
        else
            Button::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! menuClick)
            Button::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (std::exchange (menuClick, false))
            return;
        Button::mouseUp (e);
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (onDoubleClick != nullptr && ! e.mods.isPopupMenu())
            onDoubleClick();
        else
            Button::mouseDoubleClick (e);
    }

private:
    bool menuClick = false;
};
