#include "ParameterSettings.h"

#include <cmath>

namespace
{
// A number at the start of a text, and what follows it ("40.0 %" is 40, one decimal, "%").
struct Reading
{
    double number = 0.0;
    int decimals = 0;
    juce::String unit;
};

// Read without the C library, whose decimal separator follows the user's locale.
std::optional<Reading> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    int i = 0;
    const auto at = [&] (int index) { return index < trimmed.length() ? trimmed[index] : (juce::juce_wchar) 0; };
    const auto digitsFrom = [&] (int& index) {
        const auto start = index;
        while (juce::CharacterFunctions::isDigit (at (index)))
            ++index;
        return index - start;
    };

    if (at (i) == '+' || at (i) == '-')
        ++i;
    auto digits = digitsFrom (i);
    int decimals = 0;
    if (at (i) == '.')
    {
        ++i;
        decimals = digitsFrom (i);
        digits += decimals;
    }
    if (digits == 0)
        return {};

    if (at (i) == 'e' || at (i) == 'E')
    {
        auto exponent = i + 1;
        if (at (exponent) == '+' || at (exponent) == '-')
            ++exponent;
        if (digitsFrom (exponent) > 0)
            i = exponent;
    }

    const auto number = trimmed.substring (0, i).trimCharactersAtStart ("+").getDoubleValue();
    if (! std::isfinite (number))
        return {};
    return Reading { number, decimals, trimmed.substring (i).trim() };
}

// How much one `from` is in `to` when they differ by a decimal prefix ("ms" and "s", "Hz" and
// "kHz"); 0 when they are not the same unit.
double prefixScale (const juce::String& from, const juce::String& to)
{
    const auto prefixOf = [] (const juce::String& longer, const juce::String& shorter) {
        if (shorter.isEmpty() || longer.length() != shorter.length() + 1 || ! longer.substring (1).equalsIgnoreCase (shorter))
            return 0.0;
        return longer[0] == 'k' || longer[0] == 'K' ? 1000.0 : (longer[0] == 'm' ? 0.001 : 0.0);
    };

    if (from.equalsIgnoreCase (to))
        return 1.0;
    if (const auto scale = prefixOf (from, to); scale != 0.0)
        return scale;
    if (const auto scale = prefixOf (to, from); scale != 0.0)
        return 1.0 / scale;
    return 0.0;
}

juce::String textOf (const juce::AudioProcessorParameter& parameter, float value)
{
    return parameter.getText (value, 1024).trim();
}

// The texts of a parameter that shows its values by name ("Sine", "Saw" …), in order; none for one
// that shows numbers, or has too many steps to list.
juce::StringArray labelsOf (const juce::AudioProcessorParameter& parameter)
{
    constexpr int mostLabels = 64;
    const auto steps = parameter.getNumSteps();
    if (! parameter.isDiscrete() || steps < 2 || steps > mostLabels)
        return {};

    juce::StringArray labels;
    for (int i = 0; i < steps; ++i)
    {
        const auto label = textOf (parameter, (float) i / (float) (steps - 1));
        if (readNumber (label).has_value())
            return {};
        labels.addIfNotAlreadyThere (label);
    }
    return labels;
}

// The normalised value `text` names, if the parameter takes it as it stands: a host's conversion
// clamps a number out of range and turns an unknown name into some other value, so what it gives
// must read back as the text asked for.
std::optional<float> valueNamedBy (const juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto asked = text.trim();
    if (asked.isEmpty())
        return {};

    const auto value = parameter.getValueForText (asked);
    const auto shown = textOf (parameter, value);
    if (shown.equalsIgnoreCase (asked))
        return value;

    // A host may match names exactly; the user need not.
    for (const auto& label : labelsOf (parameter))
        if (label.equalsIgnoreCase (asked))
            if (const auto labelled = parameter.getValueForText (label); textOf (parameter, labelled) == label)
                return labelled;

    const auto typed = readNumber (asked);
    const auto result = readNumber (shown);
    if (! typed.has_value() || ! result.has_value())
        return {};

    // The value is shown rounded (or cut) to its last digit.
    const auto tolerance = std::pow (10.0, -result->decimals) + 1.0e-5 * std::abs (result->number);
    const auto agrees = [&] (double scale) { return scale != 0.0 && std::abs (typed->number * scale - result->number) <= tolerance; };

    if (typed->unit.isEmpty())
    {
        // A bare number is in the unit shown, or in its base unit when the parameter shows a
        // prefixed one for large values ("1200" for "1.20 kHz").
        if (agrees (1.0) || agrees (prefixScale (result->unit.substring (1), result->unit)))
            return value;
        return {};
    }

    if (agrees (prefixScale (typed->unit, result->unit)))
        return value;
    return {};
}

juce::String whatItTakes (const juce::AudioProcessorParameter& parameter)
{
    if (const auto labels = labelsOf (parameter); ! labels.isEmpty())
        return labels.joinIntoString (", ");
    return textOf (parameter, 0.0f) + " to " + textOf (parameter, 1.0f);
}

std::vector<juce::AudioProcessorParameter*> parametersNamed (juce::AudioProcessor& plugin, const juce::String& name)
{
    std::vector<juce::AudioProcessorParameter*> exact, ignoringCase;
    for (auto* parameter : plugin.getParameters())
    {
        const auto own = parameter->getName (1024);
        if (own == name)
            exact.push_back (parameter);
        else if (own.equalsIgnoreCase (name))
            ignoringCase.push_back (parameter);
    }
    return exact.empty() ? ignoringCase : exact;
}
} // namespace

namespace ParameterSettings
{
std::optional<ParameterSetting> parse (const juce::String& argument, juce::String& error)
{
    if (! argument.containsChar ('='))
    {
        error = "--set takes NAME=VALUE, not \"" + argument + "\"";
        return {};
    }

    ParameterSetting setting { argument.upToFirstOccurrenceOf ("=", false, false).trim(),
                               argument.fromFirstOccurrenceOf ("=", false, false).trim() };
    if (setting.name.isEmpty())
    {
        error = "--set \"" + argument + "\" names no parameter before the \"=\"";
        return {};
    }
    if (setting.name.length() > maximumTextLength || setting.value.length() > maximumTextLength)
    {
        error = "--set takes a name and a value of at most " + juce::String (maximumTextLength) + " characters each";
        return {};
    }
    return setting;
}

juce::String apply (juce::AudioProcessor& plugin, const std::vector<ParameterSetting>& settings)
{
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> changes;
    for (const auto& setting : settings)
    {
        const auto found = parametersNamed (plugin, setting.name);
        if (found.empty())
            return "unknown parameter \"" + setting.name + "\"";
        if (found.size() > 1)
        {
            juce::StringArray names;
            for (auto* parameter : found)
                names.add ("\"" + parameter->getName (1024) + "\"");
            return "the parameter name \"" + setting.name + "\" is ambiguous: it could be " + names.joinIntoString (" or ");
        }

        auto& parameter = *found.front();
        const auto value = valueNamedBy (parameter, setting.value);
        if (! value.has_value())
            return parameter.getName (1024) + " does not take \"" + setting.value + "\" (it takes " + whatItTakes (parameter) + ")";
        changes.emplace_back (&parameter, *value);
    }

    for (const auto& [parameter, value] : changes)
    {
        // JUCE's hosting and plug-in wrappers pass a write on only when it differs from the value
        // they last saw, which right after a program change may still be the old program's: the
        // wanted value would then be dropped and the program's would play. Another value first
        // makes the wanted one a change; nothing renders in between.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value > 0.5f ? 0.0f : 1.0f);
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
    return {};
}
} // namespace ParameterSettings
