#pragma once

#include "editor/controls/ControlBinding.h"
#include "editor/controls/KnobSlider.h"
#include "editor/lookandfeel/MyLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorContext;
class MainWindow;

// The effect-mix strip beside the keyboard: the dry/wet balance of the effect network and the
// button that shows or hides the "Effect Network" window. It owns that window, so the window and
// everything in it go when the editor deletes the strip.
class ControlPanel2 : public juce::Component
{
public:
    static constexpr const char* mixText = "DRY           EFFECT MIX           WET";

    explicit ControlPanel2 (EditorContext& contextToUse);
    ~ControlPanel2() override;

    // Hands the strip the window its button shows and hides; the strip owns it from now on.
    void setEffectWindow (std::unique_ptr<MainWindow> window);
    MainWindow* getEffectWindow() const noexcept { return effectWindow.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Label mixLabel;
    KnobSlider dryWetSlider;
    juce::TextButton routingButton { "EffectsRouting" };

private:
    void toggleEffectWindow();

    EditorContext& context;
    MyLookAndFeel sliderLookAndFeel;
    std::unique_ptr<ControlBinding> dryWetBinding;
    std::unique_ptr<MainWindow> effectWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel2)
};
