/*
 * Keeps the watched address range, hold depth and count per thread, so other threads' locks and
 * heap calls never show. The counter object holds nothing itself: opening another on the same
 * thread moves the watch and restarts the count.
 */
#include "HeapUnderLockCounter.h"

namespace
{
thread_local const char* watchedBegin = nullptr;
thread_local const char* watchedEnd = nullptr;
thread_local int heldDepth = 0; // the lock may be recursive
thread_local int callsWhileHeld = 0;

bool isWatched (const void* lock) noexcept
{
    const auto* p = static_cast<const char*> (lock);
    return watchedBegin != nullptr && p >= watchedBegin && p < watchedEnd;
}
} // namespace

HeapUnderLockCounter::HeapUnderLockCounter (const void* lock, std::size_t size)
{
    watchedBegin = static_cast<const char*> (lock);
    watchedEnd = watchedBegin + size;
    heldDepth = 0;
    callsWhileHeld = 0;
}

HeapUnderLockCounter::~HeapUnderLockCounter() { watchedBegin = watchedEnd = nullptr; }

int HeapUnderLockCounter::heapCalls() const { return callsWhileHeld; }

void HeapUnderLockCounter::lockTaken (const void* lock) noexcept
{
    if (isWatched (lock))
        ++heldDepth;
}

void HeapUnderLockCounter::lockReleased (const void* lock) noexcept
{
    // A lock taken before the counter opened may be released now; the depth must not go below
    // zero. Two takes and one release leave 1, still held.
    if (isWatched (lock) && heldDepth > 0)
        --heldDepth;
}

void HeapUnderLockCounter::heapCall() noexcept
{
    if (heldDepth > 0)
        ++callsWhileHeld;
}
