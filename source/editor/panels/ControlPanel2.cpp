/*
 * Shows a dry/wet slider and a button that opens and hides the effect window the strip owns. The
 * slider reaches its parameter through a binding alone, with no callback here. Showing and hiding
 * start once setEffectWindow has supplied a window; from then on the button's lit state is copied
 * from the window's visibility after every click.
 */
#include "editor/panels/ControlPanel2.h"

#include "editor/EditorContext.h"
#include "editor/lookandfeel/EditorGlobals.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "editor/windows/MainWindow.h"
#include "parameters/ParametersData.h"

namespace
{
constexpr float cornerSize = 10.0f;
} // namespace

ControlPanel2::ControlPanel2 (EditorContext& contextToUse) : context (contextToUse)
{
    mixLabel.setText (mixText, juce::dontSendNotification);
    mixLabel.setColour (juce::Label::textColourId, juce::Colours::yellow);
    addAndMakeVisible (mixLabel);

    dryWetSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    dryWetSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    dryWetSlider.setLookAndFeel (&sliderLookAndFeel);
    dryWetSlider.setColour (juce::Slider::thumbColourId, juce::Colours::orange);
    dryWetSlider.setColour (juce::Slider::trackColourId, juce::Colours::slategrey);
    dryWetSlider.setColour (juce::Slider::backgroundColourId, juce::Colours::slategrey);
    dryWetSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::orange);
    dryWetSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (dryWetSlider);
    dryWetBinding = context.bindControl (dryWetSlider, valueTreeNames[EffectParam::effectDryWet]);

    routingButton.setClickingTogglesState (true);
    routingButton.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    routingButton.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    routingButton.setColour (juce::TextButton::buttonColourId, myButtonColour);
    routingButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    routingButton.onClick = [this] { toggleEffectWindow(); };
    addAndMakeVisible (routingButton);
}

ControlPanel2::~ControlPanel2()
{
    // The window goes first, then the binding, then the slider's look, while all members of the
    // strip still exist.
    effectWindow.reset();
    dryWetBinding.reset();
    dryWetSlider.setLookAndFeel (nullptr);
}

void ControlPanel2::setEffectWindow (std::unique_ptr<MainWindow> window)
{
    // A window already held is deleted here; passing null leaves the strip without one and the
    // button off.
    effectWindow = std::move (window);
    routingButton.setToggleState (effectWindow != nullptr && effectWindow->isVisible(), juce::dontSendNotification);
}

void ControlPanel2::toggleEffectWindow()
{
    if (effectWindow == nullptr)
        return;

    // JUCE flips the button before calling onClick, so its own state can disagree with the window.
    // If the window was hidden elsewhere while the button stayed lit, the click turns the button
    // off, the window opens, and the last line lights the button again.
    effectWindow->setVisible (! effectWindow->isVisible());
    // Raised without taking the keyboard focus.
    if (effectWindow->isVisible())
        effectWindow->toFront (false);
    // The button shows whether the window is open, even after the window was closed some other way.
    routingButton.setToggleState (effectWindow->isVisible(), juce::dontSendNotification);
}

void ControlPanel2::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto& theme = EditorTheme::of (*this);
    g.setGradientFill (juce::ColourGradient (theme.mycolour, w / 2.0f, 0.0f, theme.mycolour.darker (0.4f), w / 2.0f, h, false));
    g.fillAll();
    g.setColour (theme.mybordercolour);
    g.drawRoundedRectangle (getLocalBounds().toFloat(), cornerSize, panelOutlineThickness);
}

void ControlPanel2::resized()
{
    const auto w = getWidth(), h = getHeight();
    // With h at 90, t is 30: the slider runs from 17 to 38 and the button from 40 to 80. The
    // slider ends at t + 8 for any height, so it stays 2 pixels above the button.
    const auto t = h / 3;
    mixLabel.setBounds (0, 4, w, juce::jmax (t / 2, 0));
    dryWetSlider.setBounds (10, t / 2 + 2, juce::jmax (w - 20, 0), juce::jmax (t - t / 2 + 6, 0));
    routingButton.setBounds (30, t + 10, juce::jmax (w - 60, 0), juce::jmax (h - t - 20, 0));
}
