#pragma once

#include <juce_core/juce_core.h>

// The folder that holds the bank files and the program-table export, and the mapping from a
// user-typed name to a file in it.
//
// The folder is, in order of preference: the folder named by the environment variable
// QUORLSYNTH_PRESET_DIR; the plug-in's ".vst3" bundle folder (the standalone app: the folder of
// its executable) when it is writable; otherwise "QuorlSynth" in the user's application-data
// folder, which receives a copy of the bundle's factory bank the first time it is used.
class PresetStore
{
public:
    static constexpr const char* folderVariable = "QUORLSYNTH_PRESET_DIR";
    static constexpr const char* factoryBankFileName = "Factory.json";

    explicit PresetStore (const juce::File& storeFolder) : folder (storeFolder) {}

    static juce::File locateFolder();

    // The ".vst3" bundle that holds `binary`, or the folder of `binary` when it is in none.
    static juce::File installFolderFor (const juce::File& binary);

    // `typedName` made into a plain file name: path separators and characters a file name cannot
    // hold become "_", surrounding white space goes, and the length is capped. Empty when nothing
    // usable is left (an empty name, or one made only of dots).
    static juce::String legalFileName (const juce::String& typedName);

    const juce::File& getFolder() const noexcept { return folder; }

    // The full path of the child `name` of the folder; the folder itself for an empty name. A name
    // that cannot be made legal gives an empty path, never one outside the folder.
    juce::String getPresetFilePathName (const juce::String& name) const;

    // The file of the bank `bankName` (its name plus ".json"); an invalid file when refused.
    juce::File getBankFile (const juce::String& bankName) const;

private:
    juce::File folder;
};
