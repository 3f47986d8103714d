/*
 * Defines the POSIX lock functions in place of the C library's, notes each lock for the calling
 * thread's open watchers and forwards to the next definition. The watchers form a per-thread chain
 * from the innermost outwards, so they must close on the thread that opened them, in reverse
 * order. Plain mutex locks, trylocks and unlocks are also reported to HeapUnderLockCounter.
 */
#include "LockWatcher.h"

#include "HeapUnderLockCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace
{
// Null while the thread has no watcher open; record() then does nothing.
thread_local LockWatcher* innermost = nullptr;

// The next definition in the lookup order: the C library's, or a sanitizer's interceptor that
// forwards to it. Resolved on first use; a race there only resolves the same address twice.
template <typename Function>
Function next (std::atomic<void*>& slot, const char* name) noexcept
{
    auto* function = slot.load (std::memory_order_relaxed);
    if (function == nullptr)
    {
        function = dlsym (RTLD_NEXT, name);
        slot.store (function, std::memory_order_relaxed);
    }
    return reinterpret_cast<Function> (function);
}

// Each use gets a static slot of its own, so every function caches its own address. The macro
// returns, so a function that needs the result afterwards calls next() itself.
#define QUORLSYNTH_FORWARD(name, signature, ...) \
    static std::atomic<void*> slot { nullptr };  \
    return next<signature> (slot, #name) (__VA_ARGS__)
} // namespace

LockWatcher::LockWatcher() : outer (innermost) { innermost = this; }
LockWatcher::~LockWatcher() { innermost = outer; }

void LockWatcher::record (const void* lock) noexcept
{
    for (auto* watcher = innermost; watcher != nullptr; watcher = watcher->outer)
        watcher->add (lock);
}

void LockWatcher::add (const void* lock) noexcept
{
    // Repeats count here but not in the table: locking A, B, A gives 3 locks and 2 distinct. Once
    // the table is full, new addresses are only counted.
    ++locks;
    for (int i = 0; i < distinctCount; ++i)
        if (distinctLocks[i] == lock)
            return;
    if (distinctCount < maxDistinct)
        distinctLocks[distinctCount++] = lock;
}

extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        // Recorded before the call, so an attempt that blocks or fails counts too.
        LockWatcher::record (m);
        static std::atomic<void*> slot { nullptr };
        const auto result = next<int (*) (pthread_mutex_t*)> (slot, "pthread_mutex_lock") (m);
        if (result == 0)
            HeapUnderLockCounter::lockTaken (m);
        return result;
    }

    int pthread_mutex_unlock (pthread_mutex_t* m)
    {
        // Reported while the mutex is still held, before another thread can take it.
        HeapUnderLockCounter::lockReleased (m);
        QUORLSYNTH_FORWARD (pthread_mutex_unlock, int (*) (pthread_mutex_t*), m);
    }

    int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        LockWatcher::record (m);
        static std::atomic<void*> slot { nullptr };
        const auto result = next<int (*) (pthread_mutex_t*)> (slot, "pthread_mutex_trylock") (m);
        // A busy mutex was recorded as an attempt above, but is not reported as taken.
        if (result == 0)
            HeapUnderLockCounter::lockTaken (m);
        return result;
    }

    int pthread_mutex_timedlock (pthread_mutex_t* m, const struct timespec* t)
    {
        LockWatcher::record (m);
        QUORLSYNTH_FORWARD (pthread_mutex_timedlock, int (*) (pthread_mutex_t*, const struct timespec*), m, t);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* l)
    {
        LockWatcher::record (l);
        QUORLSYNTH_FORWARD (pthread_rwlock_rdlock, int (*) (pthread_rwlock_t*), l);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* l)
    {
        LockWatcher::record (l);
        QUORLSYNTH_FORWARD (pthread_rwlock_wrlock, int (*) (pthread_rwlock_t*), l);
    }

    int pthread_spin_lock (pthread_spinlock_t* l)
    {
        // The cast drops the volatile in pthread_spinlock_t, which does not convert to const void*
        // implicitly.
        LockWatcher::record ((const void*) l);
        QUORLSYNTH_FORWARD (pthread_spin_lock, int (*) (pthread_spinlock_t*), l);
    }
}
