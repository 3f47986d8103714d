#include "parameters/VoiceCount.h"

#include <algorithm>
#include <cmath>

namespace VoiceCount
{
const juce::String parameterId { "voices" };

int fromStored (double value) noexcept
{
    if (! std::isfinite (value))
        return defaultVoices;
    return (int) std::clamp (std::trunc (value), (double) minVoices, (double) maxVoices);
}

void create (HostParameters::Tree& tree)
{
    // A group of its own rather than "Algorithms & Master": parameters appended after the master
    // group would otherwise reopen it, and hosts would show a second group of that name.
    tree.add (HostParameters::makeInt (parameterId, "Voices", minVoices, maxVoices, defaultVoices, ValueFormat::integer),
              { { "voices", "Voices" } });
}
} // namespace VoiceCount
