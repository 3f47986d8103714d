#include "presets/PresetBankFile.h"

#include "presets/AtomicFileWriter.h"
#include "presets/PresetBankFormat.h"

#include <cstring>
#include <string>

namespace PresetBankFile
{
namespace
{
// JUCE's string constructors trust their UTF-8: a broken sequence makes them copy more bytes than
// they allocated. A bank file can hold anything, so broken sequences become U+FFFD first.
std::string repairUtf8 (const unsigned char* data, size_t length)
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

        valid = valid && (extra == 0 || (codePoint >= minimum && codePoint <= 0x10ffff && (codePoint < 0xd800 || codePoint > 0xdfff)));

        if (valid)
        {
            text.append (reinterpret_cast<const char*> (data + i), extra + 1);
            i += extra + 1;
        }
        else
        {
            text.append ("\xef\xbf\xbd");
            ++i;
        }
    }

    return text;
}
} // namespace

juce::String readTextUpToZero (juce::InputStream& in)
{
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);

    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const auto* zero = bytes.getSize() > 0 ? static_cast<const unsigned char*> (std::memchr (data, 0, bytes.getSize())) : nullptr;
    const auto length = zero != nullptr ? (size_t) (zero - data) : bytes.getSize();

    const auto text = repairUtf8 (data, length);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool isLegacyBank (const juce::File& file)
{
    return file.getFileNameWithoutExtension() == PresetBankFormat::legacyBankName;
}

std::vector<QuorlSynthProgram> read (const juce::File& file)
{
    if (file == juce::File())
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        (void) file.create();
        return {};
    }

    return PresetBankFormat::programsFromText (readTextUpToZero (in), isLegacyBank (file));
}

bool write (const juce::File& file, const std::vector<QuorlSynthProgram>& programs)
{
    juce::MemoryOutputStream bytes;
    bytes.writeString (PresetBankFormat::bankToText (programs)); // UTF-8 plus its zero byte
    return AtomicFileWriter::replaceContent (file, bytes.getData(), bytes.getDataSize());
}
} // namespace PresetBankFile
