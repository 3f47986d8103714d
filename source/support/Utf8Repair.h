#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace Utf8Repair
{
// JUCE's string constructors and its XML parser trust their UTF-8: a broken sequence makes them
// copy more bytes than they allocated, or step back further than they stepped forward (a stray
// continuation byte decodes as an ASCII character). Bank files and host state blobs can hold
// anything, so their broken sequences (stray, overlong, truncated, surrogates) become U+FFFD first;
// valid text passes unchanged.
std::string repair (const unsigned char* data, size_t length);
} // namespace Utf8Repair
