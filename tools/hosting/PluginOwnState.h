#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <memory>

// A loaded plug-in's own state document (what its getStateInformation writes) inside the state
// its host format keeps. JUCE's VST3 host wraps the plug-in's blob, base64-encoded, in an XML
// element; its LV2 host keeps it, in JUCE's base64, as a string property in a Turtle document.
// Reading and writing the plug-in's part lets a host-side tool change what the plug-in keeps only
// in its state, as a project file would hold it.
namespace PluginOwnState
{
namespace detail
{
// Where the quoted value of the LV2 state property sits in the host's Turtle text.
inline bool findLv2Literal (const juce::String& turtle, int& start, int& end)
{
    const auto key = turtle.indexOf ("StateString>");
    start = key < 0 ? -1 : turtle.indexOfChar (key, '"');
    end = start < 0 ? -1 : turtle.indexOfChar (start + 1, '"');
    return end > start;
}

inline std::unique_ptr<juce::XmlElement> fromOwnBlob (const juce::MemoryBlock& own)
{
    const auto* bytes = static_cast<const char*> (own.getData());
    for (size_t i = 0; i + 4 <= own.getSize(); ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
            return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (own.getSize() - i));
    return {};
}
} // namespace detail

inline std::unique_ptr<juce::XmlElement> read (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation (blob);

    if (const auto hostState = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
    {
        const auto* component = hostState->getChildByName ("IComponent");
        if (component == nullptr)
            return {};
        juce::MemoryBlock own;
        own.fromBase64Encoding (component->getAllSubText());
        return detail::fromOwnBlob (own);
    }

    const auto turtle = blob.toString();
    int start = 0, end = 0;
    if (! detail::findLv2Literal (turtle, start, end))
        return {};
    juce::MemoryBlock own;
    own.fromBase64Encoding (turtle.substring (start + 1, end));
    return detail::fromOwnBlob (own);
}

// Gives `plugin` the state `own`, wrapped as its host format keeps states. Returns false when the
// plug-in's host state has no shape this knows.
inline bool write (juce::AudioPluginInstance& plugin, const juce::XmlElement& own)
{
    juce::MemoryBlock ownBlob;
    juce::AudioProcessor::copyXmlToBinary (own, ownBlob);

    juce::MemoryBlock blob;
    plugin.getStateInformation (blob);

    if (juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()) != nullptr)
    {
        juce::XmlElement hostState ("VST3PluginState");
        hostState.createNewChildElement ("IComponent")->addTextElement (ownBlob.toBase64Encoding());
        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
        plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
        return true;
    }

    const auto turtle = blob.toString();
    int start = 0, end = 0;
    if (! detail::findLv2Literal (turtle, start, end))
        return false;
    const auto replaced = turtle.substring (0, start + 1) + ownBlob.toBase64Encoding() + turtle.substring (end);
    plugin.setStateInformation (replaced.toRawUTF8(), (int) replaced.getNumBytesAsUTF8());
    return true;
}
} // namespace PluginOwnState
