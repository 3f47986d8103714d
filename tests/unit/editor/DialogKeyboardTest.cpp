// Labels: gui threaded
#include "editor/controls/SliderGroup.h"
#include "editor/panels/ControlPanel2.h"
#include "editor/windows/MainWindow.h"
#include "editor/windows/PresetPanelWindow.h"
#include "helpers/EditorTestWindow.h"
#include "helpers/PresetUiFixture.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/RealXInput.h"
#include "helpers/ScopedWindowManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

// A player opens a dialog with a text field and types at once, without clicking into the field.
// Under a window manager the dialog's window gets the keyboard focus some time after it appears,
// and keys typed meanwhile go to the window that had it; here openbox manages the windows and the
// keys and clicks come through XTest, as a player's do, so that race is the real one.
using namespace GuiDriver;

namespace
{
// How long a window may take to appear, be placed or take the focus. Only a hang waits this long;
// under the sanitizers, on a loaded machine, openbox and the test's windows can take seconds.
constexpr int slowDesktopMs = 20000;

struct DialogKeyboard : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
        ASSERT_TRUE (RealXInput::isAvailable()) << "the X server has no XTest extension";
        windowManager = std::make_unique<ScopedWindowManager>();
        ASSERT_TRUE (windowManager->isRunning()) << "openbox did not start (scripts/setup installs it): " << windowManager->describe();

        harness = std::make_unique<ProcessorHarness>();
        window = std::make_unique<EditorTestWindow> (harness->processor);
        ASSERT_TRUE (window->isOpen());
        dynamic_cast<ControlPanel2&> (window->panel ("effectMixStrip")).getEffectWindow()->setVisible (false);
        ASSERT_TRUE (pumpUntil ([&] { return RealXInput::isOnScreen (window->get()); }, slowDesktopMs))
            << "the editor's window never came on screen: " << RealXInput::describeWindow (window->get()) << "; "
            << windowManager->describe();
        pump (100);
        ASSERT_NO_FATAL_FAILURE (focusEditor());
        pump (100);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeBankPanels();
        window.reset();
        harness.reset();
        pump (50);
        windowManager.reset();
    }

    // The player clicks into the editor (its title, where a click changes nothing) to work in it.
    void focusEditor()
    {
        if (! editorHasTheKeyboard())
            RealXInput::click (window->panel ("titleLabel"));
        ASSERT_TRUE (pumpUntil ([&] { return editorHasTheKeyboard(); }, slowDesktopMs)) << "the editor never took the focus";
    }

    bool editorHasTheKeyboard() const
    {
        auto* peer = window->get().getPeer();
        return RealXInput::isOnScreen (window->get()) && peer != nullptr && peer->isFocused();
    }

    // clang-format off
    juce::Button& editorButton (const juce::String& panelId, const juce::String& prefix) const
    {
        for (auto* c : findAll (window->panel (panelId), [&] (juce::Component& b)
                                { return dynamic_cast<juce::TextButton*> (&b) != nullptr
                                         && static_cast<juce::TextButton&> (b).getButtonText().startsWith (prefix); }))
            return *static_cast<juce::Button*> (c);
        throw std::runtime_error ("no button " + prefix.toStdString());
    }
    // clang-format on

    static void closeBankPanels()
    {
        for (auto* panelWindow : desktopWindows<PresetPanelWindow>())
            panelWindow->closeButtonPressed();
        pump (50);
    }

    static bool isMenuOpen()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && dynamic_cast<juce::AlertWindow*> (modal) == nullptr;
    }

    // What a player does to bring each dialog up, with the mouse and the keyboard on the X server.
    // The last gesture, the one that opens the dialog, leaves the application to it (`then`).
    void openSavePreset (RealXInput::Then then) { RealXInput::click (editorButton ("presetControlPanel", "Save Preset"), 1, then); }

    // clang-format off
    void openNewBank (RealXInput::Then then)
    {
        // The last round's browser goes only once its window is gone; until then it could be the
        // window found below, and the click would go to a window on its way out.
        ASSERT_TRUE (pumpUntil ([] { return desktopWindows<PresetPanelWindow>().empty(); }, slowDesktopMs))
            << "the last bank browser never closed";
        RealXInput::click (editorButton ("presetControlPanel", "Bank"));
        PresetPanelWindow* panelWindow = nullptr;
        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto windows = desktopWindows<PresetPanelWindow>();
            panelWindow = windows.empty() ? nullptr : windows.back();
            // Not its focus: a window manager may withhold that from a window that took long to
            // come (openbox's focus-stealing guard, on a loaded machine); the click gives it.
            return panelWindow != nullptr && RealXInput::isOnScreen (*panelWindow);
        }, slowDesktopMs)) << "the bank browser never came up: "
                           << (panelWindow != nullptr ? RealXInput::describeWindow (*panelWindow) : juce::String ("no window"));
        pump (100);
        auto* newBank = findTextButton (*panelWindow->getPanel(), "New Bank");
        ASSERT_NE (newBank, nullptr);
        // Aimed where the X server has the window: the window manager places a new window after
        // it maps it, and JUCE hears of the move a moment later.
        RealXInput::clickOnScreen (*newBank, 1, then);
    }
    // clang-format on

    void openEnterValue (RealXInput::Then then)
    {
        RealXInput::click (dynamic_cast<SliderGroup&> (window->panel ("ampEnvelope1")).getKnob (0), 3);
        ASSERT_TRUE (pumpUntil ([] { return isMenuOpen(); })) << "the knob's menu did not open";
        pump (100);
        RealXInput::tap ("Down"); // the first item, "Enter value…"
        RealXInput::tap ("Return", then);
    }

    // Types `text` as a player who hits a wrong key at its end and takes it back (a digit, which
    // would change a typed value too).
    static void typeWithATypo (const juce::String& text)
    {
        RealXInput::type (text + "9");
        RealXInput::tap ("BackSpace");
    }

    float attack() const { return harness->processor.getValueTreeState().getRawParameterValue ("attackEnvAmp")->load(); }

    bool savedAsPreset (const juce::String& name) const
    {
        for (const auto& file : store.folder.findChildFiles (juce::File::findFiles, false, "*.json"))
            if (namesOnDisk (file).contains (name))
                return true;
        return false;
    }

    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    juce::ScopedJuceInitialiser_GUI gui;
    ScopedStoreFolder store; // before the processor, which keeps its banks there
    std::unique_ptr<ScopedWindowManager> windowManager;
    std::unique_ptr<ProcessorHarness> harness;
    std::unique_ptr<EditorTestWindow> window;
};
} // namespace

// Every dialog with a text field, opened five times in a row and typed into at once, without a
// click into the field: the keys land in the field every time, replacing the suggested text, a
// wrong key is taken back with BackSpace, and Return takes what was typed. The player starts typing the moment the dialog is on the screen, or
// even before, while a busy desktop has not yet shown it: those first keys must not be lost either.
TEST_F (DialogKeyboard, TypingIntoAFreshlyOpenedDialogReachesItsFieldEveryTime)
{
    enum class Moment
    {
        onceOnScreen,
        beforeItIsShown
    };
    struct Case
    {
        const char* dialog;
        Moment moment;
        std::function<void (RealXInput::Then)> open;
        std::function<juce::String (int round)> text;
        std::function<bool (const juce::String& typed)> tookIt;
    };

    const auto presetName = [] (int round) { return "quick " + juce::String (round); };
    const auto bankName = [] (int round) { return "fast " + juce::String (round); };
    const auto value = [] (int round) { return juce::String (1.0 + 0.01 * round, 2) + " s"; };
    const auto saved = [&] (const juce::String& name) { return savedAsPreset (name); };
    const auto bankMade = [&] (const juce::String& name) { return store.bank (name).existsAsFile(); };
    const auto valueSet = [&] (const juce::String& typed) { return std::abs (attack() - typed.getFloatValue()) < 1.0e-4f; };

    const Case cases[] {
        { "Save Preset", Moment::onceOnScreen, [&] (auto then) { openSavePreset (then); }, presetName, saved },
        { "New Bank", Moment::onceOnScreen, [&] (auto then) { openNewBank (then); }, bankName, bankMade },
        { "Enter value", Moment::onceOnScreen, [&] (auto then) { openEnterValue (then); }, value, valueSet },
        { "Save Preset", Moment::beforeItIsShown, [&] (auto then) { openSavePreset (then); }, presetName, saved },
        { "New Bank", Moment::beforeItIsShown, [&] (auto then) { openNewBank (then); }, bankName, bankMade },
        { "Enter value", Moment::beforeItIsShown, [&] (auto then) { openEnterValue (then); }, value, valueSet },
    };
    constexpr int opensPerDialog = 5;

    int round = 0;
    for (const auto& c : cases)
    {
        const auto early = c.moment == Moment::beforeItIsShown;
        SCOPED_TRACE (juce::String (c.dialog) + (early ? ", typing before it is shown" : ", typing once it is on the screen"));
        juce::StringArray lost;

        for (int open = 0; open < opensPerDialog; ++open)
        {
            const auto text = c.text (++round);
            ASSERT_TRUE (pumpUntil ([&] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
            ASSERT_NO_FATAL_FAILURE (focusEditor());

            juce::AlertWindow* alert = nullptr;
            const auto dialogIsUp = [&] {
                alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                return alert != nullptr && (early || RealXInput::isOnScreen (*alert));
            };

            if (early)
            {
                // The window manager takes the opening click (raising and focusing the window under
                // it) before it is held back; the application has not seen the click yet.
                c.open (RealXInput::Then::applicationIsBusy);
                if (HasFatalFailure())
                    return;
                juce::Thread::sleep (150);
                windowManager->hold();
                ASSERT_TRUE (pumpUntil (dialogIsUp, slowDesktopMs)) << "no dialog came up";

                // Half the text goes in while the dialog is not yet shown, the rest once it is.
                const auto half = text.length() / 2;
                typeWithATypo (text.substring (0, half));
                ASSERT_FALSE (RealXInput::hasXFocus (*alert)) << "the dialog had the focus before it was shown";
                windowManager->resume();
                ASSERT_TRUE (pumpUntil ([&] { return RealXInput::isOnScreen (*alert) && alert->getPeer()->isFocused(); }, slowDesktopMs))
                    << "the dialog never came up with the focus";
                RealXInput::type (text.substring (half));
            }
            else
            {
                c.open (RealXInput::Then::applicationRuns);
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE (pumpUntil (dialogIsUp, slowDesktopMs)) << "no dialog came up";
                typeWithATypo (text);
            }

            juce::Component::SafePointer<juce::AlertWindow> dialog (alert);
            RealXInput::tap ("Return");
            if (! pumpUntil ([&] { return dialog == nullptr; }))
            {
                lost.add (text + " (the dialog stayed open)");
                delete dialog.getComponent();
            }
            else if (! c.tookIt (text))
            {
                lost.add (text);
            }
            pump (50);
            closeBankPanels();
        }

        EXPECT_TRUE (lost.isEmpty()) << lost.size() << " of " << opensPerDialog << " typed texts did not arrive: "
                                     << lost.joinIntoString (", ");
    }
}
