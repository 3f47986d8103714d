#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What a restored state may carry into the instance. The state tree is saved whole with every
// project, so whatever a restored document brings along (by damage, by another program or on
// purpose) would be kept and written out again on every save, however large. Only what the
// plug-in reads stays: one "PARAM" node per parameter it has, the editor's window, colour, size and
// tuning-folder nodes, and the current program, pitch bend range, tuning and MIDI mappings, each
// with the attributes that are read from it. Where the plug-in reads only one node of a kind, the
// one it reads is kept.
namespace RestoredStateContent
{
void keepOnlyKnown (juce::XmlElement& root, const std::function<bool (const juce::String& parameterId)>& isParameterId);
} // namespace RestoredStateContent
