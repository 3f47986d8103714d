#include "presets/PresetBankFile.h"

#include "support/Utf8Repair.h"
#include "presets/AtomicFileWriter.h"
#include "presets/BankFileBytes.h"
#include "presets/PresetBankFormat.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace PresetBankFile
{
namespace
{
size_t lengthUpToZero (const juce::MemoryBlock& bytes)
{
    const auto* data = bytes.getData();
    const auto* zero = bytes.getSize() > 0 ? std::memchr (data, 0, bytes.getSize()) : nullptr;
    return zero != nullptr ? (size_t) (static_cast<const char*> (zero) - static_cast<const char*> (data)) : bytes.getSize();
}

juce::String textOf (const juce::MemoryBlock& bytes, size_t length)
{
    const auto text = Utf8Repair::repair (static_cast<const unsigned char*> (bytes.getData()), length);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// Every plug-in instance reads the factory bank when it is created, and parsing it is by far the
// slowest part of that. Banks already parsed in this process are kept with the exact bytes they
// were parsed from: a file that still holds those bytes gives the same programs without parsing
// again, and a file changed in any way (even within the same second and at the same size) is
// parsed anew. The parsed programs are never changed once stored, so instances on different
// threads can share them; each reader gets its own copy.
class ParsedBankCache
{
public:
    std::shared_ptr<const std::vector<QuorlSynthProgram>> find (const juce::MemoryBlock& bytes, size_t length, bool legacy)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        for (const auto& entry : entries)
            if (entry.legacy == legacy && entry.bytes.getSize() == length
                && std::memcmp (entry.bytes.getData(), bytes.getData(), length) == 0)
                return entry.programs;

        return {};
    }

    void store (const juce::MemoryBlock& bytes, size_t length, bool legacy,
                std::shared_ptr<const std::vector<QuorlSynthProgram>> programs)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (entries.size() >= maximumEntries)
            entries.erase (entries.begin());

        entries.push_back ({ legacy, juce::MemoryBlock (bytes.getData(), length), std::move (programs) });
    }

private:
    // The factory bank and the few banks a session switches between.
    static constexpr size_t maximumEntries = 4;

    struct Entry
    {
        bool legacy = false;
        juce::MemoryBlock bytes;
        std::shared_ptr<const std::vector<QuorlSynthProgram>> programs;
    };

    std::mutex mutex;
    std::vector<Entry> entries;
};

ParsedBankCache& parsedBanks()
{
    static ParsedBankCache cache;
    return cache;
}
} // namespace

juce::String readTextUpToZero (juce::InputStream& in)
{
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);
    return textOf (bytes, lengthUpToZero (bytes));
}

bool isLegacyBank (const juce::File& file)
{
    return file.getFileNameWithoutExtension() == PresetBankFormat::legacyBankName;
}

// Nothing but white space and zero bytes: a file that holds nothing to lose. Text up to the first
// zero byte that is empty says nothing about what follows it (a stray zero byte before a whole
// bank must not make that bank look empty).
bool holdsNothing (const juce::MemoryBlock& bytes)
{
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        const auto c = bytes[i];
        if (! (c == 0 || c == ' ' || (c >= 9 && c <= 13)))
            return false;
    }
    return true;
}

juce::String problemReading (BankFileBytes::Read::Status status)
{
    using Status = BankFileBytes::Read::Status;
    switch (status)
    {
        case Status::notRegularFile:
            return "it is not a regular file";
        case Status::tooLarge:
            return "it is larger than " + juce::String ((int) (BankFileBytes::maximumBankBytes >> 20)) + " MB, more than a bank may be";
        case Status::unreadable:
            return "it could not be opened for reading";
        case Status::ok:
        case Status::missing:
            break;
    }
    return {};
}

Contents load (const juce::File& file)
{
    Contents contents;
    if (file == juce::File())
        return contents;

    auto read = BankFileBytes::readWhole (file);
    if (read.status == BankFileBytes::Read::Status::missing)
        return contents;

    if (! read.ok())
    {
        contents.kind = Contents::Kind::unreadable;
        contents.problem = problemReading (read.status);
        return contents;
    }

    contents.bytes = std::move (read.bytes);
    const auto length = lengthUpToZero (contents.bytes);
    const auto legacy = isLegacyBank (file);

    auto& cache = parsedBanks();
    if (const auto parsed = cache.find (contents.bytes, length, legacy))
    {
        contents.kind = Contents::Kind::bank;
        contents.programs = *parsed;
        return contents;
    }

    const auto text = textOf (contents.bytes, length);
    auto bank = PresetBankFormat::bankFromText (text, legacy);

    // The legacy bank was listed and read whatever it held, so an empty one is no loss either.
    if (! bank.has_value())
    {
        const auto nothing = holdsNothing (contents.bytes);
        contents.kind = nothing ? Contents::Kind::empty : Contents::Kind::unreadable;
        if (! nothing)
            contents.problem = text.trim().isEmpty() ? "nothing can be read before its first zero byte" : "it is not a bank this plug-in can read";
        return contents;
    }

    contents.programs = std::move (*bank);

    if (PresetBankFormat::countTopLevelMembers (text) != 1)
    {
        contents.kind = Contents::Kind::otherData;
        contents.problem = "it holds more than the presets, which a save would not keep";
        return contents;
    }

    contents.kind = Contents::Kind::bank;
    if (! contents.programs.empty())
        cache.store (contents.bytes, length, legacy, std::make_shared<const std::vector<QuorlSynthProgram>> (contents.programs));
    return contents;
}

std::vector<QuorlSynthProgram> read (const juce::File& file)
{
    if (file == juce::File())
        return {};

    if (! file.exists())
    {
        (void) file.create();
        return {};
    }

    return load (file).programs;
}

juce::MemoryBlock encode (const std::vector<QuorlSynthProgram>& programs)
{
    juce::MemoryOutputStream bytes;
    bytes.writeString (PresetBankFormat::bankToText (programs)); // UTF-8 plus its zero byte
    return bytes.getMemoryBlock();
}

bool write (const juce::File& file, const std::vector<QuorlSynthProgram>& programs)
{
    const auto bytes = encode (programs);
    return AtomicFileWriter::replaceContent (file, bytes.getData(), bytes.getSize());
}
} // namespace PresetBankFile
