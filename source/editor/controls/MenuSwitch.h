#pragma once

#include "editor/controls/BoundControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// A JUCE button (a toggle or a text button that toggles) that leaves its right button to its menu
// (a JUCE button would flip) and asks for its default on a double-click.
template <typename Button>
class MenuSwitch : public Button,
                   public BoundControl
{
public:
    using Button::Button;

    juce::Component& getControlComponent() noexcept override { return *this; }

    std::unique_ptr<ControlAttachment> attachTo (juce::AudioProcessorValueTreeState& state,
                                                 const juce::String& parameterId) override
    {
        return makeAttachment<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, parameterId, *this);
    }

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
        if (onResetRequested != nullptr && ! e.mods.isPopupMenu())
            onResetRequested();
        else
            Button::mouseDoubleClick (e);
    }

private:
    bool menuClick = false;
};
