#pragma once

#include <juce_core/juce_core.h>

// Lists the banks in a folder: the ".json" files directly in it whose second line names the bank
// key (JUCE's JSON layout puts it there), plus the legacy bank whatever its content. Names come
// without the extension, in directory-listing order.
juce::StringArray findPresetBanks (const juce::File& folder);

// Whether a new bank may take this name (its file being the name plus ".json"): the scan must list
// it again, so that it can be chosen and deleted. Also refuses what is really the typed file name
// of a bank that cannot exist: ".json" (no name), "..json" ("."), "...json" ("..").
bool isListableBankName (const juce::String& name);
