#pragma once

#include <cstddef>

// Counts the heap allocations and frees the calling thread makes while it holds one given lock
// (any lock whose address lies inside [lock, lock + size), e.g. a juce::CriticalSection). The
// executable that links this replaces operator new/delete and interposes the POSIX mutex
// functions (AllocationCounter.cpp, LockWatcher.cpp), which report here.
class HeapUnderLockCounter
{
public:
    HeapUnderLockCounter (const void* lock, std::size_t size);
    ~HeapUnderLockCounter();

    int heapCalls() const;

    static void lockTaken (const void* lock) noexcept;
    static void lockReleased (const void* lock) noexcept;
    static void heapCall() noexcept;
};
