// Labels: gui
#include "helpers/EditorTestWindow.h"
#include "helpers/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
struct TuningEditor : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (hasDisplay) << "the GUI tests need a display (run them under xvfb-run)";
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    const bool hasDisplay = prepareBareXServer(); // before JUCE opens its own connection
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quorlsynth-tuning-" + juce::String (juce::Random::getSystemRandom().nextInt64())) };
};
} // namespace

// The menu's choices as the file chooser's callback delivers them: the description shows while a
// scale plays, a refused file says which line is wrong and changes nothing, the chooser opens where
// the last file was, and "Standard tuning" goes back.
TEST_F (TuningEditor, TheTopBarLoadsShowsAndResetsTheTuning)
{
    EditorTestWindow window (harness.processor);
    ASSERT_TRUE (window.isOpen());
    auto* bar = dynamic_cast<TuningBar*> (&window.panel ("tuningBar"));
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getShownDescription(), "");

    const auto scale = write ("pelog.scl", "! pelog.scl\nPelog, seven tones\n7\n120.0\n270.0\n540.0\n670.0\n785.0\n950.0\n2/1\n");
    EXPECT_EQ (bar->loadFile (TuningBar::loadScaleItem, scale), "");
    EXPECT_EQ (bar->getShownDescription(), "Pelog, seven tones");
    EXPECT_EQ (harness.processor.getTuning().current().getScaleText(), scale.loadFileAsString());

    const auto badMap = write ("bad.kbm", "12\n0\n127\n60\n69\n440.0\n7\n0\n1\n9\n");
    EXPECT_TRUE (bar->loadFile (TuningBar::loadMapItem, badMap).startsWith ("Keyboard map, line 10: "));
    EXPECT_EQ (bar->getShownDescription(), "Pelog, seven tones");
    EXPECT_EQ (harness.processor.getTuning().current().getMapText(), "");
    EXPECT_EQ (window->getContext().getLastTuningFolder(), folder);

    bar->chooseMenuItem (TuningBar::standardItem);
    EXPECT_TRUE (harness.processor.getTuning().current().isStandard());
    EXPECT_EQ (bar->getShownDescription(), "");

    // A tuning restored by the host shows too.
    ASSERT_EQ (harness.processor.getTuning().loadScale (scale.loadFileAsString()), "");
    EXPECT_TRUE (GuiDriver::pumpUntil ([&] { return bar->getShownDescription() == "Pelog, seven tones"; }));
}
