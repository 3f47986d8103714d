/*
 * Builds, binds and lays out the controls of an effect panel. A derived panel adds its controls
 * through addKnob(), addChoice() and addToggle(), each of which creates the control, binds it to
 * its parameter and records it for findControlFor(); knobs and choices can also join the list that
 * randomise() walks. Layout starts in layOutCommon(), whose Grid gives the cells for the rest.
 * Mouse presses go up through the parent components to the window that draws the routing graph.
 */
#include "editor/panels/effects/EffectPanelBase.h"

#include "editor/EditorContext.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/HeldGesture.h"
#include "editor/controls/MenuSwitch.h"
#include "editor/controls/PropRandButton.h"
#include "editor/lookandfeel/EditorGlobals.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "editor/panels/effects/EffectPanel.h"
#include "editor/windows/MainWindow.h"
#include "effects/EffectProcessData.h"

#include <cmath>

namespace
{
constexpr float focusedTitleHeight = 18.0f, normalTitleHeight = 15.0f;
constexpr int titleBand = 30;
constexpr int sideInset = 13;
constexpr double randShare = 3.0 / 5.0;
} // namespace

// For a panel of 120 x 230: t = 30, a = 100, half = 50 and q = (230 - 30) / 4 = 50, so rows 1 to 4
// start at 30, 80, 130 and 180. The "Rand" strip has o = 57 * 3/5 = 34, which puts the button at x
// 30, y 201, 60 wide and 24 high, inside the fourth row. The jmax calls keep sizes from going
// negative in a tiny panel.
EffectPanelBase::Grid::Grid (juce::Rectangle<int> bounds) : w (bounds.getWidth()), h (bounds.getHeight())
{
    t = juce::jmin (h, titleBand);
    a = juce::jmax (w - 20, 0);
    half = a / 2;
    q = juce::jmax (h - t, 0) / 4;
    titleArea = { 0, 0, w, t };

    const auto o = juce::jmin (h, (int) ((h / 4) * randShare));
    randArea = { w / 4, h - o + 5, juce::jmax (w - 2 * (w / 4), 0), juce::jmax (o - 10, 0) };
}

// Rows count from 1. At a width of 120 the left cell covers x 13 to 57 and the right one 63 to
// 107, with a gap of 6 between them.
juce::Rectangle<int> EffectPanelBase::Grid::left (int row) const { return { sideInset, rowTop (row), juce::jmax (half - 6, 0), q }; }
juce::Rectangle<int> EffectPanelBase::Grid::right (int row) const { return { half + sideInset, rowTop (row), juce::jmax (a - half - 6, 0), q }; }
// Half of a in width: x 35 to 85 at a width of 120, so it overlaps both side cells and suits a row
// with a single control.
juce::Rectangle<int> EffectPanelBase::Grid::centre (int row) const { return { a / 4 + 10, rowTop (row), juce::jmax (a - 2 * (a / 4), 0), q }; }

//==================================================================================================
EffectPanelBase::EffectPanelBase (EditorContext& contextToUse, int nodeToUse)
    : context (contextToUse), node (nodeToUse)
{
    // The node indexes the table directly, with no range check, so it must be a valid entry.
    const auto& data = effectProcessData[(size_t) node];
    title.setText (data.name, juce::dontSendNotification);
    title.setColour (juce::Label::textColourId, data.colour);
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);

    choiceLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, myPopupColour);

    makePropRandButton (randButton);
    randButton.onClick = [this] { randomise(); };
    addAndMakeVisible (randButton);

    // A press anywhere on the panel, on a control too, highlights the node in the graph.
    addMouseListener (this, true);
}

EffectPanelBase::~EffectPanelBase()
{
    removeMouseListener (this);
    // The bindings were made on the controls, so they go while the controls still exist. The boxes
    // then drop the look they share, which is a member of this panel.
    bindings.clear();
    for (auto* box : choices)
        box->setLookAndFeel (nullptr);
}

// The panel owns the knob; the returned reference lasts as long as the panel. The component's name
// is the parameter id, while the caption is a field of its own.
CustomRoratySlider& EffectPanelBase::addKnob (const juce::String& caption, const juce::String& parameterId, bool randomisedByRand)
{
    auto* knob = knobs.add (new CustomRoratySlider (context));
    knob->caption = caption;
    knob->setName (parameterId);
    addAndMakeVisible (knob);
    bindings.push_back (context.bindControl (*knob, parameterId));

    // Continuous parameters print six decimals, which the value line above a 40-pixel knob cuts
    // off; they show at most two here. Steps and choices keep their own text ("1/16", "3").
    // Whole-number knobs show the bare number: the host's text ("16 bit", "+1 oct") is too wide.
    auto* parameter = context.getParameter (parameterId);
    // Assigned after bindControl(), so these functions replace any text function the binding may
    // have set.
    if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
        knob->textFromValueFunction = [] (double value) {
            // The number of decimals depends on the size without the sign: 0.126 shows as "0.13",
            // 12.34 as "12.3" and -12.34 as "-12.3".
            const auto magnitude = std::abs (value);
            return juce::String (value, magnitude >= 100.0 ? 0 : (magnitude >= 10.0 ? 1 : 2));
        };
    else if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr)
        knob->textFromValueFunction = [] (double value) { return juce::String (juce::roundToInt (value)); };
    bound.push_back ({ parameterId, knob });
    if (randomisedByRand)
        randomised.push_back (knob);
    return *knob;
}

juce::ComboBox& EffectPanelBase::addChoice (const juce::String& parameterId, const juce::StringArray& items, bool randomisedByRand)
{
    auto* box = new ChoiceBox (parameterId);
    choices.add (box);
    // Ids run from 1 without gaps; randomise() relies on that when it draws an id.
    box->addItemList (items, 1);
    box->setLookAndFeel (&choiceLookAndFeel);
    addAndMakeVisible (box);
    bindings.push_back (context.bindControl (*box, parameterId));
    bound.push_back ({ parameterId, box });
    if (randomisedByRand)
        randomised.push_back (box);
    return *box;
}

// A switch never joins the randomised list, so "Rand" leaves it as it is.
juce::TextButton& EffectPanelBase::addToggle (const juce::String& text, const juce::String& parameterId)
{
    auto* toggle = new MenuSwitch<juce::TextButton> (text);
    toggles.add (toggle);
    toggle->setName (parameterId);
    toggle->setClickingTogglesState (true);
    toggle->setColour (juce::TextButton::textColourOffId, juce::Colours::orange);
    toggle->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    toggle->setColour (juce::TextButton::buttonColourId, myButtonColour);
    toggle->setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    addAndMakeVisible (toggle);
    bindings.push_back (context.bindControl (*toggle, parameterId));
    bound.push_back ({ parameterId, toggle });
    return *toggle;
}

// JUCE calls onStateChange for hovering and pressing as well as for toggling, so a panel's
// resized() must bear being run often and give the same layout each time.
void EffectPanelBase::followToggles()
{
    // The knobs a switch swaps follow it whether it is clicked or moved by its parameter. Set only
    // once the panel is whole: an attachment may flip its switch while the panel is being built.
    for (auto* toggle : toggles)
        toggle->onStateChange = [this] { resized(); };
}

// If two controls share a parameter, the one added first is found; an unknown id gives nullptr.
juce::Component* EffectPanelBase::findControlFor (const juce::String& parameterId) const
{
    for (const auto& b : bound)
        if (b.parameterId == parameterId)
            return b.control;
    return nullptr;
}

// Returns the grid so that the derived panel places its controls by the same numbers.
EffectPanelBase::Grid EffectPanelBase::layOutCommon()
{
    Grid grid (getLocalBounds());
    title.setBounds (grid.titleArea);
    randButton.setBounds (grid.randArea);
    return grid;
}

void EffectPanelBase::randomise()
{
    // Each control writes through its binding at once, so a host records one edit per parameter
    // for the click: a knob inside a gesture held here (its binding writes without one outside a
    // drag), a choice box as the complete gesture its binding makes of every change. The player
    // undoes the click as one step.
    const PlayerEdits::ScopedStep step (context.getPlayerEdits());
    auto& random = juce::Random::getSystemRandom();
    // Controls are rolled in the order they were added.
    for (auto* control : randomised)
    {
        if (auto* knob = dynamic_cast<juce::Slider*> (control))
        {
            // Lives for this one knob: the gesture has to stay open until the value below is
            // written. A knob without a bound parameter is still turned, with no gesture.
            HeldGesture gesture;
            if (auto* parameter = context.getParameterBoundTo (*knob))
                gesture.hold (*parameter);

            // An even spread over the range: from 20 to 220, a draw of 0.25 gives 70. The
            // synchronous notification makes the write happen before the gesture ends.
            const auto start = knob->getMinimum(), end = knob->getMaximum();
            knob->setValue (start + (double) random.nextFloat() * (end - start), juce::sendNotificationSync);
        }
        else if (auto* box = dynamic_cast<juce::ComboBox*> (control))
        {
            // nextInt (n) gives 0 to n - 1, so four items yield ids 1 to 4. The box needs at least
            // one item.
            box->setSelectedId (random.nextInt (box->getNumItems()) + 1, juce::sendNotificationSync);
        }
    }
}

void EffectPanelBase::setTitleFocus (bool focused)
{
    // Taken from the table each time, not from the label, so the brightening is undone exactly on
    // release.
    const auto colour = effectProcessData[(size_t) node].colour;
    if (focused)
    {
        title.setFont (title.getFont().withHeight (focusedTitleHeight));
        title.setColour (juce::Label::textColourId, colour.withBrightness (1.0f));
        title.setColour (juce::Label::outlineColourId, juce::Colours::lightgreen);
    }
    else
    {
        title.setFont (title.getFont().withHeight (normalTitleHeight));
        title.setColour (juce::Label::textColourId, colour);
        title.setColour (juce::Label::outlineColourId, EditorTheme::of (*this).mybordercolour);
    }
}

void EffectPanelBase::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto& theme = EditorTheme::of (*this);
    g.fillAll (theme.mycolourdark);

    g.setColour (theme.mybordercolour);
    g.drawRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (w - 4, 0), (float) juce::jmax (h - 4, 0), 3.0f, 1.0f);

    const auto titleArea = title.getBounds();
    // Both frames shrink around the title's centre: a title of 120 x 30 gets an outline of 112 x
    // 26 and a shade of 108 x 22.
    const auto outline = titleArea.withSizeKeepingCentre (juce::jmax (titleArea.getWidth() - 8, 0), juce::jmax (titleArea.getHeight() - 4, 0));
    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (outline.toFloat(), 1.0f, 0.3f);

    const auto shade = titleArea.withSizeKeepingCentre (juce::jmax (titleArea.getWidth() - 12, 0), juce::jmax (titleArea.getHeight() - 8, 0));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1A));
    g.fillRect (shade);
}

void EffectPanelBase::highlightInGraph (int nodeToShow)
{
    // Expects the panel inside an EffectPanel that sits directly in a MainWindow; placed anywhere
    // else, it highlights nothing.
    auto* page = dynamic_cast<EffectPanel*> (getParentComponent());
    auto* window = page != nullptr ? dynamic_cast<MainWindow*> (page->getParentComponent()) : nullptr;
    if (window == nullptr)
        return;

    window->highlightedNode = nodeToShow;
    window->repaint();
}

void EffectPanelBase::mouseDown (const juce::MouseEvent&) { highlightInGraph (node); }
// On release, -1 takes the place of the node number.
void EffectPanelBase::mouseUp (const juce::MouseEvent&) { highlightInGraph (-1); }
