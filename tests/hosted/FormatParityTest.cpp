// Labels: none
#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

using hosted::Format;

// An LV2 host reads names and choices from the bundle's Turtle, written when it was built; a VST3
// host asks the running plug-in. A user who moves a project between the two sees the same.
TEST (HostedFormats, Lv2HostsShowTheSameNamesAndChoicesAsVst3Hosts)
{
    auto vst3 = hosted::load (Format::vst3);
    auto lv2 = hosted::load (Format::lv2);
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (lv2, nullptr);
    const auto vst3ById = hosted::parametersByHostId (*vst3);
    const auto lv2ById = hosted::parametersByHostId (*lv2);

    int choicesCompared = 0;
    for (const auto& row : loadExpectedParameters())
    {
        auto* a = vst3ById.at (hosted::hostIdOf (Format::vst3, row.id));
        auto* b = lv2ById.at (hosted::hostIdOf (Format::lv2, row.id));
        EXPECT_EQ (b->getName (100), a->getName (100)) << row.id;

        if (row.type == "choice")
        {
            ASSERT_EQ (b->getNumSteps(), a->getNumSteps()) << row.id;
            for (int step = 0; step < a->getNumSteps(); ++step)
            {
                const auto value = (float) step / (float) (a->getNumSteps() - 1);
                EXPECT_EQ (b->getText (value, 100), a->getText (value, 100)) << row.id << " step " << step;
            }
            ++choicesCompared;
        }
    }
    EXPECT_EQ (choicesCompared, 30);
}
