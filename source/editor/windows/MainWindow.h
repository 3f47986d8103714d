#pragma once

#include "parameters/ParametersData.h"
#include "editor/controls/HeldGesture.h"
#include "editor/lookandfeel/EditorTheme.h"
#include "editor/lookandfeel/MyLookAndFeelx.h"
#include "editor/panels/effects/EffectPanel.h"
#include "editor/views/EffectGraphGeometry.h"
#include "editor/windows/RoutingWatcher.h"
#include "editor/windows/WindowManagerLimits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class EditorContext;

// The "Effect Network" window: the routing graph above the strip of effect panels. The player
// moves boxes, drags connections from a box's output side onto another box, deletes them with a
// right-click and sets their levels by dragging the labels. Everything it shows and changes lives
// in the processor's parameters; the window keeps only the gesture in progress. It redraws when
// they move and writes them only for the player's own gestures.
class MainWindow : public juce::ResizableWindow,
                   public juce::ChangeListener,
                   public EditorTheme::Source
{
public:
    static constexpr int defaultWidth = 1000, defaultHeight = 600;
    static constexpr int minimumWidth = 750, minimumHeight = 450;

    explicit MainWindow (EditorContext& contextToUse);
    ~MainWindow() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    // On a level label: the level goes back to its default, as one host gesture.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // Drawn at the editor's zoom (the player's UI size times the host's scale).
    float getDesktopScaleFactor() const override;

    // True when `target` can be reached from `from` along the connections the parameters hold.
    bool checkmatrixLoops (int from, int target);
    void conndeletePopup (int from, int to);
    void effectPopup (int node);

    EffectPanel& getEffectPanel() noexcept { return effectPanel; }
    // The colours of the editor that owns this window.
    const EditorTheme& getEditorTheme() const noexcept override;

    // Set by the effect panels while the mouse is held on one of them.
    int highlightedNode = -1;

private:
    using Edge = std::pair<int, int>;
    static constexpr Edge noEdge { -1, -1 };

    void computeGeometry();
    void placeOnScreen();
    bool isConnected (int from, int to) const;
    float level (int from, int to) const;
    int boxAt (juce::Point<int> p) const;
    Edge connectionNear (juce::Point<int> p) const; // the first connection a right-click there hits
    Edge labelAt (juce::Point<int> p) const; // the connection whose level label lies there
    void rebuildWindowMatrix();
    void endGestures();
    void paintConnection (juce::Graphics& g, int from, int to);
    juce::PopupMenu::Options menuOptions();

    MyLookAndFeelx windowLookAndFeel;
    EditorContext& context;
    juce::Point<int> connectStart;
    juce::Point<int> mousePosition;
    int selectedNode = -1;
    int connectSource = -1;
    int hoverNode = -1;
    std::vector<effectData> nodeBoxes = std::vector<effectData> ((size_t) numEffectNodes);
    bool connecting = false;
    Edge volumeEdge = noEdge;
    Edge hoverEdge = noEdge;
    juce::Point<float> volumeDragPoint;
    std::vector<std::vector<int>> windowMatrix = std::vector<std::vector<int>> ((size_t) numEffectNodes, std::vector<int> ((size_t) numEffectNodes, 0));
    EffectPanel effectPanel { context };
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
    WindowManagerLimits windowManagerLimits { *this };

    HeldGesture heldLevel, heldX, heldY;
    bool sizeApplied = false; // the stored size is read before the first layout may overwrite it
    // Host automation, programs and undo move connections, levels and boxes without a word to the
    // editor: the window hears of it from the parameters.
    RoutingWatcher routingWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
