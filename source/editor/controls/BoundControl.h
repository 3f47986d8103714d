#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Whatever keeps a control and its parameter in step both ways; its owner only decides how long.
struct ControlAttachment
{
    virtual ~ControlAttachment() = default;
};

// What every knob, switch and choice box of the editor offers the binding that ties it to its
// parameter (ControlBinding), so that the binding, its menu and its popup are written once for
// all of them. A new kind of control implements this and is bound like the others.
class BoundControl
{
public:
    virtual ~BoundControl() = default;

    // The component the player points at.
    virtual juce::Component& getControlComponent() noexcept = 0;

    // Attaches the control to the parameter `parameterId` of `state`, for as long as the result lives.
    virtual std::unique_ptr<ControlAttachment> attachTo (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& parameterId) = 0;

    // Whether the control shows its parameter's name and value in a popup while the mouse is over
    // it or turns it. Knobs do: their value is only an angle.
    virtual bool showsValuePopup() const noexcept { return false; }

    // Set by the binding while it lives. The control calls the first when the player asks for its
    // menu (the right button, which then neither turns nor flips it) and the second when the
    // player asks for the default (a double-click), unless it carries that out itself.
    std::function<void()> onMenuRequested;
    std::function<void()> onResetRequested;

protected:
    // A JUCE attachment (SliderAttachment, ComboBoxAttachment, ButtonAttachment) held as a
    // ControlAttachment.
    template <typename JuceAttachment, typename Control>
    static std::unique_ptr<ControlAttachment> makeAttachment (juce::AudioProcessorValueTreeState& state,
                                                              const juce::String& parameterId, Control& control)
    {
        struct Held final : ControlAttachment
        {
            Held (juce::AudioProcessorValueTreeState& s, const juce::String& id, Control& c) : attachment (s, id, c) {}
            JuceAttachment attachment;
        };
        return std::make_unique<Held> (state, parameterId, control);
    }
};
