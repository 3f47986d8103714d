#include "presets/PresetBankFormat.h"

#include "presets/PresetBankReader.h"
#include "presets/PresetKeys.h"

namespace PresetBankFormat
{
const juce::String legacyBankName { "QuorlSynthPresetsV3" };
const juce::String legacyPresetsKey { "Presets" };

namespace
{

// Text that JUCE's JSON parser cannot take safely. It recurses once per nesting level, so a file
// of a few hundred thousand brackets would exhaust the stack (a bank nests three levels deep); it
// accumulates a number's exponent in an int, which overflows past nine significant digits; and it
// accumulates the digits before a point or an exponent in an int64, which overflows at nineteen.
constexpr int maximumNesting = 256;
constexpr int maximumExponentDigits = 6;
constexpr int maximumIntegerDigits = 18;

bool isDigit (char c) { return c >= '0' && c <= '9'; }

// Hands each byte of JSON text to visit (c, inString, depth) until visit returns false. A string's
// opening quote counts as inside it and its closing quote as outside; an opening bracket counts at
// the depth it opens and a closing one at the depth it returns to. Only ASCII characters matter
// here, and no byte of a longer UTF-8 sequence is ASCII, so the text is walked byte by byte.
template <typename Visit>
void walkJsonText (const juce::String& text, Visit&& visit)
{
    int depth = 0;
    bool inString = false, escaped = false;

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;

        if (! visit (c, inString, depth))
            return;
    }
}

bool unsafeForParser (const juce::String& text)
{
    int exponentDigits = -1; // -1: not inside an exponent
    int integerDigits = 0; // significant digits of the integer part read so far
    bool inFraction = false, unsafe = false;
    char previous = 0;

    walkJsonText (text, [&] (char c, bool inString, int depth) {
        const auto refuse = [&unsafe] { unsafe = true; return false; };

        if (! inString)
        {
            if ((c == '[' || c == '{') && depth > maximumNesting)
                return refuse();

            if ((c == 'e' || c == 'E') && (isDigit (previous) || previous == '.'))
                exponentDigits = 0;
        }

        if (! inString && exponentDigits < 0 && isDigit (c))
        {
            if (! inFraction && (c != '0' || integerDigits > 0) && ++integerDigits > maximumIntegerDigits)
                return refuse();
        }
        else
        {
            inFraction = ! inString && c == '.';
            integerDigits = 0;
        }

        if (exponentDigits >= 0 && ! inString && c != 'e' && c != 'E')
        {
            if (isDigit (c))
            {
                if ((c != '0' || exponentDigits > 0) && ++exponentDigits > maximumExponentDigits)
                    return refuse();
            }
            else if (! (c == '+' || c == '-'))
            {
                exponentDigits = -1;
            }
        }

        previous = c;
        return true;
    });

    return unsafe;
}

juce::var number (float value) { return (double) value; }

std::optional<std::vector<QuorlSynthProgram>> bankFromParsedText (const juce::String& text, bool isLegacyBank)
{
    const auto document = juce::JSON::parse (text);

    auto presets = document[juce::Identifier (isLegacyBank ? legacyPresetsKey : pluginPresetFileCheckName)];
    if (isLegacyBank && ! presets.isArray())
        presets = document[juce::Identifier (pluginPresetFileCheckName)];

    const auto* elements = presets.getArray();
    if (elements == nullptr)
        return {};

    std::vector<QuorlSynthProgram> programs;
    programs.reserve ((size_t) elements->size());
    for (const auto& element : *elements)
        programs.push_back (programFromJson (element));

    return programs;
}
} // namespace

juce::var programToJson (const QuorlSynthProgram& program)
{
    const auto& k = presetKeys();
    auto* object = new juce::DynamicObject();
    const juce::var result (object);

    object->setProperty (k.name, program.name);

    const auto table = program.getTableValues();
    for (size_t i = 0; i < k.table.size(); ++i)
        object->setProperty (k.table[i], number (table[i]));

    object->setProperty (k.mono, program.mono ? 1.0 : 0.0);
    if (program.pitchBendRange != PitchBendRange::defaultSemitones)
        object->setProperty (k.pitchBendRange, program.pitchBendRange);
    if (program.voices != VoiceCount::defaultVoices)
        object->setProperty (k.voices, program.voices);
    for (int path = 0; path < 2; ++path)
        for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
            if (const auto value = program.unisonValues[path][row]; value != (float) unisonParData[path][(size_t) row].defaultValue)
                object->setProperty (k.unison[path][row], number (value));

    for (size_t i = 0; i < k.effects.size(); ++i)
        object->setProperty (k.effects[i], number (i < program.effectValues.size() ? program.effectValues[i] : 0.0f));

    const auto cell = [] (const auto& matrix, int s, int d, auto fallback) {
        return (size_t) s < matrix.size() && (size_t) d < matrix[(size_t) s].size() ? matrix[(size_t) s][(size_t) d] : fallback;
    };

    for (int s = 0; s < QuorlSynthProgram::numNodes; ++s)
        for (int d = 0; d < QuorlSynthProgram::numNodes; ++d)
            object->setProperty (k.levels[s][d], number (cell (program.connectionLevels, s, d, 0.0f)));

    for (int s = 0; s < QuorlSynthProgram::numNodes; ++s)
        for (int d = 0; d < QuorlSynthProgram::numNodes; ++d)
            object->setProperty (k.switches[s][d], cell (program.connections, s, d, 0));

    for (int i = 0; i < QuorlSynthProgram::numNodes; ++i)
    {
        object->setProperty (k.nodeX[i], (size_t) i < program.nodeX.size() ? program.nodeX[(size_t) i] : 0);
        object->setProperty (k.nodeY[i], (size_t) i < program.nodeY.size() ? program.nodeY[(size_t) i] : 0);
    }

    return result;
}

juce::var bankToJson (const std::vector<QuorlSynthProgram>& programs)
{
    juce::Array<juce::var> presets;
    for (const auto& program : programs)
        presets.add (programToJson (program));

    auto* object = new juce::DynamicObject();
    const juce::var result (object);
    object->setProperty (pluginPresetFileCheckName, presets);
    return result;
}

juce::String bankToText (const std::vector<QuorlSynthProgram>& programs)
{
    return juce::JSON::toString (bankToJson (programs));
}

QuorlSynthProgram programFromJson (const juce::var& element)
{
    const auto& k = presetKeys();
    std::vector<double> values;
    values.reserve (k.values.size());
    for (const auto& key : k.values)
        values.push_back ((double) element[key]);

    auto program = programFromValues (element[k.name].toString(), values);
    if (const auto* object = element.getDynamicObject(); object != nullptr && object->hasProperty (k.pitchBendRange))
        program.pitchBendRange = PitchBendRange::fromStored ((double) object->getProperty (k.pitchBendRange));
    if (const auto* object = element.getDynamicObject(); object != nullptr && object->hasProperty (k.voices))
        program.voices = VoiceCount::fromStored ((double) object->getProperty (k.voices));
    if (const auto* object = element.getDynamicObject(); object != nullptr)
        for (int path = 0; path < 2; ++path)
            for (int row = 0; row < QuorlSynthProgram::numUnisonValues; ++row)
                if (object->hasProperty (k.unison[path][row]))
                    program.unisonValues[path][row] = unisonFromStored (path, row, (double) object->getProperty (k.unison[path][row]));
    return program;
}

std::optional<std::vector<QuorlSynthProgram>> bankFromText (const juce::String& text, bool isLegacyBank)
{
    if (unsafeForParser (text))
        return {};

    // The direct reader also answers for an object without the bank key (no programs); whether
    // that is an empty bank or no bank at all, the document tells.
    if (auto programs = PresetBankReader::read (text, isLegacyBank); programs.has_value() && ! programs->empty())
        return programs;

    return bankFromParsedText (text, isLegacyBank);
}

int countTopLevelMembers (const juce::String& text)
{
    // In valid JSON every member of the outer object has exactly one colon outside strings at the
    // first level of nesting; colons of nested objects lie deeper.
    int members = 0;

    walkJsonText (text, [&members] (char c, bool inString, int depth) {
        if (inString)
            return true;
        if ((c == ']' || c == '}') && depth <= 0)
            return false; // what follows the outer object is never read
        if (c == ':' && depth == 1)
            ++members;
        return true;
    });

    return members;
}

std::vector<QuorlSynthProgram> programsFromText (const juce::String& text, bool isLegacyBank)
{
    return bankFromText (text, isLegacyBank).value_or (std::vector<QuorlSynthProgram>());
}

std::vector<QuorlSynthProgram> programsFromDocument (const juce::String& text, bool isLegacyBank)
{
    return unsafeForParser (text) ? std::vector<QuorlSynthProgram>()
                                  : bankFromParsedText (text, isLegacyBank).value_or (std::vector<QuorlSynthProgram>());
}
} // namespace PresetBankFormat
