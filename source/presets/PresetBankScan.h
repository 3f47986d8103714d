#pragma once

#include <juce_core/juce_core.h>

// Lists the banks in a folder: the ".json" files directly in it whose second line names the bank
// key (JUCE's JSON layout puts it there), plus the legacy bank whatever its content. Names come
// without the extension, in directory-listing order.
juce::StringArray findPresetBanks (const juce::File& folder);
