#pragma once

#include <juce_core/juce_core.h>

// Ctrl-C, SIGTERM and SIGHUP stop a render cleanly: the first one only raises a flag that the
// render loop checks between blocks, so the half-written file is removed on the way out. A second
// one, for a render stuck where the flag is not checked, removes that file itself and exits.
namespace Interruption
{
void install();

// The signal that asked the render to stop, or 0.
int pendingSignal() noexcept;

// The file a second signal removes; its path is copied now, as a signal handler may not allocate.
void removeOnSecondSignal (const juce::File& file);
void forgetFileToRemove() noexcept;

juce::String nameOf (int signal);
} // namespace Interruption
