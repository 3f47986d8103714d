#pragma once

#include <juce_core/juce_core.h>

// How far JUCE's XML parser would go on a text, found without parsing it. The parser recurses once
// per open element, so a few tens of thousands of unclosed tags overflow the stack of whatever
// thread the host calls from; it can also loop for ever on text it steps back into, and slows down
// without bound on huge counts of elements and attributes. The scan follows the parser's own reading
// of the text (its white space, comments, instructions, tags, quotes and entities) one character at
// a time, without recursing, and says whether the parser would come back within the bounds.
namespace XmlShapeScan
{
struct Limits
{
    int depth; // elements open at once
    int elements; // elements in the document
    int attributes; // attributes in the document
    int attributeBytes; // bytes of one attribute's value as written, entities included
};

// False when the parser would go deeper or further than `limits`, would loop for ever, would meet
// an entity that only a document type defines, or would fail on the text anyway.
bool staysWithin (const juce::String& text, const Limits& limits);
} // namespace XmlShapeScan
