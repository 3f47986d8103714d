#include "core/StateBlobReader.h"

#include "support/Utf8Repair.h"

#include <cstring>
#include <optional>
#include <string>

namespace
{
// JUCE reads a number's exponent into an int, which overflows past nine significant digits; a
// damaged or hostile project must not reach that code. Nothing this plug-in writes comes close.
bool hasOverlongExponent (const juce::String& text)
{
    constexpr int maximumExponentDigits = 6;
    juce::juce_wchar previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if ((c == 'e' || c == 'E') && (juce::CharacterFunctions::isDigit (previous) || previous == '.'))
        {
            if (*p == '+' || *p == '-')
                ++p;
            while (*p == '0')
                ++p;
            int digits = 0;
            while (juce::CharacterFunctions::isDigit (*p))
            {
                ++p;
                if (++digits > maximumExponentDigits)
                    return true;
            }
        }
        previous = c;
    }
    return false;
}

void dropUnreadableAttributes (juce::XmlElement& element)
{
    for (int i = element.getNumAttributes(); --i >= 0;)
        if (hasOverlongExponent (element.getAttributeValue (i)))
            element.removeAttribute (element.getAttributeName (i));

    for (auto* child : element.getChildIterator())
        dropUnreadableAttributes (*child);
}

// The XML text of a state blob as JUCE's binary wrapper holds it (magic number, text length, UTF-8
// text), read as AudioProcessor::getXmlFromBinary reads it but with the text's UTF-8 repaired first:
// on a stray continuation byte JUCE's XML parser steps back further than it read and can loop
// forever, growing a string without bound (a damaged project would hang the host at load).
std::optional<std::string> xmlTextOfStateBlob (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 xmlBlobMagic = 0x21324356; // JUCE's copyXmlToBinary
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlBlobMagic)
        return std::nullopt;

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declaredLength <= 0)
        return std::nullopt;

    const auto* text = static_cast<const unsigned char*> (data) + 8;
    auto length = (size_t) juce::jmin (sizeInBytes - 8, declaredLength);
    if (const auto* zero = std::memchr (text, 0, length))
        length = (size_t) (static_cast<const unsigned char*> (zero) - text);

    return Utf8Repair::repair (text, length);
}
} // namespace

namespace StateBlobReader
{
std::string withoutProcessingInstructions (const std::string& text)
{
    // JUCE's parser skips an instruction while looking for the next tag, then steps back to read
    // the text before it as character data and stops at the instruction again: one followed by
    // text inside an element loops forever. The declaration at the start is read before any element
    // and is kept. Both markers are ASCII, so searching the UTF-8 bytes is exact.
    std::string::size_type from = 0;
    const auto first = text.find_first_not_of (" \t\r\n");
    if (first != std::string::npos && text.compare (first, 2, "<?") == 0)
    {
        const auto close = text.find ("?>", first + 2);
        if (close == std::string::npos)
            return {};
        from = close + 2;
    }

    std::string result (text, 0, from);
    result.reserve (text.size());

    for (;;)
    {
        const auto open = text.find ("<?", from);
        result.append (text, from, open == std::string::npos ? std::string::npos : open - from);
        if (open == std::string::npos)
            return result;

        const auto close = text.find ("?>", open + 2);
        if (close == std::string::npos)
            return result; // an unclosed instruction runs to the end, as the parser reads it
        from = close + 2;
    }
}

std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
{
    const auto bytes = xmlTextOfStateBlob (data, sizeInBytes);
    if (! bytes.has_value())
        return {};

    const auto cleaned = withoutProcessingInstructions (*bytes);
    const auto text = juce::String::fromUTF8 (cleaned.data(), (int) cleaned.size());

    // The plug-in never writes a document type; one in a blob could only define entities for
    // JUCE's parser to expand, without limit.
    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return {};

    auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return {};

    // A parameter whose value is dropped here takes its default, as a missing one does.
    dropUnreadableAttributes (*xml);
    return xml;
}
} // namespace StateBlobReader
