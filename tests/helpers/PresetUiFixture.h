#pragma once

#include "core/PluginProcessor.h"
#include "editor/panels/ControlPanel.h"
#include "helpers/BareXServer.h"
#include "helpers/GuiDriver.h"
#include "helpers/TemporaryFolder.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFile.h"
#include "presets/PresetStore.h"
#include "presets/ProgramLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// A store folder of its own for one test: the processor built inside the test keeps its banks
// there. The folder of the rest of the test binary is restored afterwards.
struct ScopedStoreFolder
{
    juce::File folder = nonexistentTemporaryFolder ("QuorlSynthPresetUi");
    juce::String previous = juce::SystemStats::getEnvironmentVariable (PresetStore::folderVariable, {});

    ScopedStoreFolder()
    {
        folder.createDirectory();
        setenv (PresetStore::folderVariable, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedStoreFolder()
    {
        if (previous.isEmpty())
            unsetenv (PresetStore::folderVariable);
        else
            setenv (PresetStore::folderVariable, previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File bank (const juce::String& name) const { return folder.getChildFile (name + ".json"); }
};

inline int cutoffColumn()
{
    const auto& rows = ProgramLayout::tableRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (juce::String (rows[i]->id) == "cutoff")
            return (int) i;
    return -1;
}

// Programs that each set "cutoff" to a value of their own, so the sound tells which one is applied.
inline float cutoffOfProgram (int index) { return 0.05f + 0.1f * (float) index; }

inline std::vector<QuorlSynthProgram> makePrograms (const juce::StringArray& names, const std::vector<bool>& mono = {})
{
    std::vector<QuorlSynthProgram> programs;
    for (int i = 0; i < names.size(); ++i)
    {
        auto program = FactoryPresets::createFactoryProgram (i % NUM_OF_DEFAULT_PRESET);
        program.name = names[i];
        auto table = program.getTableValues();
        table[(size_t) cutoffColumn()] = cutoffOfProgram (i);
        program.setTableValues (table);
        program.mono = (size_t) i < mono.size() && mono[(size_t) i];
        programs.push_back (program);
    }
    return programs;
}

inline juce::StringArray numberedNames (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}

inline juce::StringArray namesOf (const std::vector<QuorlSynthProgram>& programs)
{
    juce::StringArray names;
    for (const auto& program : programs)
        names.add (program.name);
    return names;
}

inline juce::StringArray namesOnDisk (const juce::File& bankFile) { return namesOf (PresetBankFile::read (bankFile)); }

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

inline juce::StringArray itemsOf (juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}

// Every parameter's normalised value, to tell whether anything changed.
inline std::vector<float> parameterSnapshot (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// A processor with the strip in a real window, as the editor would show it.
struct PresetUiTest : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE (displayReady) << "the GUI tests need a display (run them under xvfb-run)"; }

    // Builds the processor (which loads "Factory"), loads `bankName` when given, and opens the strip.
    void open (const juce::String& bankName = {})
    {
        processor = std::make_unique<QuorlSynthAudioProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 256);
        processor->prepareToPlay (48000.0, 256);
        if (bankName.isNotEmpty())
            processor->setAndGetPresetJson (bankName);

        // Where the editor puts the strip at its full size: the bottom right, with the dialogs
        // centred over the editor and clear of it.
        context = std::make_unique<EditorContext> (*processor);
        panel = std::make_unique<ControlPanel> (*context);
        editorStandIn.setSize (1150, 600);
        editorStandIn.addAndMakeVisible (*panel);
        panel->setBounds (915, 361, 235, 152);
        window = std::make_unique<juce::DocumentWindow> ("QuorlSynth", juce::Colours::black, 0);
        window->setContentNonOwned (&editorStandIn, true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);
        GuiDriver::pump (20);
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->clearContentComponent();
        panel.reset();
        window.reset();
        editorStandIn.removeAllChildren();
        context.reset();
        processor.reset();
        GuiDriver::pump (20);
    }

    juce::ComboBox& selector() { return *GuiDriver::findFirst<juce::ComboBox> (*panel); }

    juce::TextButton& button (const juce::String& text)
    {
        auto* found = GuiDriver::findTextButton (*panel, text);
        jassert (found != nullptr);
        return *found;
    }

    void choose (int itemId)
    {
        // What the selector's pop-up menu does with the item picked.
        selector().setSelectedId (itemId, juce::sendNotificationAsync);
        GuiDriver::pumpUntil ([&] { return processor->getCurrentProgram() == itemId; });
        GuiDriver::pump (10);
    }

    float raw (const juce::String& id) const { return processor->getValueTreeState().getRawParameterValue (id)->load(); }

    bool displayReady = prepareBareXServer(); // before JUCE looks at the X server
    juce::ScopedJuceInitialiser_GUI gui;
    ScopedStoreFolder store;
    std::unique_ptr<QuorlSynthAudioProcessor> processor;
    std::unique_ptr<EditorContext> context;
    juce::Component editorStandIn;
    std::unique_ptr<ControlPanel> panel;
    std::unique_ptr<juce::DocumentWindow> window;
};
