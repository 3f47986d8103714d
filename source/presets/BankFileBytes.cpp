/*
 * Translates what RegularFileReader reports into the bank code's own Read, with one shared mapping
 * behind both the whole-file and the start-only read.
 */
#include "presets/BankFileBytes.h"

#include "support/RegularFileReader.h"

namespace BankFileBytes
{
namespace
{
Read fromFileRead (RegularFileReader::Result&& fileRead)
{
    using Outcome = RegularFileReader::Result::Outcome;

    Read result;
    // An outcome without a case here would keep Read's default status, missing, and
    // PresetBankFile::load would then report that no file exists.
    switch (fileRead.outcome)
    {
        case Outcome::read:
            result.status = Read::Status::ok;
            break;
        case Outcome::missing:
            result.status = Read::Status::missing;
            break;
        case Outcome::notRegular:
            result.status = Read::Status::notRegularFile;
            break;
        case Outcome::tooLarge:
            result.status = Read::Status::tooLarge;
            break;
        case Outcome::unreadable:
            result.status = Read::Status::unreadable;
            break;
    }

    // Bytes are handed on only after a successful read.
    if (result.ok())
        result.bytes = std::move (fileRead.bytes);
    return result;
}
} // namespace

Read readWhole (const juce::File& file, size_t maximumBytes) { return fromFileRead (RegularFileReader::read (file, maximumBytes)); }

Read readStart (const juce::File& file, size_t numBytes) { return fromFileRead (RegularFileReader::readStart (file, numBytes)); }
} // namespace BankFileBytes
