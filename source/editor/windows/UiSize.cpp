#include "editor/windows/UiSize.h"

#include "core/GuardedXmlReader.h"
#include "support/RegularFileReader.h"
#include "core/UserConfigFolder.h"
#include "core/EditorSettings.h"

#include <algorithm>

namespace UiSize
{
namespace
{
constexpr const char* defaultsTag = "EditorDefaults";
constexpr const char* defaultsAttribute = "uiSize";
constexpr size_t largestUiSizeFile = 1 << 16;

std::optional<int> choiceIn (const juce::var& stored)
{
    const auto number = EditorSettings::readStoredNumber (stored);
    if (! number.has_value() || ! isChoice (*number))
        return std::nullopt;
    return (int) *number;
}

// The defaults file's element, or null when it is missing, too large or not ours.
std::unique_ptr<juce::XmlElement> readDefaultsElement()
{
    auto xml = GuardedXmlReader::parseFile (defaultsFile(), { largestUiSizeFile, GuardedXmlReader::plugInDocumentShape });
    if (xml == nullptr || ! xml->hasTagName (defaultsTag))
        return {};
    return xml;
}
} // namespace

bool isChoice (double percent) noexcept
{
    return std::find (choices.begin(), choices.end(), percent) != choices.end();
}

std::optional<int> readInstance (const juce::ValueTree& state)
{
    return choiceIn (state.getChildWithName (node).getProperty (percentKey));
}

void writeInstance (juce::ValueTree& state, int percent)
{
    if (isChoice (percent))
        state.getOrCreateChildWithName (node, nullptr).setProperty (percentKey, percent, nullptr);
}

juce::File defaultsFile() { return userConfigFolder().getChildFile ("editor-defaults.xml"); }

int readDefault()
{
    if (const auto xml = readDefaultsElement())
        return choiceIn (xml->getStringAttribute (defaultsAttribute)).value_or (standardPercent);
    return standardPercent;
}

bool writeDefault (int percent)
{
    if (! isChoice (percent))
        return false;

    // Another instance may have written the file since this one read it: start from what is there
    // now, so nothing else it holds is lost. A damaged file holds nothing to keep, but one that is
    // there and cannot be read (a pipe, a folder, one far too large) is the player's and stays.
    const auto file = defaultsFile();
    const auto existing = RegularFileReader::read (file, largestUiSizeFile);
    if (! existing.wasRead() && existing.outcome != RegularFileReader::Result::Outcome::missing)
        return false;

    auto xml = readDefaultsElement();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (defaultsTag);

    xml->setAttribute (defaultsAttribute, percent);
    return file.getParentDirectory().createDirectory().wasOk() && xml->writeTo (file);
}

int sizeToOpenAt (const juce::ValueTree& state) { return readInstance (state).value_or (readDefault()); }
} // namespace UiSize
