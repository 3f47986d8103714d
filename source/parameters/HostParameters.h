#pragma once

#include "parameters/ValueFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <set>
#include <vector>

// What a host shows of the parameters: a name that says what each one is, values with units and
// a group tree. Identifiers, ranges, defaults and order are the plug-in's contract and are not
// touched here.
namespace HostParameters
{
struct Group
{
    juce::String id;
    juce::String name;
};

using GroupPath = std::vector<Group>;

// Hosts ask for names of a maximum length (a VST3 short title has 8 characters): common words are
// shortened first, then spaces dropped, and only then is the name cut.
juce::String abbreviate (const juce::String& name, int maximumLength);

// Values a parameter reads back in place of its own for a while (those of a program that waits
// to be applied). Any thread, the audio thread included: lock-free.
class ShownValues
{
public:
    virtual ~ShownValues() = default;
    // Whether parameter `index` reads back `normalised` now instead of its own value.
    virtual bool shownValue (int index, float& normalised) const noexcept = 0;
};

// Lets `source` (or nothing) decide what every parameter made here reads back; others are left.
void showValuesFrom (juce::AudioProcessor& processor, const ShownValues* source);

std::unique_ptr<juce::RangedAudioParameter> makeFloat (const juce::String& id, const juce::String& hostName,
                                                       juce::NormalisableRange<float> range, float defaultValue,
                                                       ValueFormat format);
std::unique_ptr<juce::RangedAudioParameter> makeInt (const juce::String& id, const juce::String& hostName, int minimum,
                                                     int maximum, int defaultValue, ValueFormat format);
std::unique_ptr<juce::RangedAudioParameter> makeBool (const juce::String& id, const juce::String& hostName, bool defaultValue);
std::unique_ptr<juce::RangedAudioParameter> makeChoice (const juce::String& id, const juce::String& hostName,
                                                        const juce::StringArray& choices, int defaultIndex);

// Collects parameters in creation order into groups. A host's flat list is the tree read in
// order, so a group is only ever extended while it is the latest one; a path left and entered
// again would make a second group of the same name (flagged by reopenedGroups()).
class Tree
{
public:
    void add (std::unique_ptr<juce::RangedAudioParameter> parameter, const GroupPath& path);
    juce::AudioProcessorValueTreeState::ParameterLayout takeLayout();
    int reopenedGroups() const noexcept { return reopened; }

private:
    std::vector<std::unique_ptr<juce::AudioProcessorParameterGroup>> topLevel;
    std::vector<std::pair<juce::String, juce::AudioProcessorParameterGroup*>> openChain; // full id, group
    std::set<juce::String> seenGroupIds;
    int reopened = 0;
};
} // namespace HostParameters
