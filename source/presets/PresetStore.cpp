#include "presets/PresetStore.h"

namespace
{
juce::File userStoreFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("QuorlSynth");
}

// A fresh install in a read-only place still lists the factory sounds: the per-user folder starts
// with the bank shipped in the bundle.
void seedFactoryBank (const juce::File& from, const juce::File& to)
{
    const auto shipped = from.getChildFile (PresetStore::factoryBankFileName);
    const auto target = to.getChildFile (PresetStore::factoryBankFileName);

    if (shipped.existsAsFile() && ! target.exists() && to.createDirectory().wasOk())
        shipped.copyFileTo (target);
}
} // namespace

juce::File PresetStore::installFolderFor (const juce::File& binary)
{
    for (auto f = binary; f.getFullPathName().isNotEmpty() && f != f.getParentDirectory(); f = f.getParentDirectory())
        if (f.hasFileExtension (".vst3") && f.isDirectory())
            return f;

    return binary.isDirectory() ? binary : binary.getParentDirectory();
}

juce::File PresetStore::locateFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable (folderVariable, {}).trim();
    if (overridden.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (overridden);

    const auto install = installFolderFor (juce::File::getSpecialLocation (juce::File::currentApplicationFile));
    if (install.isDirectory() && install.hasWriteAccess())
        return install;

    const auto user = userStoreFolder();
    seedFactoryBank (install, user);
    return user;
}

juce::String PresetStore::legalFileName (const juce::String& typedName)
{
    static const juce::String illegal ("/\\:*?\"<>|");

    juce::String legal;
    for (auto p = typedName.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        legal << ((c < 0x20 || c == 0x7f || illegal.containsChar (c)) ? juce::juce_wchar ('_') : c);
    }

    legal = legal.trim();

    // Ext4 and most other file systems allow 255 bytes per name; leave room for an extension.
    constexpr size_t maximumBytes = 200;
    while (legal.getNumBytesAsUTF8() > maximumBytes)
        legal = legal.dropLastCharacters (1);

    if (legal.removeCharacters (".").isEmpty())
        return {};

    // A leading "~" would make the name read as a path from a home folder.
    if (legal.startsWithChar ('~'))
        legal = "_" + legal.substring (1);

    return legal;
}

juce::String PresetStore::getPresetFilePathName (const juce::String& name) const
{
    if (name.isEmpty())
        return folder.getFullPathName();

    const auto legal = legalFileName (name);
    if (legal.isEmpty())
        return {};

    const auto child = folder.getChildFile (legal);
    return child.getParentDirectory() == folder ? child.getFullPathName() : juce::String();
}

juce::File PresetStore::getBankFile (const juce::String& bankName) const
{
    const auto legal = legalFileName (bankName);
    if (legal.isEmpty())
        return {};

    const auto path = getPresetFilePathName (legal + ".json");
    return path.isEmpty() ? juce::File() : juce::File (path);
}
