/*
 * Sketches the selected waveforms of two oscillators or LFOs over one shared background.
 * WaveFormGUI owns two WaveformDrawGui1 children with identical bounds and passes a wave type to
 * the child its index names. The child stores the type, looks up the name for its label and
 * repaints, and its paint() builds the path afresh from the current size. The parent paints before
 * its children, so the curves lie over the tint.
 */
#include "editor/views/WaveFormGUI.h"

#include "editor/views/ViewBackground.h"
#include "parameters/ParametersData.h"

namespace
{

juce::Colour curveColour (int index) { return index == 0 ? juce::Colours::orange : juce::Colours::orangered; }
} // namespace

//==================================================================================================
WaveformDrawGui1::WaveformDrawGui1 (int kindToShow, int oscillatorIndex) : index (oscillatorIndex), kind (kindToShow)
{
    setInterceptsMouseClicks (false, false);

    // Drawn once per object, so the noise sketch keeps its shape from one repaint to the next
    // instead of flickering.
    auto& random = juce::Random::getSystemRandom();
    for (auto& sample : noise)
        sample = random.nextFloat();

    nameLabel.setColour (juce::Label::textColourId, curveColour (index).withAlpha ((juce::uint8) 0xE6));
    addAndMakeVisible (nameLabel);
    // Also gives the label its first text, so it has to follow the setup of `kind`.
    setWaveType (0);
}

void WaveformDrawGui1::setWaveType (int type)
{
    waveType = type;
    const auto& names = kind == 0 ? waveChoice_str : LFOWaveStringArray;
    // The range check keeps a negative or too large type from indexing the list; such a type gets
    // an empty name.
    nameLabel.setText (juce::isPositiveAndBelow (type, names.size()) ? names[type] : juce::String(), juce::dontSendNotification);
    repaint();
}

juce::Path WaveformDrawGui1::createWavePath (int width, int height) const
{
    const auto w = width;
    const auto h = height;
    const auto o = index;
    const auto point = [] (int x, int y) { return juce::Point<float> ((float) x, (float) y); };

    juce::Path path;
    // y grows downwards, so h / 8 is the crest and 7 * h / 8 the trough. For index 0 at 80 x 80,
    // the first shape starts at (0, 40), peaks at (20, 10), crosses at (40, 40), dips to (60, 70)
    // and ends at (80, 40). Index 1 moves the levels down a pixel through `o`.
    switch (waveType)
    {
        case 0:
            path.startNewSubPath (point (0, h / 2 + o));
            path.quadraticTo (point (w / 8 + o, h / 8 + o), point (w / 4 + o, h / 8 + o));
            path.quadraticTo (point (3 * w / 8 + o, h / 8 + o), point (w / 2 + o, h / 2 + o));
            path.quadraticTo (point (5 * w / 8 + o, 7 * h / 8 + o), point (6 * w / 8 + o, 7 * h / 8 + o));
            path.quadraticTo (point (7 * w / 8 + o, 7 * h / 8 + o), point (w + o, h / 2 + o));
            break;
        case 1:
            path.startNewSubPath (point (0, 7 * h / 8 + o));
            path.lineTo (point (w / 2, h / 8 + o));
            path.lineTo (point (w / 2, 7 * h / 8 + o));
            path.lineTo (point (w, h / 8 + o));
            break;
        case 2:
            path.startNewSubPath (point (0, h / 2 + o));
            path.lineTo (point (w / 4, h / 8 + o));
            path.lineTo (point (3 * w / 4, 7 * h / 8 + o));
            path.lineTo (point (w, h / 2 + o));
            break;
        case 3:
            path.startNewSubPath (point (0, h / 8 + o));
            path.lineTo (point (w / 2, h / 8 + o));
            path.lineTo (point (w / 2, 7 * h / 8 + o));
            path.lineTo (point (w, 7 * h / 8 + o));
            break;
        case 4:
            if (kind == 0)
            {
                path.startNewSubPath (point (0, h / 2 + o));
                // Random values in 0..1 fill a band a quarter of the height, centred on the
                // middle: at h = 80, y runs from 30 to 50. These points carry no index offset;
                // each sketch has its own random values instead.
                for (int i = 0; i < numNoisePoints; ++i)
                    path.lineTo ((float) (i * w / numNoisePoints), noise[(size_t) i] * (float) (h / 4) + (float) (h / 2 - (h / 4) / 2));
            }
            else
            {
                path.startNewSubPath (point (0, h / 8 + o));
                path.lineTo (point (w / 2, 7 * h / 8 + o));
                path.lineTo (point (w / 2, h / 8 + o));
                path.lineTo (point (w, 7 * h / 8 + o));
            }
            break;
        // An unknown type leaves the path empty, and paint() then draws nothing.
        default:
            break;
    }
    return path;
}

void WaveformDrawGui1::paint (juce::Graphics& g)
{
    const auto path = createWavePath (getWidth(), getHeight());
    if (path.isEmpty())
        return;

    g.setColour (curveColour (index));
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void WaveformDrawGui1::resized()
{
    constexpr int labelWidth = 80;
    constexpr int labelHeight = 20;
    // The two sketches cover the same area, so their names sit in opposite corners: top right for
    // index 0, bottom left for the other.
    if (index == 0)
        nameLabel.setBounds (getWidth() - 70, 0, labelWidth, labelHeight);
    else
        nameLabel.setBounds (20, getHeight() - labelHeight, labelWidth, labelHeight);
}

//==================================================================================================
WaveFormGUI::WaveFormGUI (int kindToShow) : kind (kindToShow)
{
    for (int i = 0; i < 2; ++i)
    {
        curves[(size_t) i] = std::make_unique<WaveformDrawGui1> (kind, i);
        addAndMakeVisible (*curves[(size_t) i]);
    }
}

void WaveFormGUI::setWaveType (int type, int oscillatorIndex)
{
    // Any other index is ignored here, whereas getWaveType() and getCurve() clamp theirs to 0 or
    // 1.
    if (oscillatorIndex == 0 || oscillatorIndex == 1)
    {
        curves[(size_t) oscillatorIndex]->setWaveType (type);
        repaint();
    }
}

void WaveFormGUI::paint (juce::Graphics& g)
{
    ViewBackground::paintSectionView (g, *this);
}

void WaveFormGUI::resized()
{
    // Both curves get the same rectangle, which keeps them on one scale: a 200 x 100 view leaves
    // each 190 x 90.
    for (auto& curve : curves)
        curve->setBounds (getLocalBounds().reduced (ViewBackground::curveInset));
}
