#include "editor/controls/ControlBinding.h"

ControlBinding::ControlBinding (State& state, juce::RangedAudioParameter& parameterToUse, juce::Slider& knob, Forget forgetToUse)
    : control (knob), parameter (parameterToUse),
      sliderAttachment (std::make_unique<State::SliderAttachment> (state, parameterToUse.paramID, knob)),
      forget (std::move (forgetToUse))
{
}

ControlBinding::ControlBinding (State& state, juce::RangedAudioParameter& parameterToUse, juce::ComboBox& box, Forget forgetToUse)
    : control (box), parameter (parameterToUse),
      comboBoxAttachment (std::make_unique<State::ComboBoxAttachment> (state, parameterToUse.paramID, box)),
      forget (std::move (forgetToUse))
{
}

ControlBinding::ControlBinding (State& state, juce::RangedAudioParameter& parameterToUse, juce::Button& button, Forget forgetToUse)
    : control (button), parameter (parameterToUse),
      buttonAttachment (std::make_unique<State::ButtonAttachment> (state, parameterToUse.paramID, button)),
      forget (std::move (forgetToUse))
{
}

ControlBinding::~ControlBinding()
{
    // The control stops writing before it leaves the registry.
    sliderAttachment.reset();
    comboBoxAttachment.reset();
    buttonAttachment.reset();
    if (forget != nullptr)
        forget (*this);
}
