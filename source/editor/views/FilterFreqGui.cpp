#include "editor/views/FilterFreqGui.h"

#include "editor/views/ViewBackground.h"

#include <cmath>

namespace
{
// log10 of the curve's magnitude where f is the frequency relative to the cutoff. At f = 1 the
// magnitude is 1 / (4 |1 - q|), so a full resonance would be infinitely high: the result is
// kept within a range far outside any view to leave no infinite coordinate.
double logMagnitude (double f, double q) noexcept
{
    const auto m = 1.0 - f * f;
    const auto l = m * m + 4.0 * q - 4.0 * f * f;
    const auto fm = 4.0 * f * m;
    const auto e = std::log10 (std::sqrt (1.0 / (fm * fm + l * l)));
    constexpr double limit = 16.0;
    return std::isfinite (e) ? juce::jlimit (-limit, limit, e) : (e > 0.0 ? limit : -limit);
}
} // namespace

//==================================================================================================
FilterFreqDrawGui::FilterFreqDrawGui (int oscillatorIndex) : index (oscillatorIndex)
{
    setInterceptsMouseClicks (false, false);
    // The curve and its blurred shadow are drawn again only when the response changes, not for
    // each move of the cursor ring beneath them.
    setBufferedToImage (true);
}

void FilterFreqDrawGui::setResponse (double newF0, double newDamping, int type)
{
    // NaN never equals itself, so a response that holds one is drawn each time, as before.
    if (newF0 == f0 && newDamping == damping && type == filterKind)
        return;
    f0 = newF0;
    damping = newDamping;
    filterKind = type;
    repaint();
}

double FilterFreqDrawGui::displayCutoff (double cutoffValue, double cutoffMaximum) noexcept
{
    const auto share = cutoffMaximum > 0.0 ? cutoffValue / cutoffMaximum : 0.0;
    return std::pow (10.0, std::isfinite (share) ? share : 0.0) / 10.0;
}

double FilterFreqDrawGui::dampingOf (double resonanceValue, double minimum, double maximum) noexcept
{
    const auto span = maximum - minimum;
    const auto share = span > 0.0 ? (resonanceValue - minimum) / span : 0.0;
    return std::isfinite (share) ? share : 0.0;
}

juce::Path FilterFreqDrawGui::createResponsePath (int width, int height, double f0, double damping, int type)
{
    juce::Path path;
    if (width <= 0 || height <= 0)
        return path;

    // A cutoff of 0 would divide by zero; the smallest positive one draws the same (a flat floor).
    const auto cutoff = std::isfinite (f0) && f0 > 0.0 ? f0 : std::numeric_limits<double>::min();
    const auto q = std::isfinite (damping) ? damping : 0.0;
    const auto h = height / 2;

    for (int i = 1; i <= width - 1; ++i)
    {
        const auto u = (double) (std::pow (10.0f, (float) i / (float) width) / 10.0f);
        double e = 0.0;
        if (type == highPass)
            e = logMagnitude (cutoff / u, q);
        else if (type == bandPass)
            e = (logMagnitude (u / cutoff, q) + logMagnitude (cutoff / u, q)) * 0.5;
        else
            e = logMagnitude (u / cutoff, q);

        const auto y = (float) (h - e * h);
        if (i == 1)
        {
            if (y < (float) height)
                path.startNewSubPath (-20.0f, (float) height);
            else
                path.startNewSubPath (0.0f, y);
        }
        path.lineTo ((float) i, y);
    }

    if (path.isEmpty())
        path.startNewSubPath (0.0f, (float) height);
    path.lineTo ((float) width + 10.0f, (float) height);
    return path;
}

void FilterFreqDrawGui::paint (juce::Graphics& g)
{
    const auto path = createResponsePath (getWidth(), getHeight(), f0, damping, filterKind);
    if (path.isEmpty())
        return;

    g.setColour (index == 0 ? juce::Colours::orange : juce::Colours::orangered);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto shadowHue = index == 0 ? juce::Colours::yellow : juce::Colours::orangered;
    juce::DropShadow (shadowHue.withAlpha ((juce::uint8) 0x1A), 1, { 0, 1 }).drawForPath (g, path);
}

//==================================================================================================
FilterFreqGui::FilterFreqGui (EditorContext& contextToUse) : CurveEditView (contextToUse, "Filter")
{
    for (int i = 0; i < 2; ++i)
    {
        curves[(size_t) i] = std::make_unique<FilterFreqDrawGui> (i);
        addAndMakeVisible (*curves[(size_t) i]);
    }
}

void FilterFreqGui::setKnobs (int oscillatorIndex, juce::Slider* cutoff, juce::Slider* resonance)
{
    if (oscillatorIndex == 0 || oscillatorIndex == 1)
    {
        cutoffKnobs[(size_t) oscillatorIndex] = cutoff;
        resonanceKnobs[(size_t) oscillatorIndex] = resonance;
    }
}

void FilterFreqGui::dragBy (int oscillatorIndex, float dx, float dy)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto i = (size_t) oscillatorIndex;
    if (auto* cutoff = cutoffKnobs[i])
        moveKnob (cutoff, cutoff->getValue() + dx / (float) getWidth());
    if (auto* resonance = resonanceKnobs[i])
        moveKnob (resonance, resonance->getValue() - dy / (float) getHeight());
}

void FilterFreqGui::paint (juce::Graphics& g)
{
    paintBackgroundAndCursor (g);
}

void FilterFreqGui::resized()
{
    for (auto& curve : curves)
        curve->setBounds (getLocalBounds().reduced (ViewBackground::curveInset));
}
