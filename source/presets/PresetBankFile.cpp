#include "presets/PresetBankFile.h"

#include "core/Utf8Repair.h"
#include "presets/AtomicFileWriter.h"
#include "presets/PresetBankFormat.h"

#include <cstring>
#include <string>

namespace PresetBankFile
{

juce::String readTextUpToZero (juce::InputStream& in)
{
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);

    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const auto* zero = bytes.getSize() > 0 ? static_cast<const unsigned char*> (std::memchr (data, 0, bytes.getSize())) : nullptr;
    const auto length = zero != nullptr ? (size_t) (zero - data) : bytes.getSize();

    const auto text = Utf8Repair::repair (data, length);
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
