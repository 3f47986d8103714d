#include "presets/PresetBankReader.h"

#include "presets/PresetBankFormat.h"
#include "presets/PresetKeys.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace PresetBankReader
{
namespace
{
constexpr int nameSlot = -1;
constexpr int unknownSlot = -2;
constexpr int pitchBendSlot = -3;
constexpr int voicesSlot = -4;
constexpr int numUnisonSlots = 2 * QuorlSynthProgram::numUnisonValues;
constexpr int firstUnisonSlot = -5; // then downwards, path by path, in row order

constexpr int unisonSlot (int path, int row) { return firstUnisonSlot - (path * QuorlSynthProgram::numUnisonValues + row); }
constexpr bool isUnisonSlot (int slot) { return slot <= firstUnisonSlot && slot > firstUnisonSlot - numUnisonSlots; }

// Where each key of a preset object goes: an index into presetKeys().values, the name, or one of
// the optional settings (the pitch-bend range, the voice count, the unison values).
class SlotsByKey
{
public:
    SlotsByKey()
    {
        const auto& keys = presetKeys();
        names.reserve (keys.values.size() + 3 + (size_t) numUnisonSlots);
        for (const auto& key : keys.values)
            names.push_back (key.toString().toStdString());
        names.push_back (keys.name.toString().toStdString());
        names.push_back (keys.pitchBendRange.toString().toStdString());
        names.push_back (keys.voices.toString().toStdString());

        const auto numValues = keys.values.size();
        for (size_t i = 0; i < names.size(); ++i)
        {
            const auto optionalSlot = i == numValues ? nameSlot : (i == numValues + 1 ? pitchBendSlot : voicesSlot);
            slots.emplace (names[i], i < numValues ? (int) i : optionalSlot);
        }

        for (int path = 0; path < 2; ++path)
            for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
            {
                names.push_back (keys.unison[path][row].toString().toStdString());
                slots.emplace (names.back(), unisonSlot (path, row));
            }
    }

    int find (std::string_view key) const
    {
        const auto found = slots.find (key);
        return found != slots.end() ? found->second : unknownSlot;
    }

private:
    std::vector<std::string> names; // the map's keys point into these
    std::unordered_map<std::string_view, int> slots;
};

const SlotsByKey& slotsByKey()
{
    static const SlotsByKey slots;
    return slots;
}

class Reader
{
public:
    Reader (const juce::String& text, bool legacy)
        : p (text.toRawUTF8()), isLegacyBank (legacy)
    {
    }

    // Mirrors JUCE's JSON parser step by step where it accepts; any step it cannot take exactly as
    // that parser would makes the whole read give no answer.
    std::optional<std::vector<QuorlSynthProgram>> readBank()
    {
        skipWhitespace();
        if (*p++ != '{')
            return {};

        const std::string_view regularKey = pluginPresetFileCheckName.toRawUTF8();
        const std::string_view legacyKey = PresetBankFormat::legacyPresetsKey.toRawUTF8();
        std::optional<std::vector<QuorlSynthProgram>> regular, legacy;

        for (;;)
        {
            skipWhitespace();
            const auto c = *p++;

            if (c == '}')
                break;

            if (c != '"')
                return {};

            std::string_view key;
            if (! readKey (key))
                return {};

            auto* presets = key == regularKey ? &regular : (isLegacyBank && key == legacyKey ? &legacy : nullptr);
            if (presets == nullptr || presets->has_value())
                return {};

            skipWhitespace();
            if (*p++ != ':')
                return {};

            skipWhitespace();
            if (*p++ != '[')
                return {};

            *presets = readPresets();
            if (! presets->has_value())
                return {};

            skipWhitespace();
            if (*p == ',')
            {
                ++p;
                continue;
            }
            if (*p == '}')
            {
                ++p;
                break;
            }
            return {};
        }

        // Whatever follows the closing brace is never read, as by the document parser.
        if (legacy.has_value())
            return legacy;
        if (regular.has_value())
            return regular;
        return std::vector<QuorlSynthProgram>();
    }

private:
    static bool isWhitespace (char c) { return c == ' ' || (c >= 9 && c <= 13); }
    static bool isDigit (char c) { return c >= '0' && c <= '9'; }

    // A character of a string that is itself in the string's text: ASCII, no quote, no escape.
    static bool isPlain (char c)
    {
        const auto byte = (unsigned char) c;
        return byte != 0 && byte < 0x80 && c != '"' && c != '\\';
    }

    // Only the ASCII white space that every locale agrees on.
    void skipWhitespace()
    {
        while (isWhitespace (*p))
            ++p;
    }

    std::optional<std::vector<QuorlSynthProgram>> readPresets()
    {
        std::vector<QuorlSynthProgram> programs;

        for (;;)
        {
            skipWhitespace();

            if (*p == ']')
            {
                ++p;
                break;
            }
            if (*p++ != '{')
                return {};

            auto program = readPreset();
            if (! program.has_value())
                return {};
            programs.push_back (std::move (*program));

            skipWhitespace();
            if (*p == ',')
            {
                ++p;
                continue;
            }
            if (*p == ']')
            {
                ++p;
                break;
            }
            return {};
        }

        return programs;
    }

    std::optional<QuorlSynthProgram> readPreset()
    {
        values.assign (presetKeys().values.size(), 0.0);
        juce::String name;
        std::optional<double> pitchBend, voices;
        std::optional<double> unison[numUnisonSlots];
        std::string_view key;

        for (;;)
        {
            skipWhitespace();
            const auto c = *p++;

            if (c == '}')
                break;

            if (c != '"' || ! readKey (key))
                return {};

            const auto slot = slotsByKey().find (key);

            skipWhitespace();
            if (*p++ != ':')
                return {};

            skipWhitespace();
            if (*p == '"')
            {
                // Text is read only as the name; a number given as text is left to the document.
                ++p;
                juce::String text;
                if (slot >= 0 || slot == pitchBendSlot || slot == voicesSlot || isUnisonSlot (slot) || ! readText (text))
                    return {};
                if (slot == nameSlot)
                    name = text;
            }
            else
            {
                double value = 0.0;
                if (slot == nameSlot || ! readScalar (value))
                    return {};
                if (slot >= 0)
                    values[(size_t) slot] = value;
                else if (slot == pitchBendSlot)
                    pitchBend = value;
                else if (slot == voicesSlot)
                    voices = value;
                else if (isUnisonSlot (slot))
                    unison[firstUnisonSlot - slot] = value;
            }

            skipWhitespace();
            if (*p == ',')
            {
                ++p;
                continue;
            }
            if (*p == '}')
            {
                ++p;
                break;
            }
            return {};
        }

        auto program = programFromValues (name, values);
        if (pitchBend.has_value())
            program.pitchBendRange = PitchBendRange::fromStored (*pitchBend);
        if (voices.has_value())
            program.voices = VoiceCount::fromStored (*voices);
        for (int path = 0; path < 2; ++path)
            for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
                if (const auto& stored = unison[path * QuorlSynthProgram::numUnisonValues + row]; stored.has_value())
                    program.unisonValues[path][row] = unisonFromStored (path, row, *stored);
        return program;
    }

    // The text of a string whose opening quote has been read. Plain ASCII is taken as it stands;
    // escapes and other characters are decoded by JUCE's own string reader.
    bool readText (juce::String& text)
    {
        const auto* start = p;
        while (isPlain (*p))
            ++p;

        if (*p == '"')
        {
            text = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (p));
            ++p;
            return true;
        }

        if (*p == 0)
            return false;

        juce::String::CharPointerType from (start - 1);
        juce::var parsed;
        if (! juce::JSON::parseQuotedString (from, parsed).wasOk())
            return false;

        text = parsed.toString();
        p = from.getAddress();
        return true;
    }

    // A property name; the document parser refuses an empty one. Plain ASCII names are viewed
    // in the text itself.
    bool readKey (std::string_view& key)
    {
        const auto* start = p;
        while (isPlain (*p))
            ++p;

        if (*p == '"' && p > start)
        {
            key = std::string_view (start, (size_t) (p - start));
            ++p;
            return true;
        }

        p = start;
        juce::String text;
        if (! readText (text) || text.isEmpty())
            return false;

        decodedKey = text.toStdString();
        key = decodedKey;
        return true;
    }

    // A number, true, false or null, as the number the document's value would convert to.
    bool readScalar (double& value)
    {
        for (const auto& [word, meaning] : { std::pair<std::string_view, double> { "true", 1.0 }, { "false", 0.0 }, { "null", 0.0 } })
        {
            if (std::strncmp (p, word.data(), word.size()) == 0) // stops at the text's terminating zero
            {
                p += word.size();
                value = meaning;
                return true;
            }
        }

        // A minus sign apart from its digits ("- 0.0") is left to the document: read here, "- 0.0"
        // came out +0 where the document gives -0 (found by the bank fuzzer).
        const auto negative = *p == '-';
        if (negative)
        {
            ++p;
            if (isWhitespace (*p))
                return false;
        }

        if (! isDigit (*p))
            return false;

        // Digits alone are an integer, as int or int64; with a point or an exponent the number is
        // read again from its first digit by JUCE's own double reader.
        const auto* firstDigit = p;
        juce::int64 integer = 0;
        int digits = 0;

        for (;; ++p)
        {
            const auto c = *p;

            if (isDigit (c))
            {
                if (++digits > 18)
                    return false;
                integer = integer * 10 + (c - '0');
                continue;
            }

            if (c == '.' || c == 'e' || c == 'E')
            {
                juce::CharPointer_UTF8 number (firstDigit);
                const auto parsed = juce::CharacterFunctions::readDoubleValue (number);
                p = number.getAddress();
                value = negative ? -parsed : parsed;
                return true;
            }

            if (isWhitespace (c) || c == ',' || c == '}' || c == ']')
                break;

            return false;
        }

        value = (double) (negative ? -integer : integer);
        return true;
    }

    const char* p;
    const bool isLegacyBank;
    std::vector<double> values;
    std::string decodedKey;
};
} // namespace

std::optional<std::vector<QuorlSynthProgram>> read (const juce::String& text, bool isLegacyBank)
{
    return Reader (text, isLegacyBank).readBank();
}
} // namespace PresetBankReader
