#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// One knob, choice box or switch of the editor tied to its parameter both ways. Made only by
// EditorContext::bindControl, which keeps every binding of an editor in one registry, so what
// acts on "the parameter under this control" finds it there.
class ControlBinding
{
public:
    using State = juce::AudioProcessorValueTreeState;
    using Forget = std::function<void (const ControlBinding&)>;

    ControlBinding (State& state, juce::RangedAudioParameter& parameter, juce::Slider& knob, Forget forget);
    ControlBinding (State& state, juce::RangedAudioParameter& parameter, juce::ComboBox& box, Forget forget);
    ControlBinding (State& state, juce::RangedAudioParameter& parameter, juce::Button& button, Forget forget);
    ~ControlBinding();

    juce::Component& getControl() const noexcept { return control; }
    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

private:
    juce::Component& control;
    juce::RangedAudioParameter& parameter;
    std::unique_ptr<State::SliderAttachment> sliderAttachment;
    std::unique_ptr<State::ComboBoxAttachment> comboBoxAttachment;
    std::unique_ptr<State::ButtonAttachment> buttonAttachment;
    Forget forget;

    JUCE_DECLARE_NON_COPYABLE (ControlBinding)
};
