/*
 * Strips a parsed state document in place down to the nodes and attributes listed here.
 * keepOnlyKnown walks the root's children, deleting each child that fails its test and trimming
 * the rest; the helpers do the removal, and the table of known nodes says what is kept of each
 * kind. Kinds whose last node counts need a second pass, since which one is last is known only
 * when the first pass has ended.
 */
#include "core/RestoredStateContent.h"

#include "core/ControllerMap.h"
#include "core/PluginProcessor.h"
#include "tuning/InstanceTuning.h"

#include <initializer_list>
#include <map>
#include <set>
#include <string_view>

namespace
{
struct KnownNode
{
    const char* tag;
    // The processor finds its own nodes in the restored document, where tags match without regard
    // to letter case; the editor's are found in the value tree, where they match exactly.
    bool tagIgnoresCase;
    bool lastOneCounts; // the tuning reads every node and keeps the last; the others read the first
    std::initializer_list<const char*> attributes;
};

// A tag other than PARAM that is missing here is deleted from restored states, and so is an
// attribute missing from its entry, so a newly stored node or attribute must be added here too.
const KnownNode knownNodes[] {
    { "lastSizeMainWindow", false, false, { "width", "height" } },
    { "lastSizeEffectWindow", false, false, { "width", "height", "colourMainR", "colourMainG", "colourMainB", "myFromDrawBackgroundColour" } },
    { "lastTuningFolder", false, false, { "path" } },
    { "UiSize", false, false, { "percent" } },
    { QuorlSynthAudioProcessor::currentProgramTag, true, false, { "number" } },
    { QuorlSynthAudioProcessor::pitchBendTag, true, false, { "semitones" } },
    { InstanceTuning::stateTag, true, true, { InstanceTuning::scaleProperty, InstanceTuning::mapProperty } },
    { ControllerMap::stateTag, true, false, { "programChange" } },
};

constexpr const char* parameterTag = "PARAM";
constexpr const char* mappingTag = "Map";

bool hasTag (const juce::XmlElement& element, const KnownNode& known)
{
    return known.tagIgnoresCase ? element.getTagName().equalsIgnoreCase (known.tag) : element.getTagName() == known.tag;
}

void keepOnlyAttributes (juce::XmlElement& element, std::initializer_list<const char*> names)
{
    // Counting down keeps the indexes still to be visited valid when an attribute is removed.
    for (int i = element.getNumAttributes(); --i >= 0;)
    {
        const auto name = element.getAttributeName (i);
        bool known = false;
        for (const auto* keep : names)
            known = known || name == keep;
        if (! known)
            element.removeAttribute (name);
    }
}

void removeChildrenWhere (juce::XmlElement& parent, const std::function<bool (juce::XmlElement&)>& shouldGo)
{
    for (auto* child = parent.getFirstChildElement(); child != nullptr;)
    {
        // The next sibling is fetched first because removeChildElement deletes the child along
        // with its link.
        auto* next = child->getNextElement();
        if (shouldGo (*child))
            parent.removeChildElement (child, true);
        child = next;
    }
}

void tidyMappings (juce::XmlElement& mappings)
{
    removeChildrenWhere (mappings, [] (juce::XmlElement& entry) {
        if (entry.isTextElement() || entry.getTagName() != mappingTag)
            return true;
        keepOnlyAttributes (entry, { "parameter", "source" });
        entry.deleteAllChildElements();
        return false;
    });
}
} // namespace

namespace RestoredStateContent
{
void keepOnlyKnown (juce::XmlElement& root, const std::function<bool (const juce::String&)>& isParameterId)
{
    root.removeAllAttributes();

    // The value tree attaches each parameter to the first node with its id.
    std::set<juce::String> parametersSeen;
    std::set<const KnownNode*> nodesSeen;
    std::map<const KnownNode*, juce::XmlElement*> lastNodes;

    removeChildrenWhere (root, [&] (juce::XmlElement& child) {
        if (child.isTextElement())
            return true;

        if (child.getTagName() == parameterTag)
        {
            const auto id = child.getStringAttribute ("id");
            // The insert comes last, so only ids of real parameters are remembered; for a second
            // node with the same id it returns false and that node goes.
            if (! child.hasAttribute ("id") || ! isParameterId (id) || ! parametersSeen.insert (id).second)
                return true;
            keepOnlyAttributes (child, { "id", "value" });
            child.deleteAllChildElements();
            return false;
        }

        for (const auto& known : knownNodes)
        {
            if (! hasTag (child, known))
                continue;
            // With two UiSize nodes, the first is inserted and kept and the second is removed;
            // kinds that count the last node never enter this set.
            if (! known.lastOneCounts && ! nodesSeen.insert (&known).second)
                return true;
            // A later node overwrites the pointer. It stays valid for the second pass because a
            // node stored here is kept by this one.
            if (known.lastOneCounts)
                lastNodes[&known] = &child;

            keepOnlyAttributes (child, known.attributes);
            if (std::string_view (known.tag) == ControllerMap::stateTag)
                tidyMappings (child);
            else
                child.deleteAllChildElements();
            return false;
        }

        return true;
    });

    for (const auto& known : knownNodes)
        if (known.lastOneCounts)
            removeChildrenWhere (root, [&] (juce::XmlElement& child) { return hasTag (child, known) && &child != lastNodes[&known]; });
}
} // namespace RestoredStateContent
