#include "editor/controls/LFOSliderGroup.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "editor/lookandfeel/PanelBackground.h"
#include "editor/views/WaveFormGUI.h"

namespace
{
constexpr int slotOfKnob[LFOSliderGroup::knobCount] { 0, 0, 1, 2 }; // the two rates share a slot
constexpr int maximumGap = 5;
} // namespace

LFOSliderGroup::LFOSliderGroup (EditorContext& contextToUse, int oscillatorIndexToUse, int lfoIndex,
                                WaveFormGUI* waveView)
    : context (contextToUse),
      table (&LFOParData[juce::jlimit (0, 1, oscillatorIndexToUse)][juce::jlimit (0, 3, lfoIndex)]),
      view (waveView),
      oscillatorIndex (juce::jlimit (0, 1, oscillatorIndexToUse)),
      lfo (juce::jlimit (0, 3, lfoIndex)),
      knobs (contextToUse, *this, knobLookAndFeel, *this, *table, knobCount, {})
{
    // The LFO pages are not Shift-linked: only the envelope, oscillator and filter knobs of
    // oscillator 1 carry oscillator 2 along.
    knobs.bind();

    // The rate's name serves both rates.
    knobs.nameLabel (rateSyncKnob).setVisible (false);

    setSync (context.getPlainValue ((*table)[(size_t) syncRow].id) != 0.0f);

    showWaveType();
    for (int i = 0; i < knobCount; ++i)
        update_slider (i);
}

LFOSliderGroup::~LFOSliderGroup() = default;

void LFOSliderGroup::setSync (bool shouldSync)
{
    sync = shouldSync;
    knobs.knob (rateKnob).setVisible (! sync);
    knobs.valueLabel (rateKnob).setVisible (! sync);
    knobs.knob (rateSyncKnob).setVisible (sync);
    knobs.valueLabel (rateSyncKnob).setVisible (sync);
}

void LFOSliderGroup::update_slider (int i)
{
    knobs.showValue (i);
}

void LFOSliderGroup::resetRandomize (const std::vector<juce::String>& ids)
{
    knobs.resetRandomize (ids);
}

void LFOSliderGroup::toggleLocksIfControlHeld()
{
    knobs.toggleLocksIfControlHeld();
}

void LFOSliderGroup::showWaveType()
{
    if (view != nullptr)
        view->setWaveType (wholePartOf (shownValueOf (knobs.knob (waveKnob))), oscillatorIndex);
}

void LFOSliderGroup::sliderValueChanged (juce::Slider* slider)
{
    showWaveType();
    update_slider (knobs.indexOf (slider));
    knobs.knobMoved (*slider);
}

void LFOSliderGroup::sliderDragEnded (juce::Slider*)
{
    knobs.dragEnded();
}

void LFOSliderGroup::resized()
{
    const auto a = knobs.knobImageWidth();
    const auto n = knobCount;
    const auto step = getWidth() / n;
    const auto middle = (n - 1) / 2.0;
    const auto gap = juce::jmin ((getWidth() - a * (n - 1)) / n, maximumGap);
    const auto y = (int) (0.4 * getHeight());
    const auto ratio = context.getEditorScale();
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 10.0f * ratio);

    // The captions shrink with the editor and never reach past the next knob's slot or the
    // panel's lower edge: the knobs keep their picture's size, so in the smallest editor a caption
    // at the full size would run into its neighbours and be cut off below.
    const auto captionWidth = juce::jmin ((int) (ratio * (float) (a + 20)), step + gap - 2);
    const auto captionHeight = (int) (ratio * 14.0f);
    const auto captionTop = juce::jmin (y + a, getHeight() - captionHeight);
    const auto captionFont = juce::jlimit (0.1f, 10000.0f, 15.0f * ratio);

    for (int i = 0; i < n; ++i)
    {
        const auto slot = slotOfKnob[i];
        const auto x = (int) ((slot + 1) * step - a / 2 + (slot - middle) * gap);
        const auto centreX = x + a / 2;
        knobs.place (i, { x, y, a, a }, { centreX - captionWidth / 2, captionTop, captionWidth, captionHeight }, captionFont,
                     { centreX - 20, y - 12, 40, 12 }, fontHeight);
    }
}

void LFOSliderGroup::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds(), EditorTheme::of (*this));
}
