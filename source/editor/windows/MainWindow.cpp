#include "editor/windows/MainWindow.h"

#include "editor/EditorContext.h"
#include "editor/controls/KnobValueText.h"
#include "core/EditorSettings.h"
#include "effects/EffectProcessData.h"

#include <cmath>

namespace
{
namespace Geometry = EffectGraphGeometry;

constexpr int windowX = 40, windowY = 40;
constexpr double aspectRatio = 1000.0 / 600.0;
constexpr float pageHeightAtRatioOne = 250.0f;
constexpr int menuMinimumWidth = 200;
constexpr float arrowThickness = 3.0f, arrowHeadWidth = 10.0f, arrowHeadLength = 20.0f;
constexpr float levelDragRange = 100.0f; // pixels of vertical travel that sweep the whole level range
constexpr float boxNameHeight = 15.0f;
constexpr float knobStart = -2.355f, knobEnd = 2.355f;
const juce::Colour popupBackground = juce::Colours::darkgrey.darker (0.4f);

void arrow (juce::Graphics& g, float x1, float y1, float x2, float y2)
{
    g.drawArrow ({ x1, y1, x2, y2 }, arrowThickness, arrowHeadWidth, arrowHeadLength);
}
} // namespace

//==================================================================================================
MainWindow::MainWindow (EditorContext& contextToUse)
    : juce::ResizableWindow ("Effect Network", juce::Colours::limegreen, false),
      context (contextToUse),
      routingWatcher (context.getParameterState(), [this] { repaint(); })
{
    // Exactly the stored size: with the native title bar the window has no border of its own, so
    // the size that resized() stores is the size it opens at. The size is read before anything
    // can lay the window out, and stored only once it has been applied. A damaged project may hold
    // any size; the window never opens outside its limits or aspect.
    const auto size = context.accessStateTree ([] (juce::ValueTree& state) {
        return EditorSettings::readWindowSize (state, EditorSettings::effectWindowNode,
                                               { minimumWidth, minimumHeight, defaultWidth, defaultHeight });
    });

    setUsingNativeTitleBar (true);
    setAlwaysOnTop (true);

    setSize (size.x, size.y);
    sizeApplied = true;
    resized();

    constrainer->setFixedAspectRatio (aspectRatio);
    constrainer->setSizeLimits (minimumWidth, minimumHeight, defaultWidth, defaultHeight);
    setConstrainer (constrainer.get());
    setResizable (true, true);

    setContentNonOwned (&effectPanel, false);
    context.getProgramChangeBroadcaster().addChangeListener (this);
    context.getWindowZoomBroadcaster().addChangeListener (this);

    // Onto the desktop only now, hidden: switching the title bar or the always-on-top state of a
    // window already on the desktop recreates it and brings it to the front, which on Linux maps
    // it although the window still counts as hidden (it covered the host's window).
    addToDesktop (getDesktopWindowStyleFlags());
    windowManagerLimits.update();
    placeOnScreen();
}

MainWindow::~MainWindow()
{
    context.getProgramChangeBroadcaster().removeChangeListener (this);
    context.getWindowZoomBroadcaster().removeChangeListener (this);
    endGestures();

    // A menu still open (the host closed the editor under it) must not outlive the look and feel
    // it draws with; its callback only holds a safe pointer to this window.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        if (auto* menu = desktop.getComponent (i); menu != nullptr && &menu->getLookAndFeel() == &windowLookAndFeel)
        {
            menu->setLookAndFeel (nullptr);
            menu->exitModalState (0);
            menu->setVisible (false);
        }
    }

    clearContentComponent();
    setConstrainer (nullptr);
}

void MainWindow::placeOnScreen()
{
    // At (40, 40), but never off the visible screen: a display that starts further right or down,
    // or a smaller one, gets the window moved into it.
    auto wanted = juce::Rectangle<int> (windowX, windowY, getWidth(), getHeight());
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        // The display's area in the window's own units, which the zoom makes larger or smaller.
        const auto area = (display->userArea.toFloat() / context.getWindowZoom()).toNearestInt();
        wanted.setPosition (juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - wanted.getWidth()), wanted.getX()),
                            juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - wanted.getHeight()), wanted.getY()));
    }
    setTopLeftPosition (wanted.getPosition());
}

//==================================================================================================
bool MainWindow::isConnected (int from, int to) const { return context.isConnected (from, to); }
float MainWindow::level (int from, int to) const { return context.getConnectionLevel (from, to); }

void MainWindow::rebuildWindowMatrix()
{
    for (int s = 0; s < numEffectNodes; ++s)
        for (int d = 0; d < numEffectNodes; ++d)
            windowMatrix[(size_t) s][(size_t) d] = wholePartOf (context.getConnectionSwitch (s, d));
}

bool MainWindow::checkmatrixLoops (int from, int target)
{
    // Depth first over the stored connections, each node once: the parameters may hold a cycle
    // that a program or automation wrote.
    std::array<bool, numEffectNodes> visited {};
    std::array<int, numEffectNodes> stack {};
    int top = 0;
    stack[(size_t) top++] = from;
    visited[(size_t) from] = true;

    while (top > 0)
    {
        const auto node = stack[(size_t) --top];
        for (int j = 0; j < numEffectNodes; ++j)
        {
            if (! isConnected (node, j))
                continue;
            if (j == target)
                return true;
            if (! visited[(size_t) j])
            {
                visited[(size_t) j] = true;
                stack[(size_t) top++] = j;
            }
        }
    }
    return false;
}

void MainWindow::computeGeometry()
{
    for (int i = 0; i < numEffectNodes; ++i)
        nodeBoxes[(size_t) i] = Geometry::boxFor (context.getNodeX (i), context.getNodeY (i), context.getEffectWindowScale());
}

int MainWindow::boxAt (juce::Point<int> p) const
{
    for (int i = 0; i < numEffectNodes; ++i)
    {
        const auto& b = nodeBoxes[(size_t) i];
        if (b.x <= p.x && p.x < b.x + b.width && b.y <= p.y && p.y < b.y + b.height)
            return i;
    }
    return -1;
}

MainWindow::Edge MainWindow::connectionNear (juce::Point<int> p) const
{
    for (int i = 0; i < numEffectNodes; ++i)
        for (int j = 0; j < numEffectNodes; ++j)
            if (isConnected (i, j)
                && Geometry::distanceToSegment (p, Geometry::centre (nodeBoxes[(size_t) i]), Geometry::centre (nodeBoxes[(size_t) j]))
                    <= Geometry::connectionHitDistance)
                return { i, j };
    return noEdge;
}

MainWindow::Edge MainWindow::labelAt (juce::Point<int> p) const
{
    for (int i = 0; i < numEffectNodes; ++i)
        for (int j = 0; j < numEffectNodes; ++j)
            if (isConnected (i, j)
                && Geometry::distance (Geometry::labelPoint (nodeBoxes[(size_t) i], nodeBoxes[(size_t) j]), p) < Geometry::labelHitRadius)
                return { i, j };
    return noEdge;
}

void MainWindow::endGestures()
{
    heldLevel.release();
    heldX.release();
    heldY.release();
}

//==================================================================================================
void MainWindow::moved()
{
    juce::ResizableWindow::moved();
    windowManagerLimits.update();
}

void MainWindow::visibilityChanged()
{
    juce::ResizableWindow::visibilityChanged();
    windowManagerLimits.update();
}

void MainWindow::lookAndFeelChanged()
{
    juce::ResizableWindow::lookAndFeelChanged();
    windowManagerLimits.update();
}

void MainWindow::resized()
{
    juce::ResizableWindow::resized();
    windowManagerLimits.update();

    const auto w = getWidth(), h = getHeight();
    if (sizeApplied)
    {
        context.accessStateTree ([w, h] (juce::ValueTree& state) {
            auto node = EditorSettings::getOrCreateNode (state, EditorSettings::effectWindowNode);
            node.setProperty (EditorSettings::width, w, nullptr);
            node.setProperty (EditorSettings::height, h, nullptr);
        });
    }

    const auto scale = (float) (w / 1000.0);
    context.setEffectWindowScale (scale);
    const auto pageHeight = juce::jmin (h, (int) (scale * pageHeightAtRatioOne));
    effectPanel.setBounds (0, h - pageHeight, w, pageHeight);
}

void MainWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    computeGeometry();

    for (int j = 0; j < numEffectNodes; ++j)
    {
        const auto& b = nodeBoxes[(size_t) j];
        const auto colour = effectProcessData[(size_t) j].colour;
        const juce::Rectangle<int> box { b.x, b.y, b.width, b.height };

        g.setColour (colour);
        g.fillRect (box);
        g.setColour (colour.brighter (0.4f));
        g.drawRect (box, 1);
        if (j == hoverNode || j == connectSource)
        {
            g.setColour (colour);
            g.drawRect (box, 6);
        }
        if (j == highlightedNode)
        {
            g.setColour (colour.darker (0.4f));
            g.fillRect (box);
        }

        const auto cy = (float) Geometry::middleY (b);
        g.setColour (juce::Colours::orange);
        arrow (g, (float) b.x - 10.0f, cy, (float) b.x, cy);
        arrow (g, (float) (b.x + b.width), cy, (float) (b.x + b.width) + 15.0f, cy);
    }

    // The names shrink with the boxes, so "Decimator" still fits a box of the smallest window.
    g.setColour (juce::Colours::black);
    g.setFont (g.getCurrentFont().withHeight (boxNameHeight * juce::jmin (1.0f, context.getEffectWindowScale())));
    for (int j = 0; j < numEffectNodes; ++j)
    {
        const auto& b = nodeBoxes[(size_t) j];
        g.drawText (effectProcessData[(size_t) j].name, b.x, b.y, b.width, b.height, juce::Justification::centred, false);
    }

    g.setColour (juce::Colours::orange);
    if (connecting)
    {
        juce::Path band;
        band.startNewSubPath ((float) connectStart.x + 13.0f, (float) connectStart.y);
        band.cubicTo ((float) connectStart.x + 60.0f, (float) connectStart.y, (float) mousePosition.x - 60.0f,
                      (float) mousePosition.y, (float) mousePosition.x - 10.0f, (float) mousePosition.y);
        g.strokePath (band, juce::PathStrokeType (2.0f));
    }

    const auto& in = nodeBoxes[EffectNode::in];
    arrow (g, (float) in.x - 40.0f, (float) Geometry::middleY (in), (float) in.x, (float) Geometry::middleY (in));
    const auto& out = nodeBoxes[EffectNode::out];
    arrow (g, (float) (out.x + out.width), (float) Geometry::middleY (out), (float) (out.x + out.width) + 40.0f,
           (float) Geometry::middleY (out));

    for (int i = 0; i < numEffectNodes; ++i)
        for (int j = 0; j < numEffectNodes; ++j)
            if (isConnected (i, j))
                paintConnection (g, i, j);
}

void MainWindow::paintConnection (juce::Graphics& g, int from, int to)
{
    const auto& bi = nodeBoxes[(size_t) from];
    const auto& bj = nodeBoxes[(size_t) to];
    const auto layout = Geometry::layoutConnection (bi, bj);
    const auto v = level (from, to);

    const auto curveColour = juce::Colours::orange.withAlpha (Geometry::connectionAlpha (v));
    g.setColour (curveColour);
    g.strokePath (Geometry::connectionCurve (bi, bj), juce::PathStrokeType (2.0f));
    const auto yj = (float) Geometry::middleY (bj);
    arrow (g, (float) bj.x - 10.0f, yj, (float) bj.x, yj);

    g.setColour (juce::Colours::orange);
    const auto yi = (float) Geometry::middleY (bi);
    arrow (g, (float) (bi.x + bi.width), yi, (float) (bi.x + bi.width) + 15.0f, yi);
    g.fillEllipse (layout.dot().toFloat());

    const auto hovered = hoverEdge == Edge { from, to };
    const auto label = layout.labelArea();
    g.setColour (hovered ? juce::Colours::yellow : juce::Colours::yellow.withAlpha ((juce::uint8) 0x99));
    g.drawText (Geometry::levelText (v), label, juce::Justification::centred, true);

    if (hovered)
    {
        const auto cx = (float) label.getCentreX(), cy = (float) label.getCentreY();
        constexpr float radius = 15.0f;
        const juce::PathStrokeType stroke (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        juce::Path knob;
        knob.addCentredArc (cx, cy, radius, radius, 0.0f, knobStart, knobStart + v * 6.0f * 3.14f * 0.25f, true);
        g.setColour (juce::Colours::yellow);
        g.strokePath (knob, stroke);

        knob.addCentredArc (cx, cy, radius, radius, 0.0f, knobStart, knobEnd, true);
        g.setColour (juce::Colours::yellow.withAlpha ((juce::uint8) 0x80));
        g.strokePath (knob, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

//==================================================================================================
// The mouse handlers work on the boxes as the parameters place them now: a program, automation or
// a resize since the last paint must not leave a press hitting where a box used to be.
void MainWindow::mouseMove (const juce::MouseEvent& e)
{
    computeGeometry();
    mousePosition = e.getPosition();
    hoverEdge = labelAt (mousePosition);
    if (hoverEdge == noEdge)
        hoverNode = -1;
    repaint();
}

void MainWindow::mouseDown (const juce::MouseEvent& e)
{
    computeGeometry();
    highlightedNode = -1;
    const auto p = e.getPosition();

    for (int i = 0; i < numEffectNodes; ++i)
    {
        const auto& b = nodeBoxes[(size_t) i];
        if (Geometry::distance (Geometry::centre (b), p) <= Geometry::hitRadius)
        {
            selectedNode = i;
            effectPanel.setFocusEffect (i, true);
            if (e.mods.isRightButtonDown() && i >= 1 && i <= 10)
                effectPopup (i);
            return;
        }
        if (Geometry::distance (Geometry::outputSide (b), p) <= Geometry::hitRadius)
        {
            connecting = true;
            connectSource = i;
            connectStart = { b.x + b.width, Geometry::middleY (b) };
        }
    }

    if (e.mods.isRightButtonDown() && selectedNode == -1)
    {
        const auto near = connectionNear (p);
        if (near != noEdge)
        {
            conndeletePopup (near.first, near.second);
            repaint();
        }
    }

    volumeEdge = labelAt (p);
    if (volumeEdge != noEdge)
        volumeDragPoint = e.position;
}

void MainWindow::mouseDrag (const juce::MouseEvent& e)
{
    computeGeometry();
    if (volumeEdge.first != -1 && volumeEdge.second != -1)
    {
        if (auto* parameter = context.getConnectionLevelParameter (volumeEdge.first, volumeEdge.second))
        {
            const auto n = juce::jlimit (0.0f, 1.0f, parameter->getValue() + (volumeDragPoint.y - e.position.y) / levelDragRange);
            heldLevel.setNormalised (*parameter, n);
        }
        volumeDragPoint.y = e.position.y;
        repaint();
        return;
    }

    const auto p = e.getPosition();
    if (connecting)
    {
        mousePosition = p;
        const auto box = boxAt (p);
        repaint();
        if (box != -1)
        {
            hoverNode = box;
            return;
        }
    }

    if (selectedNode != -1)
    {
        auto& b = nodeBoxes[(size_t) selectedNode];
        const auto scale = context.getEffectWindowScale();
        if (p.x <= getWidth() - b.width / 2 && p.y <= getHeight() - b.height / 2 && scale > 0.0f)
        {
            b.x = p.x - b.width / 2;
            b.y = p.y - b.height / 2;

            // Positions are kept in unscaled units, so they mean the same at every window size.
            auto write = [scale] (HeldGesture& held, juce::RangedAudioParameter* parameter, int pixels) {
                if (parameter != nullptr)
                    held.setNormalised (*parameter, parameter->convertTo0to1 ((float) pixels / scale));
            };
            write (heldX, context.getNodeXParameter (selectedNode), b.x);
            write (heldY, context.getNodeYParameter (selectedNode), b.y);
            repaint();
        }
    }
}

void MainWindow::mouseDoubleClick (const juce::MouseEvent& e)
{
    computeGeometry();
    const auto label = labelAt (e.getPosition());
    if (label == noEdge)
        return;

    if (auto* parameter = context.getConnectionLevelParameter (label.first, label.second))
    {
        heldLevel.setNormalised (*parameter, parameter->getDefaultValue());
        heldLevel.release();
        repaint();
    }
}

void MainWindow::mouseUp (const juce::MouseEvent& e)
{
    computeGeometry();
    if (selectedNode != -1)
        effectPanel.setFocusEffect (selectedNode, false);

    selectedNode = -1;
    highlightedNode = -1;
    volumeEdge = noEdge;
    hoverEdge = noEdge;
    endGestures();

    if (connecting)
    {
        const auto target = boxAt (e.getPosition());
        // A connection that would close a loop is refused: the target already reaches the source.
        if (target != -1 && connectSource != -1 && ! checkmatrixLoops (target, connectSource))
        {
            rebuildWindowMatrix();
            windowMatrix[(size_t) connectSource][(size_t) target] = 1;
            windowMatrix[(size_t) target][(size_t) connectSource] = 0;
            windowMatrix[(size_t) connectSource][(size_t) connectSource] = 0;
            context.setConnections (windowMatrix);
        }
    }

    connecting = false;
    connectSource = -1;
    hoverNode = -1;
    repaint();
}

// The undo keys work here as in the editor: a routing edit is undone where it was made.
bool MainWindow::keyPressed (const juce::KeyPress& key) { return context.handleUndoKey (key); }

//==================================================================================================
juce::PopupMenu::Options MainWindow::menuOptions()
{
    windowLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::yellow);
    windowLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, popupBackground);
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withTargetScreenArea (getScreenBounds())
        .withMinimumWidth (menuMinimumWidth);
}

void MainWindow::effectPopup (int node)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&windowLookAndFeel);
    // The box the menu was opened on is ticked; choosing an item changes nothing.
    for (int i = 1; i <= 10; ++i)
        menu.addItem (i, effectProcessData[(size_t) i].name, true, i == node);

    juce::Component::SafePointer<MainWindow> safeThis (this);
    menu.showMenuAsync (menuOptions(), [safeThis] (int result) {
        if (safeThis != nullptr && result != 0)
            safeThis->repaint();
    });
}

void MainWindow::conndeletePopup (int from, int to)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&windowLookAndFeel);
    menu.addItem (1, "Delete");

    juce::Component::SafePointer<MainWindow> safeThis (this);
    menu.showMenuAsync (menuOptions(), [safeThis, from, to] (int result) {
        if (safeThis == nullptr || result == 0)
            return;

        // The parameters may have changed while the menu was open.
        safeThis->rebuildWindowMatrix();
        safeThis->windowMatrix[(size_t) from][(size_t) to] = 0;
        safeThis->windowMatrix[(size_t) to][(size_t) from] = 0;
        safeThis->context.setConnections (safeThis->windowMatrix);
        safeThis->repaint();
    });
}

//==================================================================================================
void MainWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &context.getWindowZoomBroadcaster())
    {
        // The same size and place in the window's own units, so the native window grows or shrinks,
        // within limits that allow its new size.
        windowManagerLimits.update();
        if (auto* peer = getPeer())
            peer->updateBounds();
        return;
    }

    repaint();
}

const EditorTheme& MainWindow::getEditorTheme() const noexcept { return context.getTheme(); }

float MainWindow::getDesktopScaleFactor() const
{
    return juce::ResizableWindow::getDesktopScaleFactor() * context.getWindowZoom();
}
