#pragma once

#include "core/XmlShapeScan.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <string>

// The one way the plug-in reads XML: host state blobs, midi-mappings.xml and editor-defaults.xml.
// Every one of them may be damaged or hostile, and JUCE's parser trusts its input: broken UTF-8,
// an instruction followed by text and deep nesting make it loop for ever or overflow the stack,
// a document type makes it expand entities without limit, and huge counts make it slow beyond use.
// So the text is bounded, repaired and scanned before the parser sees it; what comes back is the
// document as written, or nullptr when there is none to be had.
namespace GuardedXmlReader
{
struct Limits
{
    size_t bytes; // of the whole text
    XmlShapeScan::Limits shape;
};

// Far beyond anything the plug-in writes into a settings file or a state (three levels, about a
// thousand elements of a few attributes, a tuning text of at most 64 KB written out with entities),
// and far below what makes the parser slow or deep enough to hurt.
inline constexpr XmlShapeScan::Limits plugInDocumentShape { 16, 8192, 32768, 512 * 1024 };

// UTF-8 text (a byte order mark is skipped; reading stops at a zero byte).
std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t size, const Limits& limits);

// A regular file of at most limits.bytes (see RegularFileReader); anything else reads as nothing.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, const Limits& limits);

// Processing instructions after the XML declaration, removed; the plug-in never writes one.
std::string withoutProcessingInstructions (const std::string& utf8Text);
} // namespace GuardedXmlReader
