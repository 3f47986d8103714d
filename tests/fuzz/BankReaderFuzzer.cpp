// Coverage-guided fuzzing of the bank reader: whatever bytes a bank file holds, reading it must
// neither crash nor yield a program value that is not finite, and the direct reader must read it
// exactly as the JSON document reader does.

#include "FuzzSeeds.h"
#include "helpers/ProgramComparison.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBankFile.h"
#include "presets/PresetBankFormat.h"

#include <cmath>
#include <cstdint>

// clang-format off
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    writeSeedsOnRequest ([] (const juce::File& seeds)
    {
        // Small banks: the whole factory bank would slow every run for little more coverage.
        seeds.getChildFile ("one.json").replaceWithText (PresetBankFormat::bankToText ({ FactoryPresets::createFactoryProgram (2) }));
        seeds.getChildFile ("three.json").replaceWithText (PresetBankFormat::bankToText (
            { FactoryPresets::createFactoryProgram (1), FactoryPresets::createFactoryProgram (17), FactoryPresets::createFactoryProgram (40) }));
    });
    return 0;
}
// clang-format on

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    const auto text = PresetBankFile::readTextUpToZero (in);

    for (const auto legacy : { false, true })
    {
        const auto programs = PresetBankFormat::programsFromText (text, legacy);

        for (const auto& program : programs)
            for (const auto value : program.getTableValues())
                fuzzCheck (std::isfinite (value));

        fuzzCheck (firstProgramDifference (programs, PresetBankFormat::programsFromDocument (text, legacy)).empty());
    }

    return 0;
}
