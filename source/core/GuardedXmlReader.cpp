#include "core/GuardedXmlReader.h"

#include "support/RegularFileReader.h"
#include "support/Utf8Repair.h"

#include <cstring>

namespace
{
// JUCE reads a number's exponent into an int, which overflows past nine significant digits; a
// damaged or hostile file must not reach that code. Nothing this plug-in writes comes close.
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

    // Iterative: the depth is bounded already, but nothing here needs the stack to say so.
    juce::Array<juce::XmlElement*> pending;
    for (auto* child : element.getChildIterator())
        pending.add (child);

    while (! pending.isEmpty())
    {
        auto* next = pending.removeAndReturn (pending.size() - 1);
        for (int i = next->getNumAttributes(); --i >= 0;)
            if (hasOverlongExponent (next->getAttributeValue (i)))
                next->removeAttribute (next->getAttributeName (i));
        for (auto* child : next->getChildIterator())
            pending.add (child);
    }
}
} // namespace

namespace GuardedXmlReader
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

std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t size, const Limits& limits)
{
    if (utf8 == nullptr)
        return {};

    auto* bytes = static_cast<const unsigned char*> (utf8);
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
    if (const auto* zero = std::memchr (bytes, 0, size))
        size = (size_t) (static_cast<const unsigned char*> (zero) - bytes);
    if (size > limits.bytes)
        return {};

    // On a stray continuation byte JUCE's parser steps back further than it read and can loop
    // forever, growing a string without bound.
    const auto cleaned = withoutProcessingInstructions (Utf8Repair::repair (bytes, size));
    const auto text = juce::String::fromUTF8 (cleaned.data(), (int) cleaned.size());

    // The plug-in never writes a document type; one could only define entities for JUCE's parser
    // to expand, without limit.
    if (text.containsIgnoreCase ("<!DOCTYPE") || ! XmlShapeScan::staysWithin (text, limits.shape))
        return {};

    auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return {};

    // A value dropped here reads as missing, which every reader already handles.
    dropUnreadableAttributes (*xml);
    return xml;
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, const Limits& limits)
{
    const auto read = RegularFileReader::read (file, limits.bytes);
    if (! read.wasRead())
        return {};
    return parse (read.bytes.getData(), read.bytes.getSize(), limits);
}
} // namespace GuardedXmlReader
