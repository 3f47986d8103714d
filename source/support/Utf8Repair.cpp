#include "support/Utf8Repair.h"

namespace Utf8Repair
{
namespace
{
// The length of the valid sequence that starts at data[i], or 0 when it is broken.
size_t validSequenceLength (const unsigned char* data, size_t i, size_t length)
{
    const auto lead = data[i];
    size_t extra = 0;
    juce::uint32 minimum = 0, codePoint = lead;

    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        extra = 1;
        minimum = 0x80;
        codePoint = lead & 0x1fu;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        extra = 2;
        minimum = 0x800;
        codePoint = lead & 0x0fu;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        extra = 3;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    }
    else
        return 0;

    for (size_t k = 1; k <= extra; ++k)
    {
        if (i + k >= length || (data[i + k] & 0xc0) != 0x80)
            return 0;

        codePoint = (codePoint << 6) | (data[i + k] & 0x3fu);
    }

    const auto valid = codePoint >= minimum && codePoint <= 0x10ffff && (codePoint < 0xd800 || codePoint > 0xdfff);
    return valid ? extra + 1 : 0;
}
} // namespace

std::string repair (const unsigned char* data, size_t length)
{
    std::string text;
    text.reserve (length);

    // Valid stretches are copied whole: banks and states are mostly ASCII, and copying them one
    // character at a time was a noticeable part of creating an instance.
    size_t validFrom = 0;

    for (size_t i = 0; i < length;)
    {
        if (data[i] < 0x80)
        {
            ++i;
            continue;
        }

        if (const auto sequence = validSequenceLength (data, i, length))
        {
            i += sequence;
            continue;
        }

        text.append (reinterpret_cast<const char*> (data + validFrom), i - validFrom);
        text.append ("\xef\xbf\xbd");
        validFrom = ++i;
    }

    text.append (reinterpret_cast<const char*> (data + validFrom), length - validFrom);
    return text;
}
} // namespace Utf8Repair
