/*
 * Copies well-formed UTF-8 sequences unchanged and puts U+FFFD in place of each byte that starts
 * none, so the result is valid UTF-8 but can be up to three times as long as the input.
 */
#include "core/Utf8Repair.h"

namespace Utf8Repair
{
std::string repair (const unsigned char* data, size_t length)
{
    std::string text;
    text.reserve (length);

    for (size_t i = 0; i < length;)
    {
        const auto lead = data[i];
        size_t extra = 0;
        juce::uint32 minimum = 0, codePoint = lead;

        if (lead >= 0xc2 && lead <= 0xdf)      { extra = 1; minimum = 0x80;    codePoint = lead & 0x1fu; }
        else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; minimum = 0x800;   codePoint = lead & 0x0fu; }
        else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; minimum = 0x10000; codePoint = lead & 0x07u; }

        auto valid = lead < 0x80 || extra > 0;
        for (size_t k = 1; valid && k <= extra; ++k)
        {
            if (i + k >= length || (data[i + k] & 0xc0) != 0x80)
                valid = false;
            else
                codePoint = (codePoint << 6) | (data[i + k] & 0x3fu);
        }

        // Overlong forms fall below the minimum: e0 80 80 decodes to 0, under 0x800.
        valid = valid && (extra == 0 || (codePoint >= minimum && codePoint <= 0x10ffff && (codePoint < 0xd800 || codePoint > 0xdfff)));

        if (valid)
        {
            text.append (reinterpret_cast<const char*> (data + i), extra + 1);
            i += extra + 1;
        }
        else
        {
            text.append ("\xef\xbf\xbd");
            // Only one byte is skipped, so e2 41 gives U+FFFD and then A.
            ++i;
        }
    }

    return text;
}
} // namespace Utf8Repair
