#pragma once

#include <juce_core/juce_core.h>

// The folder that holds the bank files and the program-table export, and the files of bank names
// in it.
//
// The folder is, in order of preference: the folder named by the environment variable
// QUORLSYNTH_PRESET_DIR; the plug-in's ".vst3" or ".lv2" bundle folder (the standalone app: the
// folder of its executable) when it is writable; otherwise "QuorlSynth" in the user's
// application-data folder, which receives a copy of the bundle's factory bank the first time it
// is used.
class PresetStore
{
public:
    static constexpr const char* folderVariable = "QUORLSYNTH_PRESET_DIR";
    static constexpr const char* factoryBankFileName = "Factory.json";

    explicit PresetStore (const juce::File& storeFolder) : folder (storeFolder) {}

    static juce::File locateFolder();

    // The ".vst3" or ".lv2" bundle that holds `binary`, or the folder of `binary` when it is in
    // none.
    static juce::File installFolderFor (const juce::File& binary);

    // Gives a per-user folder the factory bank shipped in the install folder, unless the user's
    // folder already holds one with anything in it.
    static void seedFactoryBank (const juce::File& installFolder, const juce::File& userFolder);

    // `name` itself when it can be a file name inside the folder, else empty: an empty name, "."
    // or "..", a name holding "/", or one longer than a file name may be.
    static juce::String legalFileName (const juce::String& name);

    const juce::File& getFolder() const noexcept { return folder; }

    // The full path of the child `name` of the folder; the folder itself for an empty name. A name
    // that cannot be a file name there gives an empty path, never one outside the folder.
    juce::String getPresetFilePathName (const juce::String& name) const;

    // The file of the bank `bankName` (its name plus ".json"); an invalid file when refused.
    juce::File getBankFile (const juce::String& bankName) const;

private:
    juce::File folder;
};
