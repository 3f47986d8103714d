// Labels: gui
// The editor's size and colours live in the host's project: what one editor leaves behind, a
// reloaded project shows again. Everything goes through the built VST3 bundle; the plug-in's
// window is read back from the X server as the player sees it.

#include "HostedPlugin.h"
#include "helpers/BareXServer.h"
#include "hosting/PluginOwnState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// The host's window with the plug-in's editor in it.
struct HostWindow
{
    explicit HostWindow (juce::AudioPluginInstance& pluginToUse) : plugin (pluginToUse)
    {
        editor.reset (plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return;
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        settle();
    }

    ~HostWindow()
    {
        // JUCE's X embedding (the host side of the plug-in's window) answers a resize of the
        // plug-in's window with a message that points back at itself: such messages must be handled
        // while it still exists, before and after the editor leaves the window.
        settle (200);
        window.clearContentComponent();
        settle (200);
        editor.reset();
    }

    void resizeEditor (int width, int height)
    {
        editor->setSize (width, height);
        settle();
    }

    static void settle (int milliseconds = 300) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    // The colour on screen at a point of the editor, from the X server (the plug-in draws into a
    // window of its own inside the host's).
    juce::Colour pixelAt (juce::Point<int> inEditor) const
    {
        static Display* const display = XOpenDisplay (nullptr);
        const auto at = window.getLocalPoint (editor.get(), inEditor);
        const auto handle = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
        auto* image = XGetImage (display, handle, at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return {};
        const auto pixel = XGetPixel (image, 0, 0);
        XDestroyImage (image);
        return juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff), (juce::uint8) (pixel & 0xff));
    }

    // The plug-in paints on a message thread of its own: the colour a point shows once painting
    // has caught up (or what it shows after a few seconds).
    juce::Colour settledPixelAt (juce::Point<int> inEditor, juce::Colour expected) const
    {
        auto seen = pixelAt (inEditor);
        for (int attempt = 0; attempt < 50 && seen != expected; ++attempt)
        {
            settle (100);
            seen = pixelAt (inEditor);
        }
        return seen;
    }

    juce::AudioPluginInstance& plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window { "Host", juce::Colours::black, 0 };
};

// A point inside the title bar of the first oscillator's knob group, painted in the main colour.
juce::Point<int> titleBarOfOsc1 (int editorWidth) { return { 150, (int) (30 * editorWidth / 1150.0) + 16 }; }
} // namespace

TEST (HostedEditor, SizeAndColoursTravelWithTheHostState)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    auto first = hosted::load();
    ASSERT_NE (first, nullptr);
    first->prepareToPlay (48000.0, 256);

    {
        HostWindow host (*first);
        ASSERT_NE (host.editor, nullptr);
        EXPECT_EQ (host.editor->getWidth(), 1150);
        EXPECT_EQ (host.editor->getHeight(), 600);
        EXPECT_EQ (host.settledPixelAt (titleBarOfOsc1 (1150), juce::Colour (0xFF0A0A0A)), juce::Colour (0xFF0A0A0A)) << "a new project's main colour";

        host.resizeEditor (1600, 900);
        EXPECT_EQ (host.editor->getWidth(), 1150) << "never larger than the design size";
        EXPECT_EQ (host.editor->getHeight(), 600);
        host.resizeEditor (920, 480);
        EXPECT_EQ (host.editor->getWidth(), 920);
        EXPECT_EQ (host.editor->getHeight(), 480);
    }

    auto state = PluginOwnState::read (*first);
    ASSERT_NE (state, nullptr);
    auto* size = state->getChildByName ("lastSizeMainWindow");
    ASSERT_NE (size, nullptr);
    EXPECT_EQ (size->getIntAttribute ("width"), 920);
    EXPECT_EQ (size->getIntAttribute ("height"), 480);
    auto* colours = state->getChildByName ("lastSizeEffectWindow");
    ASSERT_NE (colours, nullptr);

    // The colours a colour choice leaves in the project.
    colours->setAttribute ("colourMainR", 200);
    colours->setAttribute ("colourMainG", 40);
    colours->setAttribute ("colourMainB", 90);
    colours->setAttribute ("myFromDrawBackgroundColour", 0.0);

    auto second = hosted::load();
    ASSERT_NE (second, nullptr);
    second->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (PluginOwnState::write (*second, *state));
    {
        HostWindow host (*second);
        ASSERT_NE (host.editor, nullptr);
        EXPECT_EQ (host.editor->getWidth(), 920);
        EXPECT_EQ (host.editor->getHeight(), 480);
        const juce::Colour chosen ((juce::uint8) 200, (juce::uint8) 40, (juce::uint8) 90);
        EXPECT_EQ (host.settledPixelAt (titleBarOfOsc1 (920), chosen), chosen);
    }

    const auto again = PluginOwnState::read (*second);
    ASSERT_NE (again, nullptr);
    ASSERT_NE (again->getChildByName ("lastSizeEffectWindow"), nullptr);
    EXPECT_EQ (again->getChildByName ("lastSizeEffectWindow")->getIntAttribute ("colourMainR"), 200);
    EXPECT_EQ (again->getChildByName ("lastSizeMainWindow")->getIntAttribute ("width"), 920);
}

// The player's UI size travels with the project, and a VST3 host's scale factor (its content
// scale, which the host-side view hands on) multiplies it: the host's window follows both.
TEST (HostedEditor, TheProjectsUiSizeAndTheHostsScaleBothSizeTheHostsWindow)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    const auto isAbout = [] (const juce::Component& c, int width, int height) {
        return std::abs (c.getWidth() - width) <= 1 && std::abs (c.getHeight() - height) <= 1;
    };
    const auto windowSize = [] (const juce::Component& c) { return juce::String (c.getWidth()) + " x " + juce::String (c.getHeight()); };

    for (const auto format : { hosted::Format::vst3, hosted::Format::lv2 })
    {
        SCOPED_TRACE (hosted::nameOf (format));
        auto first = hosted::load (format);
        ASSERT_NE (first, nullptr);
        auto state = PluginOwnState::read (*first);
        ASSERT_NE (state, nullptr);
        state->createNewChildElement ("UiSize")->setAttribute ("percent", 150);
        ASSERT_TRUE (PluginOwnState::write (*first, *state));

        auto second = hosted::reloaded (*first, hosted::bundle (format));
        ASSERT_NE (second, nullptr);
        HostWindow host (*second);
        ASSERT_NE (host.editor, nullptr);
        EXPECT_TRUE (isAbout (*host.editor, 1725, 900)) << windowSize (*host.editor);

        if (format == hosted::Format::vst3)
        {
            host.editor->setScaleFactor (2.0f);
            HostWindow::settle();
            EXPECT_TRUE (isAbout (*host.editor, 3450, 1800)) << windowSize (*host.editor);
            host.editor->setScaleFactor (1.0f);
            HostWindow::settle();
            EXPECT_TRUE (isAbout (*host.editor, 1725, 900)) << windowSize (*host.editor);
        }
    }
}
