/*
 * Builds and runs the synthesizer's main page. The constructor creates the panels, gives each a
 * component ID, and only then sets the size, because that runs resized(), which places them all.
 * The layout goes from top to bottom in bands: each band takes its height from what is left, and
 * the oscillator row sets the knob width that the bottom strip reuses. Zoom is kept apart from
 * layout: the host's scale and the player's UI size multiply into one transform. Colour changes go
 * into the shared theme, then repaint the windows and are stored through the context.
 */
#include "editor/windows/PluginEditor.h"

#include "core/EditorFactory.h"

#include "editor/lookandfeel/EditorGlobals.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "editor/panels/ControlPanel.h"
#include "editor/panels/ControlPanel2.h"
#include "core/EditorSettings.h"
#include "editor/windows/MainWindow.h"
#include "editor/windows/UiSize.h"

#include <cmath>

namespace
{
// The editor width at which the scale is 1; at 920 pixels the scale is 0.8.
constexpr int referenceWidth = 1150;
// Four bands are a full row high and the display views take only 5/6 of one. The top bar lives on
// that saved sixth plus the reserve. With a height of 765 at scale 1, a row is (765 - 15) / 5 =
// 150, and 30 + 150 + 125 + 150 + 150 + 150 = 755 fits with 10 pixels over.
constexpr int bands = 5;
constexpr int bandReserve = 15; // pixels of height kept out of the five bands
// The pixel sizes written as floats are multiplied by the editor scale in the layout; those
// written as integers stay the same at each editor width.
constexpr float topBarHeight = 30.0f;
constexpr float donateWidth = 80.0f;
constexpr int tintStripWidth = 150;
constexpr int colourButtonWidth = 120;
constexpr float tuningBarWidth = 200.0f;
constexpr float pitchBendBoxWidth = 90.0f;
constexpr float uiSizeBoxWidth = 90.0f;
constexpr float smallestHostScale = 0.25f, largestHostScale = 8.0f;
constexpr int undoButtonWidth = 56; // each of "Undo" and "Redo"
constexpr float voicesButtonWidth = 60.0f;
constexpr int topBarInset = 4;
constexpr double displayRowShare = 5.0 / 6.0;
constexpr float baseKnobWidth = 45.0f;
constexpr int filterExtraWidth = 40;
constexpr int filterKnobs = 3;
constexpr float visualiserWidth = 330.0f;
constexpr float meterWidth = 30.0f;
constexpr double presetPanelReach = 1.3; // the preset panel reaches into the keyboard band
constexpr int firstBlinkMs = 5000, steadyMs = 90000, flashMs = 50;
constexpr int selectorWidth = 300, selectorHeight = 400, selectorEdgeGap = 4;
const juce::Colour titleColour { 0xFF00FFFF };

// One dash string serves both sides, so the name keeps its place in the middle. With a count of 0
// only the single space of that string remains.
juce::String titleText (int dashCount)
{
    const auto dashes = " " + juce::String::repeatedString ("-  ", dashCount);
    return "< " + dashes + "Q  U  O  R  L  S  Y  N  T  H    V 3 " + dashes + " >";
}

// The title with as many of its ten dashes a side as `label` shows whole: a narrow top bar drops
// dashes, then the spacing, instead of cutting the name short.
void fitTitle (juce::Label& label)
{
    // Measured with the font the look-and-feel gives this label, so the fit matches what is drawn.
    const auto font = label.getLookAndFeel().getLabelFont (label);
    // The border counts against the room. resized() widens its right side for the "Voices" button,
    // so the border has to be set before this runs.
    const auto room = (float) label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
    // Counts down, so the first text that fits is also the one with the most dashes.
    for (auto dashCount = 10; dashCount >= 0; --dashCount)
    {
        if (font.getStringWidthFloat (titleText (dashCount)) <= room)
        {
            label.setText (titleText (dashCount), juce::dontSendNotification);
            return;
        }
    }
    // Reached when even the spaced name without dashes is too wide, as in a label of no width,
    // where the room is negative.
    label.setText ("QUORLSYNTH V3", juce::dontSendNotification);
}

// Takes `wanted` pixels (or what is left) from the left of `area`.
juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int wanted)
{
    // The limit keeps a panel inside its row: asking for 150 from an area 100 wide gives 100 and
    // leaves the area empty, so later panels get no width instead of overlapping. A negative
    // request gives 0.
    return area.removeFromLeft (juce::jlimit (0, area.getWidth(), wanted));
}

// Spacing is counted before, between and after the knobs, hence n + 1 gaps: four knobs of 45 with
// a spacing of 2 need 180 + 10 = 190.
int groupWidth (const SliderGroup& group, int knobWidth, int spacing)
{
    const auto n = group.getKnobCount();
    return n * knobWidth + (n + 1) * spacing;
}
} // namespace

//==================================================================================================
QuorlSynthAudioProcessorEditor::ColourPanel::ColourPanel (EditorContext& contextToUse,
                                                          QuorlSynthAudioProcessorEditor* editorToUse)
    : context (contextToUse), editor (editorToUse)
{
}

void QuorlSynthAudioProcessorEditor::ColourPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkslategrey);
    g.setColour (juce::Colours::orange);
    g.drawText ("->Lights->", getLocalBounds(), juce::Justification::centred, true);
}

void QuorlSynthAudioProcessorEditor::ColourPanel::mouseDown (const juce::MouseEvent& e) { setTintFrom (e); }
void QuorlSynthAudioProcessorEditor::ColourPanel::mouseDrag (const juce::MouseEvent& e) { setTintFrom (e); }

void QuorlSynthAudioProcessorEditor::ColourPanel::setTintFrom (const juce::MouseEvent& e)
{
    // Without a width the division below has no meaningful result to turn into a grey level.
    if (getWidth() <= 0)
        return;

    // A drag may leave the strip on either side, so the share can fall below 0 or above 1; both
    // ends are pinned before the cast to a byte. In a strip 146 wide, x = 73 gives 0.5 * 255 =
    // 127.5, which rounds to 128 in the default rounding mode.
    const auto share = e.position.x / (float) getWidth();
    const auto level = share <= 0.0f ? 0 : share >= 1.0f ? 255
                                                         : (int) std::nearbyint (share * 255.0f);
    // Only the grey level follows the mouse; the alpha stays at 0x33, so the tint remains
    // translucent.
    context.getTheme().myFromDrawBackgroundColour = juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level, (juce::uint8) 0x33);

    if (editor != nullptr)
        editor->repaintEverywhere();
    context.storeColours();
}

//==================================================================================================
QuorlSynthAudioProcessorEditor::QuorlSynthAudioProcessorEditor (QuorlSynthAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (EditorContext::audioProcessorOf (processorToUse)), context (processorToUse)
{
    // An opaque component promises JUCE to cover its whole area, so paint() has to go on filling
    // all of it.
    setOpaque (true);

    // The "Effect Network" window comes first: it reads its size and colours from the state, and
    // the effect-mix strip that shows it owns it.
    effectMixStrip = std::make_unique<ControlPanel2> (context);
    effectMixStrip->setEffectWindow (std::make_unique<MainWindow> (context));

    // The saved colours go into the theme before the other panels are built, so those that read it
    // while being constructed find the player's colours.
    context.accessStateTree ([&theme = context.getTheme()] (juce::ValueTree& state) {
        theme.myFromDrawBackgroundColour = EditorSettings::readTint (state);
        theme.setMainColour (EditorSettings::readMainColour (state));
    });

    // Has to exist before the rows: createOscillatorRow() hands its raw pointer to each filter
    // panel, which would otherwise be given null.
    filterResponseView = std::make_unique<FilterFreqGui> (context);
    createOscillatorRow (0);
    createOscillatorRow (1);

    addPanel (oscillatorWaveView, "oscillatorWaveView");
    addPanel (ampEnvelopeView, "ampEnvelopeView");
    addPanel (*filterResponseView, "filterResponseView");
    addPanel (filterEnvelopeView, "filterEnvelopeView");
    addPanel (lfoWaveView, "lfoWaveView");

    oscilloscope = std::make_unique<VisualiserRect> (context.getDisplayFeeds());
    addPanel (*oscilloscope, "oscilloscope");
    addPanel (keyboard, "keyboard");
    addPanel (*effectMixStrip, "effectMixStrip");
    levelMeter = std::make_unique<SimpleVueMeter> (context.getDisplayFeeds());
    addPanel (*levelMeter, "levelMeter");
    addPanel (colourPanel, "colourPanel");

    selectColourButton.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    selectColourButton.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    selectColourButton.setColour (juce::TextButton::buttonColourId, myButtonColour);
    selectColourButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    selectColourButton.onClick = [this] { showColourSelector(); };
    addPanel (selectColourButton, "selectColourButton");
    addPanel (pitchBendBox, "pitchBendBox");
    addPanel (tuningBar, "tuningBar");

    for (auto* button : { &undoButton, &redoButton })
    {
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
        button->setColour (juce::TextButton::buttonColourId, myButtonColour);
        // A click leaves the keyboard focus with the editor, where the undo keys are heard.
        button->setWantsKeyboardFocus (false);
    }
    undoButton.setTooltip ("Undo (Ctrl+Z)");
    redoButton.setTooltip ("Redo (Ctrl+Shift+Z or Ctrl+Y)");
    undoButton.onClick = [this] { context.undo(); };
    redoButton.onClick = [this] { context.redo(); };
    addPanel (undoButton, "undoButton");
    addPanel (redoButton, "redoButton");
    // Undo history changes arrive in changeListenerCallback(). The direct update that follows sets
    // the buttons' first state, as no change has been announced yet.
    context.getPlayerEdits().addChangeListener (this);
    updateUndoButtons();
    // Lets key presses reach keyPressed(), which passes them on as possible undo keys.
    setWantsKeyboardFocus (true);

    algorithms = std::make_unique<SliderGroup> (context, AlgorithmParData, "Algorithms");
    addPanel (*algorithms, "algorithms");
    spectrumView = std::make_unique<SpectrumView> (context.getDisplayFeeds());
    addPanel (*spectrumView, "spectrumView");

    // The first tick only confirms the normal colour, 5 seconds in; timerCallback() sets its own
    // interval from then on.
    startTimer (firstBlinkMs);

    titleLabel.setText (titleText (10), juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, titleColour);
    addPanel (titleLabel, "titleLabel");

    // Over the title's room (the title fits itself beside it), so added after it.
    voicesButton.setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    voicesButton.setColour (juce::TextButton::buttonColourId, myButtonColour);
    voicesButton.setWantsKeyboardFocus (false);
    voicesButton.setTooltip ("Unison of each oscillator");
    voicesButton.onClick = [this] { showVoicesWindow(); };
    addPanel (voicesButton, "voicesButton");

    presetControlPanel = std::make_unique<ControlPanel> (context);
    presetControlPanel->onResetRandomizeMarks = [this] (const std::vector<juce::String>& ids) { resetRandomizeMarks (ids); };
    addPanel (*presetControlPanel, "presetControlPanel");
    addPanel (donateLink, "donateLink");

    // Read before setSize(), since resized() writes the current size back into the same state.
    const auto size = context.accessStateTree ([] (juce::ValueTree& state) { return EditorSettings::readMainWindowSize (state); });
    // The default size is also the upper limit for resizing. Anything larger comes from the zoom,
    // which scales the finished layout.
    sizeConstrainer.setSizeLimits (EditorSettings::minimumWidth, EditorSettings::minimumHeight,
                                   EditorSettings::defaultWidth, EditorSettings::defaultHeight);
    sizeConstrainer.setFixedAspectRatio (EditorSettings::aspectRatio);
    setConstrainer (&sizeConstrainer);
    setResizable (true, true);
    // Calls resized() straight away, which dereferences the panels held by pointer. A new panel
    // that resized() places has to be created above this line.
    setSize (size.x, size.y);

    uiSize = context.accessStateTree ([] (juce::ValueTree& state) { return UiSize::sizeToOpenAt (state); });
    uiSizeBox.showSize (uiSize);
    uiSizeBox.onChoose = [this] (int percent) { chooseUiSize (percent); };
    addPanel (uiSizeBox, "uiSizeBox");
    // Does nothing at 100 percent while the host scale is still 1, as the transform is already the
    // identity.
    applyZoom();
}

QuorlSynthAudioProcessorEditor::~QuorlSynthAudioProcessorEditor()
{
    stopTimer();
    // The base class keeps a pointer to the constrainer, which is a member of this class and so is
    // destroyed before the base.
    setConstrainer (nullptr);
    context.getPlayerEdits().removeChangeListener (this);

    // An open colour selector must not call back into a deleted editor.
    if (auto* selector = colourSelector.getComponent())
        selector->removeChangeListener (this);
    if (auto* box = colourCallOut.getComponent())
        box->dismiss();
}

// Called with 0 and 1. The index picks the parameter tables, while the component IDs count from 1,
// so row 0 holds "filter1" and row 1 "filter2".
void QuorlSynthAudioProcessorEditor::createOscillatorRow (int r)
{
    auto& row = rows[(size_t) r];
    const auto suffix = juce::String (r + 1);

    // Both rows point at the same display views. Those are declared before the rows in the class,
    // so they outlive the panels that refer to them; keep that order.
    row.ampEnvelope = std::make_unique<SliderGroup> (context, envAmpParData[r], "ASDR Amp", &ampEnvelopeView, r);
    row.filterEnvelope = std::make_unique<SliderGroup> (context, envFilterParData[r], "ASDR Filter", &filterEnvelopeView, r);
    row.filter = std::make_unique<FilterGUI> (context, r, filterResponseView.get());
    row.oscillator = std::make_unique<SliderGroup> (context, oscGenParData[r], "Osc", &oscillatorWaveView, r);
    row.lfoSet = std::make_unique<LFOTabbedComponent> (context, r, &lfoWaveView);

    addPanel (*row.ampEnvelope, "ampEnvelope" + suffix);
    addPanel (*row.filterEnvelope, "filterEnvelope" + suffix);
    addPanel (*row.filter, "filter" + suffix);
    addPanel (*row.oscillator, "oscillator" + suffix);
    addPanel (*row.lfoSet, "lfoSet" + suffix);

    row.lfoSet->setCurrentTabIndex (0);
}

// Passes the same ID list to each knob group of both rows and to the algorithms. A new section
// with knobs to randomize has to be added here as well.
void QuorlSynthAudioProcessorEditor::resetRandomizeMarks (const std::vector<juce::String>& ids)
{
    for (auto& row : rows)
    {
        for (auto* group : { row.oscillator.get(), row.ampEnvelope.get(), row.filterEnvelope.get() })
            group->resetRandomize (ids);
        row.filter->resetRandomize (ids);
        row.lfoSet->resetRandomize (ids);
    }
    algorithms->resetRandomize (ids);
}

// Children added later lie on top of earlier ones, which matters where two overlap, as the title
// and the "Voices" button do.
void QuorlSynthAudioProcessorEditor::addPanel (juce::Component& panel, const juce::String& id)
{
    panel.setComponentID (id);
    addAndMakeVisible (panel);
}

//==================================================================================================
void QuorlSynthAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void QuorlSynthAudioProcessorEditor::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    // Taken from the width alone; the constrainer's fixed aspect ratio keeps the height in step
    // when the player resizes.
    const auto r = (float) (W / (double) referenceWidth);
    // Set before any row is laid out, because resizeLine() reads the scale back to find the knob
    // width.
    context.setEditorScale (r);

    context.accessStateTree ([W, H] (juce::ValueTree& state) { EditorSettings::writeMainWindowSize (state, W, H); });

    const auto rowH = (H - bandReserve) / bands;
    auto remaining = H;
    // Hands out the wanted height or whatever is left, so the bands together never exceed the
    // window, and in a very low one the last bands shrink to 0.
    const auto band = [&remaining] (int wanted) {
        const auto h = juce::jlimit (0, remaining, wanted);
        remaining -= h;
        return h;
    };

    // Top bar: link, title, UI size, bend range, tuning, undo and redo, colour button, tint strip.
    const auto T = band ((int) (topBarHeight * r));
    // From here each item takes its width from what its predecessors left, in order of priority:
    // link, tint strip, colour button, undo pair, tuning, bend range, UI size. The title gets the
    // remainder. At a width of 1150 that is 1150 - 80 - 150 - 120 - 112 - 200 - 90 - 90 = 308.
    const auto linkWidth = juce::jmin (W, (int) (donateWidth * r));
    donateLink.setBounds (0, 0, linkWidth, T);
    auto rest = W - linkWidth;
    const auto p = juce::jmin (rest, tintStripWidth);
    rest -= p;
    const auto s = juce::jmin (rest, colourButtonWidth);
    rest -= s;
    // Halved because "Undo" and "Redo" share the room; in a tight bar they shrink equally.
    const auto u = juce::jmin (rest / 2, undoButtonWidth);
    // Taking the larger value first keeps the height from going negative: a bar of 30 gives 22, a
    // bar of 5 gives 0.
    const auto barItemHeight = juce::jmax (T, 2 * topBarInset) - 2 * topBarInset;
    rest -= 2 * u;
    const auto t = juce::jmin (rest, (int) (tuningBarWidth * r));
    rest -= t;
    const auto b = juce::jmin (rest, (int) (pitchBendBoxWidth * r));
    rest -= b;
    const auto z = juce::jmin (rest, (int) (uiSizeBoxWidth * r));
    // With the x offset of 2 used below, this leaves 2 pixels free on each side of an item: a slot
    // of 56 holds a button of 52.
    const auto barItemWidth = [] (int width) { return juce::jmax (width, topBarInset) - topBarInset; };
    colourPanel.setBounds (W - p + 2, topBarInset, barItemWidth (p), barItemHeight);
    selectColourButton.setBounds (W - p - s + 2, topBarInset, barItemWidth (s), barItemHeight);
    redoButton.setBounds (W - p - s - u + 2, topBarInset, barItemWidth (u), barItemHeight);
    undoButton.setBounds (W - p - s - 2 * u + 2, topBarInset, barItemWidth (u), barItemHeight);
    tuningBar.setBounds (W - p - s - 2 * u - t + 2, topBarInset, barItemWidth (t), barItemHeight);
    pitchBendBox.setBounds (W - p - s - 2 * u - t - b + 2, topBarInset, barItemWidth (b), barItemHeight);
    uiSizeBox.setBounds (W - p - s - 2 * u - t - b - z + 2, topBarInset, barItemWidth (z), barItemHeight);
    titleLabel.setBounds (linkWidth, 0, juce::jmax (0, W - p - s - 2 * u - t - b - z - linkWidth), T);
    // At most half of the title's room goes to the button. With a title 308 wide at scale 1 it
    // takes 60, and the text keeps 308 - 5 - 65 = 238.
    const auto v = juce::jmin (titleLabel.getWidth() / 2, (int) (voicesButtonWidth * r));
    voicesButton.setBounds (titleLabel.getRight() - v + 2, topBarInset, barItemWidth (v), barItemHeight);
    titleLabel.setBorderSize ({ 1, 5, 1, 5 + v });
    fitTitle (titleLabel);

    // Oscillator row 0, the display views under it, oscillator row 1.
    const auto h0 = band (rowH);
    juce::Rectangle<int> row0 (0, T, W, h0);
    // Has to come before the views are placed, as each view copies the x position and width of the
    // panel above it.
    resizeLine (0, row0);

    const auto d = band ((int) (rowH * displayRowShare));
    const auto viewY = T + h0 + 1;
    // The views sit 1 pixel inside their band on each side; a band under 3 pixels has no room for
    // that and gives a height of 0.
    const auto viewH = d < 3 ? 0 : d - 2;
    const auto placeUnder = [viewY, viewH] (juce::Component& view, const juce::Component& panel) {
        view.setBounds (panel.getX() + 1, viewY, panel.getWidth() < 3 ? 0 : panel.getWidth() - 2, viewH);
    };
    const auto& top = rows[0];
    placeUnder (oscillatorWaveView, *top.oscillator);
    placeUnder (ampEnvelopeView, *top.ampEnvelope);
    placeUnder (*filterResponseView, *top.filter);
    placeUnder (filterEnvelopeView, *top.filterEnvelope);
    placeUnder (lfoWaveView, *top.lfoSet);

    const auto h1 = band (rowH);
    juce::Rectangle<int> row1 (0, T + h0 + d, W, h1);
    resizeLine (1, row1);

    // Bottom strip; the preset panel reaches down into the keyboard band.
    const auto y4 = T + h0 + d + h1;
    const auto h4 = band (rowH);
    juce::Rectangle<int> strip (0, y4, W, h4);
    // knobWidth was set by resizeLine() above, so the strip can't be laid out before the rows.
    algorithms->setBounds (takeLeft (strip, algorithms->getKnobCount() * knobWidth));
    spectrumView->setBounds (takeLeft (strip, (int) (visualiserWidth * r)));
    oscilloscope->setBounds (takeLeft (strip, (int) (visualiserWidth * r)));
    levelMeter->setBounds (takeLeft (strip, (int) (meterWidth * r)));
    // With a row of 150 the panel is 195 high, so it covers the top 45 pixels of the keyboard
    // band. The keyboard below is narrowed by the panel's width to stay clear of it.
    const auto presetHeight = juce::jmax (0, (int) (h4 * presetPanelReach));
    presetControlPanel->setBounds (strip.getX(), y4, strip.getWidth(), presetHeight);

    const auto keyboardY = y4 + h4;
    const auto keyboardH = band (rowH);
    const auto presetWidth = juce::jmin (W, presetControlPanel->getWidth());
    keyboard.setBounds (0, keyboardY, W - presetWidth, keyboardH);
    const auto stripTop = presetControlPanel->getBottom();
    // Fills the corner under the preset panel down to the window's bottom edge, taking in the
    // pixels the bands left over.
    effectMixStrip->setBounds (W - presetWidth, stripTop, presetWidth, juce::jmax (0, H - stripTop));
}

// Uses up `area` from left to right, so the order of these calls is the order on screen. The LFO
// tabs take the rest, and are the first to lose width when the window is narrow.
void QuorlSynthAudioProcessorEditor::resizeLine (int row, juce::Rectangle<int>& area)
{
    // Cut to whole pixels: a width of 1000 gives 0.8696 * 45 = 39.1, so 39.
    knobWidth = (int) (context.getEditorScale() * baseKnobWidth);
    auto& panels = rows[(size_t) juce::jlimit (0, 1, row)];

    panels.oscillator->setBounds (takeLeft (area, groupWidth (*panels.oscillator, knobWidth, knobSpacing)));
    panels.ampEnvelope->setBounds (takeLeft (area, groupWidth (*panels.ampEnvelope, knobWidth, knobSpacing)));
    panels.filter->setBounds (takeLeft (area, filterKnobs * knobWidth + filterExtraWidth));
    panels.filterEnvelope->setBounds (takeLeft (area, groupWidth (*panels.filterEnvelope, knobWidth, knobSpacing)));
    panels.lfoSet->setBounds (takeLeft (area, area.getWidth()));
}

//==================================================================================================
void QuorlSynthAudioProcessorEditor::setScaleFactor (float newScale)
{
    // A host's number like any other input: nothing odd may collapse or explode the window.
    hostScale = std::isfinite (newScale) && newScale > 0.0f ? juce::jlimit (smallestHostScale, largestHostScale, newScale) : 1.0f;
    // The stored factor is limited by now: 20 became 8 and 0.1 became 0.25, while zero, negative
    // and non-finite values became 1.
    applyZoom();
}

void QuorlSynthAudioProcessorEditor::chooseUiSize (int percent)
{
    // A percentage that isn't on offer is dropped before it can reach the state or the default for
    // new instances.
    if (! UiSize::isChoice (percent))
        return;

    uiSize = percent;
    uiSizeBox.showSize (percent);
    context.accessStateTree ([percent] (juce::ValueTree& state) { UiSize::writeInstance (state, percent); });
    UiSize::writeDefault (percent);
    applyZoom();
}

void QuorlSynthAudioProcessorEditor::showVoicesWindow()
{
    // Built on first use and then kept, so later clicks bring the same window back to the front.
    if (voicesWindow == nullptr)
        voicesWindow = std::make_unique<VoicesWindow> (context, this);

    voicesWindow->setVisible (true);
    voicesWindow->toFront (true);
}

// Calls the base class's setScaleFactor() by its full name. The override here would take the
// combined zoom for a host scale and apply the UI size a second time.
void QuorlSynthAudioProcessorEditor::applyZoom()
{
    // A host scale of 1.5 with a UI size of 150 percent gives 225 / 100 = 2.25.
    const auto zoom = hostScale * (float) uiSize / 100.0f;
    if (getTransform() == juce::AffineTransform::scale (zoom))
        return;

    // The size limits and the stored size stay those of the design size: the whole editor is drawn
    // larger, its layout unchanged.
    juce::AudioProcessorEditor::setScaleFactor (zoom);
    context.setWindowZoom (zoom);

    // JUCE's LV2 wrapper asks the host for a new window size only when the editor's own size
    // changes, not its scale: change it by a pixel and back.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_LV2 && getParentComponent() != nullptr)
    {
        // Both calls run resized(), which stores the size each time; ending on the original width
        // leaves the right one in the state.
        const auto w = getWidth(), h = getHeight();
        setSize (w + 1, h);
        setSize (w, h);
    }
}

//==================================================================================================
void QuorlSynthAudioProcessorEditor::timerCallback()
{
    // Back to the normal colour for a long while, then a short yellow flash.
    if (blinkCount++ % 2 == 0)
    {
        // The colour is looked up on the editor, not on the link: after a flash the link's own
        // setting is yellow, and asking it would return that.
        donateLink.setColour (juce::HyperlinkButton::textColourId, findColour (juce::HyperlinkButton::textColourId));
        startTimer (steadyMs);
    }
    else
    {
        donateLink.setColour (juce::HyperlinkButton::textColourId, juce::Colours::yellow);
        startTimer (flashMs);
    }
}

void QuorlSynthAudioProcessorEditor::showColourSelector()
{
    auto selector = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showAlphaChannel
                                                                | juce::ColourSelector::showColourAtTop
                                                                | juce::ColourSelector::editableColour
                                                                | juce::ColourSelector::showSliders
                                                                | juce::ColourSelector::showColourspace,
                                                            selectorEdgeGap, selectorEdgeGap);
    selector->setName ("background");
    // Sent without notification, so opening the selector doesn't count as a colour choice.
    selector->setCurrentColour (findColour (juce::TextButton::buttonColourId), juce::dontSendNotification);
    selector->setColour (juce::ColourSelector::backgroundColourId, juce::Colours::transparentBlack);
    selector->setSize (selectorWidth, selectorHeight);
    selector->addChangeListener (this);
    // Noted before ownership moves to the call-out box below. The destructor needs it to
    // unregister this editor, and the safe pointer turns null once the selector is gone.
    colourSelector = selector.get();

    // With no parent component the box goes on the desktop, hence screen coordinates for the area
    // it points at.
    colourCallOut = &juce::CallOutBox::launchAsynchronously (std::move (selector), getScreenBounds(), nullptr);
}

bool QuorlSynthAudioProcessorEditor::keyPressed (const juce::KeyPress& key) { return context.handleUndoKey (key); }

void QuorlSynthAudioProcessorEditor::updateUndoButtons()
{
    undoButton.setEnabled (context.getPlayerEdits().canUndo());
    redoButton.setEnabled (context.getPlayerEdits().canRedo());
}

void QuorlSynthAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Two kinds of broadcaster report here. An undo history change returns early, so a player's
    // edit doesn't repaint everything and store the colours.
    if (source == &context.getPlayerEdits())
    {
        updateUndoButtons();
        return;
    }

    if (auto* selector = dynamic_cast<juce::ColourSelector*> (source))
        context.getTheme().setMainColour (selector->getCurrentColour());

    coloursChanged();
}

void QuorlSynthAudioProcessorEditor::coloursChanged()
{
    auto& theme = context.getTheme();
    theme.mycolourdark = theme.mycolour;
    repaintEverywhere();
    context.storeColours();

    // A tabbed component keeps a background colour for each tab, so repainting alone would leave
    // the old colour on them.
    for (auto& row : rows)
        if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (row.lfoSet.get()))
            for (int i = 0; i < tabs->getNumTabs(); ++i)
                tabs->setTabBackgroundColour (i, theme.mycolour);
}

void QuorlSynthAudioProcessorEditor::repaintEverywhere()
{
    // Covers this editor and the components inside it; the "Effect Network" window is repainted
    // separately, if there is one.
    repaint();
    if (auto* window = effectMixStrip->getEffectWindow())
        window->repaint();
}

// The caller owns the returned editor; no reference to it is kept here.
juce::AudioProcessorEditor* createQuorlSynthEditor (QuorlSynthAudioProcessor& processor)
{
    return new QuorlSynthAudioProcessorEditor (processor);
}
