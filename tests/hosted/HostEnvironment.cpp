/*
 * Registers the JUCE environment with GoogleTest, which owns it and runs it around the tests.
 */
#include "HostedPlugin.h"

namespace
{
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new hosted::JuceEnvironment());
}
