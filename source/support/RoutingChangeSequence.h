#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// Marks the plug-in's own changes of the whole routing (the routing editor, a program, a state
// restore), which write many "EFFECTCONN" switches one after another. The audio thread takes a
// new routing only when no such change was open or finished while it read the switches, so it
// never plays a mixture of the old and the new routing. Switches moved one at a time by host
// automation are not marked and take effect at the next block.
//
// One word holds both halves: the low 32 bits count the changes open now, the high 32 bits count
// the changes finished. Changes may overlap and come from several threads; the audio thread
// neither locks nor waits, it only keeps the routing it has for one more block.
class RoutingChangeSequence
{
public:
    using Stamp = std::uint64_t;

    void begin() noexcept { word.fetch_add (openOne); }
    void end() noexcept { word.fetch_add (finishOne - openOne); }

    Stamp stamp() const noexcept { return word.load(); }
    static bool isOpen (Stamp s) noexcept { return (s & openMask) != 0; }

    // Keeps one change open for its lifetime.
    class ScopedChange
    {
    public:
        explicit ScopedChange (RoutingChangeSequence& sequenceToUse) noexcept : sequence (sequenceToUse) { sequence.begin(); }
        ~ScopedChange() { sequence.end(); }

    private:
        RoutingChangeSequence& sequence;

        JUCE_DECLARE_NON_COPYABLE (ScopedChange)
    };

private:
    static constexpr Stamp openOne = 1;
    static constexpr Stamp finishOne = Stamp { 1 } << 32;
    static constexpr Stamp openMask = finishOne - 1;

    std::atomic<Stamp> word { 0 };
};
