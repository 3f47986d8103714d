/*
 * Replaces the global operator new and delete so that heap use can be observed. The new forms go
 * through allocate() or allocateAligned(), the delete forms through release(), and these report to
 * HeapUnderLockCounter. Allocations are also counted per thread while an AllocationCounter is open
 * there.
 */
#include "AllocationCounter.h"

#include "HeapUnderLockCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Not reset between scopes: each counter subtracts the value it started from.
thread_local int threadAllocations = 0;
// A count rather than a flag, so closing an inner counter leaves the outer one counting.
thread_local int openCounters = 0;

void* allocate (std::size_t size)
{
    HeapUnderLockCounter::heapCall();
    if (openCounters > 0)
        ++threadAllocations;
    // malloc (0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    HeapUnderLockCounter::heapCall();
    if (openCounters > 0)
        ++threadAllocations;
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at alignment 64
    // become (100 + 63) / 64 * 64 = 128.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (auto* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

// The state is thread-local, so a counter must be read and destroyed on the thread that created
// it.
AllocationCounter::AllocationCounter() : startCount (threadAllocations) { ++openCounters; }
AllocationCounter::~AllocationCounter() { --openCounters; }
int AllocationCounter::allocations() const { return threadAllocations - startCount; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form must report failure as null, and an exception leaving a noexcept function
    // would end the process.
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

namespace
{
void release (void* p) noexcept
{
    // Deleting null does no heap work, so it is not reported.
    if (p != nullptr)
        HeapUnderLockCounter::heapCall();
    // free() takes memory from both malloc and aligned_alloc, so one release serves every form of
    // delete.
    std::free (p);
}
} // namespace

#ifndef __cpp_sized_deallocation
// <new> declares the sized forms only where sized deallocation is on (clang 14 leaves it off);
// declared here so every replacement has the prototype the standard gives it.
void operator delete (void*, std::size_t) noexcept;
void operator delete[] (void*, std::size_t) noexcept;
void operator delete (void*, std::size_t, std::align_val_t) noexcept;
void operator delete[] (void*, std::size_t, std::align_val_t) noexcept;
#endif

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept { release (p); }
// The size and alignment passed to these forms are not needed to free the block.
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
