#include "presets/PresetBankScan.h"

#include "parameters/ParametersData.h"
#include "presets/BankFileBytes.h"
#include "presets/PresetBankFormat.h"
#include "presets/PresetStore.h"

#include <dirent.h>
#include <string>
#include <string_view>

namespace
{
// The bank key comes right at the start of every bank, on its second line or, in a bank written
// on one line, after the opening brace: the start of a file tells, however long the file is.
constexpr size_t bytesLookedAt = 4096;

bool isWhitespace (char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The second line, split as juce::InputStream::readNextLine splits lines (at a zero byte, "\n",
// "\r" or "\r\n"). Kept as bytes: a scan meets arbitrary files, and only an ASCII key is looked for.
std::string_view secondLine (std::string_view start)
{
    const auto endOfLine = [&] (size_t from) {
        auto end = from;
        while (end < start.size() && start[end] != 0 && start[end] != '\n' && start[end] != '\r')
            ++end;
        return end;
    };

    const auto first = endOfLine (0);
    auto next = first + 1;
    if (first < start.size() && start[first] == '\r' && next < start.size() && start[next] == '\n')
        ++next;

    return next < start.size() ? start.substr (next, endOfLine (next) - next) : std::string_view();
}

// Whether the text (up to its first zero byte, where readers stop) opens an object whose first key
// is the bank key, on one line or on several.
bool opensWithBankKey (std::string_view start, std::string_view key)
{
    size_t i = 0;
    const auto skip = [&] { while (i < start.size() && isWhitespace (start[i])) ++i; };

    skip();
    if (i >= start.size() || start[i++] != '{')
        return false;
    skip();
    return start.substr (i, key.size() + 2) == "\"" + std::string (key) + "\"";
}

bool looksLikeBank (std::string_view start, const juce::String& name)
{
    const std::string_view key = pluginPresetFileCheckName.toRawUTF8();
    return name == PresetBankFormat::legacyBankName
        || secondLine (start).find (key) != std::string_view::npos
        || opensWithBankKey (start.substr (0, start.find ('\0')), key);
}
} // namespace

bool isListableBankName (const juce::String& name)
{
    if (name.isEmpty() || name == ".json")
        return false;

    if (name.endsWithIgnoreCase (".json"))
    {
        const auto stem = name.dropLastCharacters (5);
        if (stem.isEmpty() || stem == "." || stem == "..")
            return false;
    }

    return true;
}

juce::StringArray findPresetBanks (const juce::File& folder)
{
    juce::StringArray banks;
    const PresetStore store (folder);

    // The raw entries, not juce::File's: a name that is not valid UTF-8 comes back from JUCE
    // changed, and a bank listed under it would load another (missing) file and save into a new one.
    auto* directory = ::opendir (folder.getFullPathName().toRawUTF8());
    if (directory == nullptr)
        return banks;

    while (const auto* entry = ::readdir (directory))
    {
        const std::string_view rawName (entry->d_name);
        constexpr std::string_view extension (".json");
        if (rawName.size() < extension.size() || rawName.substr (rawName.size() - extension.size()) != extension)
            continue;

        const auto fileName = juce::String::fromUTF8 (rawName.data(), (int) rawName.size());
        if (! juce::CharPointer_UTF8::isValidString (rawName.data(), (int) rawName.size())
            || std::string_view (fileName.toRawUTF8()) != rawName)
            continue;

        // Not getChildFile: it reads a name starting with "~" as a path from a home folder.
        const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
        const auto name = file.getFileNameWithoutExtension();
        if (name == ".json" || store.getBankFile (name) != file)
            continue;

        const auto start = BankFileBytes::readStart (file, bytesLookedAt);
        if (! start.ok())
            continue; // not a regular file, or one that cannot be read

        const std::string_view bytes (static_cast<const char*> (start.bytes.getData()), start.bytes.getSize());
        if (looksLikeBank (bytes, name))
            banks.add (name);
    }

    ::closedir (directory);
    return banks;
}
