#include "presets/PresetBankScan.h"

#include "core/RegularFileReader.h"
#include "parameters/ParametersData.h"
#include "presets/PresetBankFormat.h"

#include <string>

namespace
{
// Far past the second line of any bank: the key sits near the start.
constexpr size_t largestBankStartRead = 1 << 20;

// The raw bytes of the next line, split as juce::InputStream::readNextLine splits lines (at a zero
// byte, "\n", "\r" or "\r\n"). Kept as bytes: a scan meets arbitrary files, and only an ASCII key
// is looked for.
std::string readNextLineBytes (juce::InputStream& in)
{
    std::string line;

    for (;;)
    {
        const auto c = in.readByte();

        if (c == 0 || c == '\n')
            break;

        if (c == '\r')
        {
            const auto lastPosition = in.getPosition();
            if (in.readByte() != '\n')
                in.setPosition (lastPosition);
            break;
        }

        line += c;
    }

    return line;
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
    const auto key = pluginPresetFileCheckName.toStdString();

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
    {
        const auto name = file.getFileNameWithoutExtension();
        if (name == ".json")
            continue;

        // Only the start is looked at; a pipe or a device by a bank's name is never opened.
        const auto start = RegularFileReader::readStart (file, largestBankStartRead);
        if (! start.wasRead())
            continue;
        juce::MemoryInputStream in (start.bytes, false);

        readNextLineBytes (in);
        const auto secondLine = readNextLineBytes (in);

        if (secondLine.find (key) != std::string::npos || name == PresetBankFormat::legacyBankName)
            banks.add (name);
    }

    return banks;
}
