/*
 * Draws two envelope curves over each other and turns mouse drags into knob moves. ADSRDrawGui
 * converts four proportions into handle points and paints one curve from them; ADSRGui owns two
 * such drawings and paints the background beneath. In an edit, startEditing() chooses a handle by
 * its horizontal distance and dragBy() then moves the knobs for it. The drawings change only when
 * setProportions() brings new values, not through the drag itself.
 */
#include "editor/views/ADSRGui.h"

#include "editor/views/ViewBackground.h"

#include <cmath>

namespace
{
constexpr int topMargin = 10; // the attack peak and a full sustain sit this far below the top

// A share such as 0/0 is not finite: it could not be cast to a pixel, and as NaN it never equals
// itself, so setProportions() would repaint on every call.
double shareOrZero (double share) noexcept { return std::isfinite (share) ? share : 0.0; }
} // namespace

//==================================================================================================
ADSRDrawGui::ADSRDrawGui (int oscillatorIndex) : secondOscillator (oscillatorIndex == 1 ? 1 : 0)
{
    setInterceptsMouseClicks (false, false);
    // The curve and its blurred shadow are drawn again only when the envelope changes, not for
    // each move of the cursor ring beneath them.
    setBufferedToImage (true);
}

void ADSRDrawGui::setProportions (double attack, double decay, double sustain, double release)
{
    const std::array<double, 4> wanted { shareOrZero (attack), shareOrZero (decay), shareOrZero (sustain), shareOrZero (release) };
    // Unchanged values keep the buffered image.
    if (wanted == proportions)
        return;
    proportions = wanted;
    computeHandles (getWidth(), getHeight());
    repaint();
}

void ADSRDrawGui::resized()
{
    computeHandles (getWidth(), getHeight());
}

// Attack, decay and release each span up to a quarter of the width, and the plateau always ends at
// three quarters. For 200 x 110 with attack, decay and sustain at 0.5 and release at 1: a = 25, d
// = 50, s = 60, e = 150, r = 200.
void ADSRDrawGui::computeHandles (int width, int height) noexcept
{
    const auto [attack, decay, sustain, release] = proportions;
    const auto a = (int) (attack * width * 0.25);
    const auto d = a + (int) (decay * width * 0.25);
    // At a height of 110, full sustain gives 100 - 90 = 10, level with the attack peak, and zero
    // sustain gives 100 + 10 = 110, the bottom edge.
    const auto s = height - topMargin - (int) ((height - topMargin) * sustain - topMargin);
    const auto e = 3 * width / 4;
    const auto r = e + (int) (release * width * 0.25);

    // The attack handle has y = 0 although paint() draws the peak at topMargin; for this handle
    // only x is used.
    handles = { juce::Point<int> { a, 0 }, { d, s }, { e, s }, { r, height } };
}

void ADSRDrawGui::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    computeHandles (width, height);
    if (width <= 0 || height <= 0)
        return;

    g.setColour (juce::Colours::white);
    g.fillRect (0, height - 1, width, 1);
    g.fillRect (0, 0, 1, height);

    const auto a = handles[attackHandle].x;
    const auto d = handles[decayHandle].x;
    const auto s = handles[decayHandle].y;
    const auto e = handles[sustainEndHandle].x;
    const auto r = handles[releaseHandle].x;

    const auto hue = secondOscillator == 0 ? juce::Colours::yellow : juce::Colours::orangered;
    g.setColour (hue.withAlpha ((juce::uint8) 0xB2));

    juce::Path path;
    path.startNewSubPath (0.0f, (float) height);
    path.lineTo ((float) a, (float) topMargin);
    path.lineTo ((float) d, (float) s);
    path.lineTo ((float) e, (float) s);
    path.lineTo ((float) r, (float) height);

    constexpr float dotSize = 4.0f;
    // The dots are centred on the top edge, so just their lower halves show.
    for (const auto x : { a, d, e })
        g.fillEllipse ((float) x - dotSize / 2, -dotSize / 2, dotSize, dotSize);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillEllipse ((float) e - dotSize / 2, -dotSize / 2, dotSize, dotSize);

    juce::DropShadow (hue.withAlpha ((juce::uint8) 0x26), 1, { 0, 1 }).drawForPath (g, path);

    g.setOpacity (0.26f);
    g.drawLine ((float) a, -2.0f, (float) a, (float) height, 1.0f);
    g.drawLine ((float) d, (float) s, (float) d, (float) height, 1.0f);
    g.drawLine ((float) e, (float) s, (float) e, (float) height, 1.0f);
}

//==================================================================================================
ADSRGui::ADSRGui (EditorContext& contextToUse) : CurveEditView (contextToUse, "ADSR")
{
    for (int i = 0; i < 2; ++i)
    {
        drawings[(size_t) i] = std::make_unique<ADSRDrawGui> (i);
        // The second oscillator's drawing is added last and so lies on top.
        addAndMakeVisible (*drawings[(size_t) i]);
    }
}

void ADSRGui::setKnobs (int oscillatorIndex, juce::Slider* attack, juce::Slider* decay, juce::Slider* sustain, juce::Slider* release)
{
    // Other indices are ignored. A knob may be null; dragBy() then skips it.
    if (oscillatorIndex == 0 || oscillatorIndex == 1)
        curves[(size_t) oscillatorIndex].knobs = { attack, decay, sustain, release };
}

void ADSRGui::setProportions (int oscillatorIndex, double attack, double decay, double sustain, double release)
{
    if (oscillatorIndex == 0 || oscillatorIndex == 1)
    {
        // Kept in the shared curve data as well as in the drawing.
        curves[(size_t) oscillatorIndex].proportions = { attack, decay, sustain, release };
        drawings[(size_t) oscillatorIndex]->setProportions (attack, decay, sustain, release);
        repaint();
    }
}

// The index must be 0 or 1, as it is not checked here. The position is in this view's coordinates,
// so the drawing's inset is added to each handle's x; the height of the press plays no part.
void ADSRGui::startEditing (int oscillatorIndex, juce::Point<float> position)
{
    // The sustain plateau's end has no handle: a press picks attack, decay or release.
    const auto& drawing = *drawings[(size_t) oscillatorIndex];
    const auto distanceTo = [&] (ADSRDrawGui::Handle handle) {
        return std::abs (position.x - (float) (drawing.getX() + drawing.getHandle (handle).x));
    };

    // With no handle nearer than 1000 pixels, the earlier selection stays. On a tie the attack
    // wins, since the others must be strictly nearer: with a decay of 0 both handles share one x
    // and the attack is taken.
    auto nearest = juce::jmin (distanceTo (ADSRDrawGui::attackHandle), 1000.0f);
    if (nearest < 1000.0f)
        selectedHandle = ADSRDrawGui::attackHandle;

    for (const auto handle : { ADSRDrawGui::decayHandle, ADSRDrawGui::releaseHandle })
        if (const auto distance = distanceTo (handle); distance < nearest)
        {
            nearest = distance;
            selectedHandle = handle;
        }
}

// Works on differences, adding to each knob's present value. In a view 200 wide and 100 high, dx =
// 10 moves a time knob with maximum 8 by 10 * 32 / 200 = 1.6, and dy = -25 raises a sustain knob
// with maximum 1 by 0.25.
void ADSRGui::dragBy (int oscillatorIndex, float dx, float dy)
{
    // Both sizes are divisors below.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto& knobs = curves[(size_t) oscillatorIndex].knobs;
    constexpr size_t sustainKnob = 2;

    // A vertical move follows the sustain plateau, a horizontal one the selected time, which
    // spans a quarter of the width.
    if (auto* sustain = knobs[sustainKnob])
        moveKnob (sustain, sustain->getValue() - dy * sustain->getMaximum() / getHeight());

    // The handle's number serves as the index into the knobs, so the two orders must agree.
    if (auto* time = knobs[(size_t) selectedHandle])
        moveKnob (time, time->getValue() + dx * (time->getMaximum() * 4.0) / getWidth());
}

void ADSRGui::paint (juce::Graphics& g)
{
    // The curves are child components and are painted after this, on top.
    paintBackgroundAndCursor (g);
}

void ADSRGui::resized()
{
    // Both drawings get the same bounds, so their curves share one pair of axes.
    for (auto& drawing : drawings)
        drawing->setBounds (getLocalBounds().reduced (ViewBackground::curveInset));
}
