#pragma once

#include "core/ParametersData.h"
#include "effects/EffectContext.h"

#include <array>
#include <atomic>

// The 65 effect parameters as raw values an effect unit can read, each starting at its default.
struct EffectTestValues
{
    EffectTestValues()
    {
        for (size_t i = 0; i < storage.size(); ++i)
            values[i] = &storage[i];

        for (const auto& definition : effectParameterDefinitions)
            storage[(size_t) definition.nameIndex].store (definition.defaultValue);
    }

    void set (EffectParam::Index index, float value) { storage[(size_t) index].store (value); }
    float get (EffectParam::Index index) const { return storage[(size_t) index].load(); }

    std::array<std::atomic<float>, EffectParam::count> storage {};
    EffectValues values {};
};
