// Labels: none
#include "HostedPlugin.h"

namespace
{
// GoogleTest owns the registered environment and deletes it after the run.
[[maybe_unused]] auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new hosted::JuceEnvironment());
}
