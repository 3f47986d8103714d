#pragma once

#include <juce_core/juce_core.h>

// Lists the banks in a folder: the regular ".json" files directly in it whose second line names
// the bank key (JUCE's JSON layout puts it there) or whose object opens with that key (a bank
// written on one line), plus the legacy bank whatever its content. Only the start of each file is
// read. Names come without the extension, in directory-listing order; a file whose name is not
// valid UTF-8 is left out, since no bank name could lead back to it.
juce::StringArray findPresetBanks (const juce::File& folder);

// Whether a new bank may take this name (its file being the name plus ".json"): the scan must list
// it again, so that it can be chosen and deleted. Also refuses what is really the typed file name
// of a bank that cannot exist: ".json" (no name), "..json" ("."), "...json" ("..").
bool isListableBankName (const juce::String& name);
