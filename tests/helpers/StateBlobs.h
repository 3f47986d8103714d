#pragma once

#include <juce_core/juce_core.h>

#include <string>

// A state blob around raw XML bytes, in the layout JUCE's AudioProcessor::copyXmlToBinary writes:
// its magic number, the length with the terminating zero, the bytes, the zero. Made by hand so a
// test can hand the state reader text that copyXmlToBinary would never write.
inline juce::MemoryBlock stateBlobOfXml (const std::string& xmlBytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlBytes.size() + 1);
    out.write (xmlBytes.data(), xmlBytes.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The XML text of a blob in that layout, up to its terminating zero.
inline std::string xmlOfStateBlob (const juce::MemoryBlock& blob)
{
    return std::string (static_cast<const char*> (blob.getData()) + 8);
}
