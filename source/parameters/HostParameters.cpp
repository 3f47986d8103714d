#include "parameters/HostParameters.h"

#include <atomic>

namespace
{
// Longer phrases first, so that "Fine Tune" is not caught by a rule for one of its words.
const std::pair<const char*, const char*> abbreviations[] {
    { "Route ", "" },
    { " > ", ">" },
    { "Oscillator", "Osc" },
    { "Envelope", "Env" },
    { "Synced Rate", "SRate" },
    { "Tempo Sync", "Sync" },
    { "Fine Tune", "Fine" },
    { "Room Size", "Room" },
    { "Pitch Shift", "PShift" },
    { "Comb Filter", "Comb" },
    { "Ring Mod", "Ring" },
    { "Dry/Wet", "Mix" },
    { "Attack", "Atk" },
    { "Decay", "Dcy" },
    { "Sustain", "Sus" },
    { "Release", "Rel" },
    { "Velocity", "Vel" },
    { "Amount", "Amt" },
    { "Filter", "Flt" },
    { "Cutoff", "Cut" },
    { "Resonance", "Res" },
    { "Volume", "Vol" },
    { "Octave", "Oct" },
    { "Semitones", "Semi" },
    { "Depth", "Dpt" },
    { "Feedback", "Fb" },
    { "Chorus", "Cho" },
    { "Reverb", "Rev" },
    { "Delay", "Dly" },
    { "Phaser", "Phs" },
    { "Distortion", "Dist" },
    { "Decimator", "Deci" },
    { "Tremolo", "Trem" },
    { "Vibrato", "Vib" },
    { "Level", "Lvl" },
    { "Legacy", "Old" },
    { "Master", "Mst" },
    { "Monophonic", "Mono" },
    { "Threshold", "Thr" },
    { "Interpolation", "Interp" },
    { "Width", "Wid" },
    { "Damping", "Damp" },
    { "Effects", "Fx" },
    { "Effect", "Fx" },
    { "Musical", "Mus" },
    { "Wave", "Wav" },
    { "Rate", "Rt" },
    { "Node ", "" },
    { "Glide", "Gld" },
    { "Centre", "Ctr" },
    { "Drive", "Drv" },
    { "Sync", "Syn" },
};

// Where a parameter's read-back may come from instead of its own value.
struct ShowsValues
{
    std::atomic<const HostParameters::ShownValues*> source { nullptr };
};

// Each kind's own value as JUCE's getValue() gives it, which is private to the kind.
float ownValue (const juce::AudioParameterFloat& p) { return p.convertTo0to1 (p.get()); }
float ownValue (const juce::AudioParameterInt& p) { return p.convertTo0to1 ((float) p.get()); }
float ownValue (const juce::AudioParameterBool& p) { return p.get() ? 1.0f : 0.0f; }
float ownValue (const juce::AudioParameterChoice& p) { return p.convertTo0to1 ((float) p.getIndex()); }

// Gives every parameter kind the host-facing short names without changing its class: the
// plug-in's own code and hosts still see the JUCE parameter types they expect.
template <typename Base>
class HostNamed final : public Base, public ShowsValues
{
public:
    using Base::Base;

    // JUCE's own version only cuts the name at the limit. Here the stored full name stays as it is
    // and a shortened copy is made for each request.
    juce::String getName (int maximumStringLength) const override
    {
        return HostParameters::abbreviate (this->name, maximumStringLength);
    }

    // Format wrappers drop a host's write that equals what the parameter reads back (JUCE's VST3
    // and LV2 wrappers compare with getValue() before they pass it on): while a program waits,
    // a host that writes after asking for it must be compared with the program's values, or a
    // write that happens to equal the value before the program would be lost to the program.
    float getValue() const override
    {
        float shown = 0.0f;
        if (const auto* shownValues = source.load(); shownValues != nullptr && shownValues->shownValue (this->getParameterIndex(), shown))
            return shown;
        return ownValue (*this);
    }
};
} // namespace

namespace HostParameters
{
void showValuesFrom (juce::AudioProcessor& processor, const ShownValues* source)
{
    for (auto* parameter : processor.getParameters())
        if (auto* shows = dynamic_cast<ShowsValues*> (parameter))
            shows->source.store (source);
}

// Applies the table rule by rule and stops at the first result that fits, so a roomier limit keeps
// more whole words. "Filter Cutoff" with a limit of 8 becomes "Flt Cutoff" (10), then "Flt Cut"
// (7), which is returned.
juce::String abbreviate (const juce::String& name, int maximumLength)
{
    // A limit of zero or less means no limit.
    if (maximumLength <= 0 || name.length() <= maximumLength)
        return name;

    auto shortened = name;
    for (const auto& [word, abbreviation] : abbreviations)
    {
        // Each rule works on the result of the earlier ones: "Tempo Sync" first becomes "Sync"
        // and, if 4 characters are still too many, "Syn" at the end of the table.
        shortened = shortened.replace (word, abbreviation);
        if (shortened.length() <= maximumLength)
            return shortened;
    }

    // "Osc Vol" still fits a limit of 6 without its space. Past this point the cut may make two
    // names equal.
    shortened = shortened.removeCharacters (" ");
    return shortened.substring (0, maximumLength);
}

// clang-format off
std::unique_ptr<juce::RangedAudioParameter> makeFloat (const juce::String& id, const juce::String& hostName,
                                                       juce::NormalisableRange<float> range, float defaultValue,
                                                       ValueFormat format)
{
    const auto attributes = juce::AudioParameterFloatAttributes()
                                .withStringFromValueFunction ([format] (float value, int maximumLength)
                                                              { return ValueFormats::toText (format, value, maximumLength); })
                                .withValueFromStringFunction ([format] (const juce::String& text)
                                                              { return ValueFormats::fromText (format, text); });
    return std::make_unique<HostNamed<juce::AudioParameterFloat>> (juce::ParameterID { id, 1 }, hostName, range,
                                                                    defaultValue, attributes);
}
// clang-format on

// clang-format off
std::unique_ptr<juce::RangedAudioParameter> makeInt (const juce::String& id, const juce::String& hostName, int minimum,
                                                     int maximum, int defaultValue, ValueFormat format)
{
    // The text conversion works in floats, so parsed text is rounded to a whole number: 2.6 sets
    // 3. The lambdas copy format because they outlive this call.
    const auto attributes = juce::AudioParameterIntAttributes()
                                .withStringFromValueFunction ([format] (int value, int maximumLength)
                                                              { return ValueFormats::toText (format, (float) value, maximumLength); })
                                .withValueFromStringFunction ([format] (const juce::String& text)
                                                              { return juce::roundToInt (ValueFormats::fromText (format, text)); });
    return std::make_unique<HostNamed<juce::AudioParameterInt>> (juce::ParameterID { id, 1 }, hostName, minimum, maximum,
                                                                  defaultValue, attributes);
}
// clang-format on

std::unique_ptr<juce::RangedAudioParameter> makeBool (const juce::String& id, const juce::String& hostName, bool defaultValue)
{
    return std::make_unique<HostNamed<juce::AudioParameterBool>> (juce::ParameterID { id, 1 }, hostName, defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeChoice (const juce::String& id, const juce::String& hostName,
                                                        const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<HostNamed<juce::AudioParameterChoice>> (juce::ParameterID { id, 1 }, hostName, choices,
                                                                    defaultIndex);
}

// With osc/one open, a parameter for osc/two shares one level: "one" is closed, "two" is created
// inside the open "osc", and the parameter goes there.
void Tree::add (std::unique_ptr<juce::RangedAudioParameter> parameter, const GroupPath& path)
{
    jassert (! path.empty()); // every parameter belongs to a group

    // Keep the part of the open chain this path shares, then open the rest.
    size_t shared = 0;
    // Ids are compared as whole paths, so equal child ids under different parents stay distinct.
    juce::String fullId;
    for (; shared < path.size() && shared < openChain.size(); ++shared)
    {
        const auto nextId = fullId + "/" + path[shared].id;
        if (openChain[shared].first != nextId)
            break;
        fullId = nextId;
    }
    // Closing a group only drops a non-owning pointer; the group lives on in its parent or in
    // topLevel.
    openChain.resize (shared);

    for (auto level = shared; level < path.size(); ++level)
    {
        fullId += "/" + path[level].id;
        // A path seen before still gets a new group; it is only counted.
        if (! seenGroupIds.insert (fullId).second)
            ++reopened;

        // "/osc/one" becomes the group id "osc.one".
        auto group = std::make_unique<juce::AudioProcessorParameterGroup> (fullId.substring (1).replaceCharacter ('/', '.'),
                                                                           path[level].name, " | ");
        // Taken before the move; the pointer stays valid because only ownership changes hands.
        auto* raw = group.get();
        if (openChain.empty())
            topLevel.push_back (std::move (group));
        else
            openChain.back().second->addChild (std::move (group));
        openChain.emplace_back (fullId, raw);
    }

    openChain.back().second->addChild (std::move (parameter));
}

juce::AudioProcessorValueTreeState::ParameterLayout Tree::takeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (auto& group : topLevel)
        layout.add (std::move (group));
    // The layout owns the groups now, so the emptied owners and the raw pointers to them must both
    // go. The reopened count survives and can still be read.
    topLevel.clear();
    openChain.clear();
    return layout;
}
} // namespace HostParameters
