#include "core/StateBlobReader.h"

#include "core/GuardedXmlReader.h"
#include "core/RestoredStateContent.h"

namespace
{
// The largest state this plug-in writes is well under a megabyte: every parameter, every mapping
// and two tuning texts of at most 64 KB each, written out with entities.
constexpr size_t largestStateText = 4 * 1024 * 1024;
} // namespace

namespace StateBlobReader
{
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes, const ParameterIdCheck& isParameterId)
{
    // Laid out as JUCE's copyXmlToBinary writes it, and read as AudioProcessor::getXmlFromBinary
    // reads it: magic number, text length, UTF-8 text.
    constexpr juce::uint32 xmlBlobMagic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlBlobMagic)
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declaredLength <= 0)
        return {};

    const auto length = (size_t) juce::jmin (sizeInBytes - 8, declaredLength);
    auto xml = GuardedXmlReader::parse (juce::addBytesToPointer (data, 8), length,
                                        { largestStateText, GuardedXmlReader::plugInDocumentShape });
    if (xml != nullptr)
        RestoredStateContent::keepOnlyKnown (*xml, isParameterId);
    return xml;
}
} // namespace StateBlobReader
