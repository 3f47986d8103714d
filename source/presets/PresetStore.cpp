#include "presets/PresetStore.h"

#include <juce_events/juce_events.h>

namespace
{
juce::File userStoreFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("QuorlSynth");
}

// The file that holds the plug-in's code. In the standalone app JUCE names the executable after
// argv[0], which is a bare name when a shell found the app on the PATH (and so would point into
// the working folder) and the link's name when started through a link: the kernel knows better.
juce::File pluginBinary()
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
    {
        const auto executable = juce::File ("/proc/self/exe").getLinkedTarget();
        if (executable.existsAsFile())
            return executable;
    }
    return juce::File::getSpecialLocation (juce::File::currentApplicationFile);
}
} // namespace

// A fresh install in a read-only place still lists the factory sounds: the per-user folder starts
// with the bank shipped in the bundle. A 0-byte bank there holds nothing of the user's (even an
// empty bank has its document); it is what an instance leaves when it ran once without a shipped
// bank, and it would otherwise hide the factory sounds from every later instance and host.
void PresetStore::seedFactoryBank (const juce::File& from, const juce::File& to)
{
    const auto shipped = from.getChildFile (factoryBankFileName);
    const auto target = to.getChildFile (factoryBankFileName);
    const auto nothingKept = ! target.exists() || (target.existsAsFile() && target.getSize() == 0);

    if (shipped.existsAsFile() && shipped.getSize() > 0 && nothingKept && to.createDirectory().wasOk())
        shipped.copyFileTo (target);
}

juce::File PresetStore::installFolderFor (const juce::File& binary)
{
    for (auto f = binary; f.getFullPathName().isNotEmpty() && f != f.getParentDirectory(); f = f.getParentDirectory())
        if (f.hasFileExtension (".vst3;.lv2") && f.isDirectory())
            return f;

    return binary.isDirectory() ? binary : binary.getParentDirectory();
}

juce::File PresetStore::locateFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable (folderVariable, {}).trim();
    if (overridden.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (overridden);

    const auto install = installFolderFor (pluginBinary());
    if (install.isDirectory() && install.hasWriteAccess())
        return install;

    const auto user = userStoreFolder();
    seedFactoryBank (install, user);
    return user;
}

juce::String PresetStore::legalFileName (const juce::String& name)
{
    // Linux file names may hold anything but "/" and NUL (which a juce::String cannot hold), up to
    // 255 bytes. Every other name is kept exactly, so a bank file found in the folder is read,
    // written and deleted under its own name.
    constexpr size_t maximumBytes = 255;

    if (name.isEmpty() || name == "." || name == ".." || name.containsChar ('/') || name.getNumBytesAsUTF8() > maximumBytes)
        return {};

    return name;
}

juce::String PresetStore::getPresetFilePathName (const juce::String& name) const
{
    if (name.isEmpty())
        return folder.getFullPathName();

    const auto legal = legalFileName (name);
    if (legal.isEmpty())
        return {};

    // Not getChildFile: it reads a name starting with "~" as a path from a home folder.
    const juce::File child (folder.getFullPathName() + juce::File::getSeparatorString() + legal);
    return child.getParentDirectory() == folder && child.getFileName() == legal ? child.getFullPathName() : juce::String();
}

juce::File PresetStore::getBankFile (const juce::String& bankName) const
{
    if (legalFileName (bankName).isEmpty())
        return {};

    const auto path = getPresetFilePathName (bankName + ".json");
    return path.isEmpty() ? juce::File() : juce::File (path);
}
