#include "KnobArt.h"

#include <functional>

namespace KnobArt
{
namespace
{
using juce::Colour;
using juce::Point;

// Each frame is drawn at four times its size and averaged down: single-pixel tick marks and ring
// gaps come out smoother than with the renderer's own edge coverage alone.
constexpr int oversampling = 4;

// Pointer travel: 0 is 12 o'clock, angles grow clockwise.
constexpr float startAngle = -0.75f * juce::MathConstants<float>::pi; // about 7:30
constexpr float endAngle = 0.75f * juce::MathConstants<float>::pi; // about 4:30

float angleOfFrame (int frame)
{
    return startAngle + (endAngle - startAngle) * (float) frame / (float) (numFrames - 1);
}

// Light falls from the top left, as on the rest of the editor's panels.
void drawBody (juce::Graphics& g, Point<float> centre, float radius)
{
    // soft shadow below the knob
    for (int ring = 0; ring < 5; ++ring)
    {
        const auto r = radius + 1.6f - 0.3f * (float) ring;
        g.setColour (juce::Colours::black.withAlpha (0.09f));
        g.fillEllipse (centre.x - r, centre.y - r + radius * 0.09f, 2.0f * r, 2.0f * r);
    }

    // skirt: lit on the top, in shade at the bottom
    g.setGradientFill (juce::ColourGradient (Colour (0xFF5A5F68), centre.x, centre.y - radius,
                                             Colour (0xFF111215), centre.x, centre.y + radius, false));
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);

    // cap: a slightly domed face whose brightest spot is towards the light
    const auto capRadius = radius * 0.8f;
    g.setGradientFill (juce::ColourGradient (Colour (0xFF454A52), centre.x - radius * 0.35f, centre.y - radius * 0.45f,
                                             Colour (0xFF17191C), centre.x + radius * 0.5f, centre.y + radius * 0.7f, true));
    g.fillEllipse (centre.x - capRadius, centre.y - capRadius, 2.0f * capRadius, 2.0f * capRadius);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (centre.x - capRadius, centre.y - capRadius, 2.0f * capRadius, 2.0f * capRadius, 0.6f);

    // highlight on the upper edge of the skirt and a crisp dark outline
    juce::Path highlight;
    highlight.addCentredArc (centre.x, centre.y, radius - 0.6f, radius - 0.6f, 0.0f, -1.1f, 1.1f, true);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.strokePath (highlight, juce::PathStrokeType (0.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 0.7f);
}

// A coloured line with a faint glow around it, readable on the dark cap at any angle.
void drawPointer (juce::Graphics& g, Point<float> centre, float angle, float fromRadius, float toRadius,
                  float width, Colour colour)
{
    const juce::Line<float> line (centre.getPointOnCircumference (fromRadius, angle),
                                  centre.getPointOnCircumference (toRadius, angle));
    juce::Path path;
    path.startNewSubPath (line.getStart());
    path.lineTo (line.getEnd());

    g.setColour (colour.withAlpha (0.22f));
    g.strokePath (path, juce::PathStrokeType (width * 2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.strokePath (path, juce::PathStrokeType (width * 0.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawGreenFrame (juce::Graphics& g, float size, int frame)
{
    const Point<float> centre (size * 0.5f, size * 0.5f);
    const auto angle = angleOfFrame (frame);
    const auto green = Colour (0xFF5CF07E);

    // tick ring: the ticks the pointer has passed light up
    constexpr int numTicks = 11;
    for (int tick = 0; tick < numTicks; ++tick)
    {
        const auto tickAngle = startAngle + (endAngle - startAngle) * (float) tick / (float) (numTicks - 1);
        const auto isMajor = tick == 0 || tick == numTicks / 2 || tick == numTicks - 1;
        const auto passed = tickAngle <= angle + 1.0e-4f;
        juce::Path path;
        path.startNewSubPath (centre.getPointOnCircumference (isMajor ? 15.2f : 15.8f, tickAngle));
        path.lineTo (centre.getPointOnCircumference (18.2f, tickAngle));
        g.setColour (passed ? green.withAlpha (0.9f) : Colour (0xFF737983));
        g.strokePath (path, juce::PathStrokeType (isMajor ? 1.3f : 1.05f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    const auto radius = 13.0f;
    drawBody (g, centre, radius);
    drawPointer (g, centre, angle, radius * 0.3f, radius * 0.88f, 2.0f, green);
}

void drawOrangeFrame (juce::Graphics& g, float size, int frame)
{
    const Point<float> centre (size * 0.5f, size * 0.5f);
    const auto angle = angleOfFrame (frame);
    const auto orange = Colour (0xFFFF8A1F);

    // segmented ring; the segment under the value angle is lit up to that angle only
    constexpr int numSegments = 15;
    constexpr float gapAngle = 0.085f;
    constexpr float ringRadius = 13.4f;
    constexpr float ringWidth = 3.2f;
    const auto segmentAngle = (endAngle - startAngle) / (float) numSegments;
    const juce::PathStrokeType ringStroke (ringWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    for (int segment = 0; segment < numSegments; ++segment)
    {
        const auto from = startAngle + segmentAngle * (float) segment + gapAngle * 0.5f;
        const auto to = from + segmentAngle - gapAngle;

        juce::Path unlit;
        unlit.addCentredArc (centre.x, centre.y, ringRadius, ringRadius, 0.0f, from, to, true);
        g.setColour (Colour (0xFF2B2D32));
        g.strokePath (unlit, ringStroke);

        const auto litTo = juce::jmin (to, angle);
        if (litTo > from + 1.0e-4f)
        {
            juce::Path lit;
            lit.addCentredArc (centre.x, centre.y, ringRadius, ringRadius, 0.0f, from, litTo, true);
            g.setColour (orange.withAlpha (0.25f));
            g.strokePath (lit, juce::PathStrokeType (ringWidth + 1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
            g.setColour (orange);
            g.strokePath (lit, ringStroke);
        }
    }

    const auto radius = 10.0f;
    drawBody (g, centre, radius);
    drawPointer (g, centre, angle, radius * 0.3f, radius * 0.85f, 1.6f, Colour (0xFFD6DADF));
}

void drawCyanFrame (juce::Graphics& g, float size, int frame)
{
    const Point<float> centre (size * 0.5f, size * 0.5f);
    const auto radius = 13.6f;
    drawBody (g, centre, radius);
    drawPointer (g, centre, angleOfFrame (frame), radius * 0.22f, radius * 0.88f, 2.1f, Colour (0xFF3FE0FF));
}

// Averages each oversampling × oversampling block of premultiplied pixels into one.
void downsampleInto (const juce::Image& large, juce::Image& strip, int top)
{
    const juce::Image::BitmapData source (large, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination (strip, 0, top, strip.getWidth(), strip.getWidth(),
                                         juce::Image::BitmapData::writeOnly);
    constexpr int count = oversampling * oversampling;

    for (int y = 0; y < destination.height; ++y)
    {
        for (int x = 0; x < destination.width; ++x)
        {
            int a = 0, r = 0, gr = 0, b = 0;
            for (int dy = 0; dy < oversampling; ++dy)
            {
                for (int dx = 0; dx < oversampling; ++dx)
                {
                    const auto* p = reinterpret_cast<const juce::PixelARGB*> (
                        source.getPixelPointer (x * oversampling + dx, y * oversampling + dy));
                    a += p->getAlpha();
                    r += p->getRed();
                    gr += p->getGreen();
                    b += p->getBlue();
                }
            }

            auto* out = reinterpret_cast<juce::PixelARGB*> (destination.getPixelPointer (x, y));
            out->setARGB ((juce::uint8) ((a + count / 2) / count), (juce::uint8) ((r + count / 2) / count),
                          (juce::uint8) ((gr + count / 2) / count), (juce::uint8) ((b + count / 2) / count));
        }
    }
}

// `size` is the knob's size on the editor; the strip's frames have `pixelsPerPoint` times as many
// pixels a side, for screens that show the editor enlarged.
Strip drawStrip (const juce::String& fileName, int size, int pixelsPerPoint,
                 const std::function<void (juce::Graphics&, float, int)>& drawFrame)
{
    const auto pixels = size * pixelsPerPoint;
    Strip strip { fileName, juce::Image (juce::Image::ARGB, pixels, pixels * numFrames, true, juce::SoftwareImageType()) };

    for (int frame = 0; frame < numFrames; ++frame)
    {
        juce::Image large (juce::Image::ARGB, pixels * oversampling, pixels * oversampling, true, juce::SoftwareImageType());
        {
            juce::Graphics g (large);
            g.addTransform (juce::AffineTransform::scale ((float) (oversampling * pixelsPerPoint)));
            drawFrame (g, (float) size, frame);
        }
        downsampleInto (large, strip.image, frame * pixels);
    }

    return strip;
}
} // namespace

std::vector<Strip> drawAllStrips()
{
    return { drawStrip ("knob_green.png", 38, 1, drawGreenFrame),
             drawStrip ("knob_orange.png", 32, 1, drawOrangeFrame),
             drawStrip ("knob_cyan.png", 32, 1, drawCyanFrame),
             drawStrip ("knob_green_2x.png", 38, 2, drawGreenFrame),
             drawStrip ("knob_orange_2x.png", 32, 2, drawOrangeFrame),
             drawStrip ("knob_cyan_2x.png", 32, 2, drawCyanFrame) };
}
} // namespace KnobArt
