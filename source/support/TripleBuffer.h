#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// Hands whole values from one writer thread to one reader thread without a lock and without
// allocating: the writer fills its own slot and swaps it with the spare one; the reader swaps
// the spare one (when it holds something newer) with its own slot. Each of the three slots is
// touched by one thread at a time, so the reader never sees a value being written and the
// writer never waits. The reader always gets the newest published value; older ones it missed
// are dropped.
template <typename Value>
class TripleBuffer
{
public:
    explicit TripleBuffer (const Value& initial) : slots { initial, initial, initial } {}

    // Writer side.
    Value& writing() noexcept { return slots[(size_t) writeSlot]; }

    void publish() noexcept
    {
        writeSlot = spare.exchange (writeSlot | freshFlag, std::memory_order_acq_rel) & slotMask;
    }

    // Reader side. Returns true when a newer value than the one in reading() was taken.
    bool takeLatest() noexcept
    {
        if ((spare.load (std::memory_order_relaxed) & freshFlag) == 0)
            return false;

        readSlot = spare.exchange (readSlot, std::memory_order_acq_rel) & slotMask;
        return true;
    }

    const Value& reading() const noexcept { return slots[(size_t) readSlot]; }

private:
    static constexpr int slotMask = 3;
    static constexpr int freshFlag = 4;

    std::array<Value, 3> slots;
    int writeSlot = 0; // writer thread only
    std::atomic<int> spare { 1 }; // slot index, plus freshFlag while it holds an unread value
    int readSlot = 2; // reader thread only
};
