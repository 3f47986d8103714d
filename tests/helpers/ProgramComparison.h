/*
 * Walks two program lists in step and returns a text naming the first mismatch, so a failed test
 * can show which program and which field differ. The list length is settled first, then each
 * program is checked from its name down to its node positions, and the first check that fails
 * returns at once. Later differences therefore stay unreported until the earlier one is gone.
 */
#pragma once

#include "presets/QuorlSynthProgram.h"

#include <cstring>
#include <string>
#include <vector>

// Where two lists of programs first differ, or "" when every field holds the same bits (so 0 and
// -0 differ, as they would for a parameter that keeps its sign).
inline std::string firstProgramDifference (const std::vector<QuorlSynthProgram>& a, const std::vector<QuorlSynthProgram>& b)
{
    if (a.size() != b.size())
        return "count " + std::to_string (a.size()) + " vs " + std::to_string (b.size());

    const auto sameBits = [] (const auto& x, const auto& y) {
        // The sizes must match before memcmp, which reads x's byte count from both sides. Empty
        // containers skip it, since their data() may be null. Comparing bytes also lets a NaN
        // equal a NaN with the same bits, which == would not.
        return x.size() == y.size() && (x.empty() || std::memcmp (x.data(), y.data(), x.size() * sizeof (x[0])) == 0);
    };

    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto at = "program " + std::to_string (i) + ": ";

        if (a[i].name != b[i].name)
            return at + "name '" + a[i].name.toStdString() + "' vs '" + b[i].name.toStdString() + "'";
        if (! sameBits (a[i].getTableValues(), b[i].getTableValues()))
            return at + "table values";
        if (a[i].mono != b[i].mono)
            return at + "mono";
        if (a[i].pitchBendRange != b[i].pitchBendRange)
            return at + "pitch-bend range " + std::to_string (a[i].pitchBendRange) + " vs " + std::to_string (b[i].pitchBendRange);
        if (a[i].voices != b[i].voices)
            return at + "voices " + std::to_string (a[i].voices) + " vs " + std::to_string (b[i].voices);
        if (std::memcmp (a[i].unisonValues, b[i].unisonValues, sizeof (a[i].unisonValues)) != 0)
            return at + "unison values";
        if (! sameBits (a[i].effectValues, b[i].effectValues))
            return at + "effect values";
        // The loop below indexes b with positions counted in a, so the outer sizes have to agree
        // first; sameBits checks the inner ones.
        if (a[i].connections.size() != b[i].connections.size() || a[i].connectionLevels.size() != b[i].connectionLevels.size())
            return at + "routing size";
        for (size_t s = 0; s < a[i].connections.size(); ++s)
            if (! sameBits (a[i].connections[s], b[i].connections[s]) || ! sameBits (a[i].connectionLevels[s], b[i].connectionLevels[s]))
                return at + "routing from node " + std::to_string (s);
        if (! sameBits (a[i].nodeX, b[i].nodeX) || ! sameBits (a[i].nodeY, b[i].nodeY))
            return at + "node positions";
    }

    return {};
}
