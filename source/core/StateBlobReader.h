#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Reads the XML document out of a host state blob (JUCE's binary XML wrapper). A blob comes from a
// project file that may be damaged or hostile: it is read through GuardedXmlReader, and of what it
// holds only what this plug-in reads is kept (see RestoredStateContent), so that nothing else is
// carried into the instance and written into every later save. The result is nullptr when there
// is no document to be had.
namespace StateBlobReader
{
using ParameterIdCheck = std::function<bool (const juce::String& parameterId)>;

std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes, const ParameterIdCheck& isParameterId);
} // namespace StateBlobReader
