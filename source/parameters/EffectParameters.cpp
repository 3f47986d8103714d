/*
 * Builds the effect parameters from the rows of effectParameterDefinitions and later collects
 * pointers to their values. create runs first, adding each parameter to the tree under its host
 * name and group; bind then looks up the same identifiers in the finished state. A definition's
 * nameIndex ties together identifier, host name and slot in EffectValues.
 */
#include "parameters/EffectParameters.h"

#include "parameters/HostNames.h"

namespace EffectParameters
{
const juce::String& id (int effectParam)
{
    jassert (juce::isPositiveAndBelow (effectParam, (int) EffectParam::count));
    return valueTreeNames.getReference (effectParam);
}

void create (HostParameters::Tree& tree)
{
    using Type = EffectParameterDefinition::Type;

    for (const auto& definition : effectParameterDefinitions)
    {
        const auto& parameterId = id (definition.nameIndex);
        const auto host = HostNames::effect (definition.nameIndex);
        std::unique_ptr<juce::RangedAudioParameter> parameter;

        // The definitions hold their limits and defaults as numbers that each case converts: a
        // boolean is on from 0.5, and a choice row must supply its list because the pointer is
        // dereferenced.
        switch (definition.type)
        {
            case Type::floating:
                parameter = HostParameters::makeFloat (
                    parameterId, host.name,
                    juce::NormalisableRange<float> (definition.minValue, definition.maxValue, definition.interval, definition.skew),
                    definition.defaultValue, host.format);
                break;
            case Type::integer:
                parameter = HostParameters::makeInt (parameterId, host.name, (int) definition.minValue,
                                                     (int) definition.maxValue, (int) definition.defaultValue, host.format);
                break;
            case Type::boolean:
                parameter = HostParameters::makeBool (parameterId, host.name, definition.defaultValue >= 0.5f);
                break;
            case Type::choice:
                parameter = HostParameters::makeChoice (parameterId, host.name, *definition.choices, (int) definition.defaultValue);
                break;
        }

        tree.add (std::move (parameter), host.path);
    }
}

EffectValues bind (juce::AudioProcessorValueTreeState& state)
{
    // Starts with null pointers, so an index without a definition stays null. The state must
    // already hold the created parameters, since JUCE returns null for an unknown identifier.
    EffectValues values {};
    for (const auto& definition : effectParameterDefinitions)
        values[(size_t) definition.nameIndex] = state.getRawParameterValue (id (definition.nameIndex));
    return values;
}
} // namespace EffectParameters
