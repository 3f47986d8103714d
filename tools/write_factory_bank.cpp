// Writes the factory bank ("Factory.json") into a folder, through the same code as the plug-in's
// factory reset, so a freshly built or installed plug-in lists its factory programs at once.
//
// Usage: write_factory_bank <folder>
// The folder is created if needed; the exit code is 0 on success.

#include "presets/FactoryPresets.h"
#include "presets/PresetStore.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: write_factory_bank <folder>\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    if (! FactoryPresets::writeFactoryBank (folder))
    {
        std::cerr << "write_factory_bank: cannot write "
                  << folder.getChildFile (PresetStore::factoryBankFileName).getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
