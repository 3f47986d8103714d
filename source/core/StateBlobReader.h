#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

// Reads the XML document out of a host state blob (JUCE's binary XML wrapper). A blob comes from a
// project file that may be damaged or hostile, so the text is made safe for JUCE's parser first:
// the result is the document as written, or nullptr when there is none to be had.
namespace StateBlobReader
{
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

// Processing instructions after the XML declaration, removed; the plug-in never writes one.
std::string withoutProcessingInstructions (const std::string& utf8Text);
} // namespace StateBlobReader
