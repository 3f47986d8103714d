/*
 * Computes where the routing graph's boxes, connections and labels lie and how far a point is from
 * them. Each function works only on its arguments and keeps no state, so calls may come in any
 * order. Box centres are the common base: labels, connection angles and distances all start from
 * them, while the drawn curve runs between box edges.
 */
#include "editor/views/EffectGraphGeometry.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace EffectGraphGeometry
{
namespace
{
// The graph's angles use these rounded constants rather than pi: a connection running exactly
// right (angle pi/2) counts as running up-right and gets its label raised.
constexpr double quarterTurn = 1.57;
constexpr double halfTurn = 3.14;
} // namespace

effectData boxFor (float x, float y, float ratio)
{
    // Truncation drops part pixels: at ratio 0.75 a box is 52 by 30, from 52.5 by 30.
    return { (int) (x * ratio), (int) (y * ratio), (int) ((float) boxWidth * ratio), (int) ((float) boxHeight * ratio) };
}

juce::Point<int> centre (const effectData& box) { return { box.x + box.width / 2, box.y + box.height / 2 }; }
int middleY (const effectData& box) { return box.y + box.height / 2; }
// Halving before doubling loses the odd pixel: a box 35 wide has its output side at x + 34.
juce::Point<int> outputSide (const effectData& box) { return { box.x + 2 * (box.width / 2), middleY (box) }; }

juce::Point<int> labelPoint (const effectData& from, const effectData& to)
{
    const auto a = centre (from), b = centre (to);
    return { a.x + (int) ((float) (b.x - a.x) * 0.5f), a.y + (int) ((float) (b.y - a.y) * 0.5f) };
}

ConnectionLayout layoutConnection (const effectData& from, const effectData& to)
{
    const auto ci = centre (from), cj = centre (to);
    ConnectionLayout layout;
    // Screen y grows downwards, hence ci.y - cj.y. Up gives 0, right pi/2, down pi and left -pi/2;
    // coinciding centres give 0.
    layout.angle = std::atan2 ((float) (cj.x - ci.x), (float) (ci.y - cj.y));

    const auto a = (double) layout.angle;
    const auto hi = from.height / 2, hj = to.height / 2;
    // p1 lies half a box height from the source centre towards the target, p2 likewise from the
    // target back towards the source. With boxes of unequal height their midpoint therefore shifts
    // away from the taller one, unlike labelPoint.
    const juce::Point<int> p1 { ci.x + (int) (hi * std::cos (a - quarterTurn)), ci.y + (int) (hi * std::sin (a - quarterTurn)) };
    const juce::Point<int> p2 { cj.x + (int) (hj * std::cos (a + quarterTurn)), cj.y + (int) (hj * std::sin (a + quarterTurn)) };
    layout.middle = { p1.x + (int) ((float) (p2.x - p1.x) * 0.5f), p1.y + (int) ((float) (p2.y - p1.y) * 0.5f) };

    // True for connections running right, down-right or up-left. Straight up (0) and straight down
    // (pi, just over 3.14) stay unraised.
    const auto raised = (a > quarterTurn && a < halfTurn) || (a > -quarterTurn && a < 0.0);
    layout.labelOffset = raised ? raisedLabelOffset : 0;
    return layout;
}

juce::Path connectionCurve (const effectData& from, const effectData& to)
{
    const auto yi = (float) middleY (from), yj = (float) middleY (to);
    const auto right = (float) (from.x + from.width);
    const auto left = (float) to.x;

    juce::Path path;
    path.startNewSubPath (right + 13.0f, yi);
    path.cubicTo (right + 60.0f, yi, left - 60.0f, yj, left - 10.0f, yj);
    return path;
}

juce::uint8 connectionAlpha (float level)
{
    // A straight line through (0.01, 0.3) and (1, 1): level 0.5 gives about 0.646, so alpha 165.
    // Level 0 still gives 75, so a silent connection stays visible.
    const auto alpha = (level - 0.01f) * 0.7f / 0.99f + 0.3f;
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return (juce::uint8) std::lround (alpha * 255.0f);
}

juce::String levelText (float level)
{
    // Two significant digits in general notation, always with a point: a host that switched the
    // process to a locale with a decimal comma must not turn "0.95" into "0,95".
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << std::setprecision (2) << (double) level;
    return text.str();
}

int distance (juce::Point<int> a, juce::Point<int> b)
{
    // The fraction is cut off, not rounded: points 29.9 pixels apart count as 29.
    return (int) std::hypot ((double) (a.x - b.x), (double) (a.y - b.y));
}

int distanceToSegment (juce::Point<int> p, juce::Point<int> a, juce::Point<int> b)
{
    const auto d = b - a;
    const auto lengthSquared = d.x * d.x + d.y * d.y;
    if (lengthSquared == 0)
        return juce::jmin (distance (p, a), distance (p, b));

    // t is how far along the segment the foot of the perpendicular from p falls. For p (5, 3) and
    // a segment from (0, 0) to (10, 0), t is 50 / 100, the foot is (5, 0) and the distance 3.
    // Outside 0..1 the nearer end counts.
    const auto t = (double) ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (double) lengthSquared;
    if (t < 0.0 || t > 1.0)
        return juce::jmin (distance (p, a), distance (p, b));

    return distance (p, { a.x + (int) (d.x * t), a.y + (int) (d.y * t) });
}
} // namespace EffectGraphGeometry
