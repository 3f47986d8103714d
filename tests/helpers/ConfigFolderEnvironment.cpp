// Every test of this executable runs with a settings folder of its own: an editor opened by one
// test must not open at a UI size another test (or the player) saved as the default.

#include "helpers/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct ConfigFolderEnvironment : public ::testing::Environment
{
    void SetUp() override { folder = std::make_unique<ScopedConfigFolder>(); }
    void TearDown() override { folder.reset(); }

    std::unique_ptr<ScopedConfigFolder> folder;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new ConfigFolderEnvironment());
} // namespace
