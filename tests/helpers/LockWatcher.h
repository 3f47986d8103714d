#pragma once

#include <cstddef>

// Records the locks the calling thread takes while a watcher is open. The executable that links
// this interposes the POSIX lock functions (mutexes, read-write locks, spin locks), so every
// juce::CriticalSection, std::mutex, condition wait (which needs its mutex) and the like is seen.
// Recording allocates nothing: it fills a fixed table of distinct lock addresses.
class LockWatcher
{
public:
    LockWatcher();
    ~LockWatcher();

    int lockCount() const { return locks; }

    // The distinct objects locked, in the order first seen (at most maxDistinct of them).
    int numDistinct() const { return distinctCount; }
    const void* distinct (int index) const { return distinctLocks[index]; }

    static constexpr int maxDistinct = 64;

    // Called by the interposed lock functions.
    static void record (const void* lock) noexcept;

private:
    void add (const void* lock) noexcept;

    LockWatcher* outer; // watchers nest; every open one on the thread sees each lock
    int locks = 0;
    int distinctCount = 0;
    const void* distinctLocks[maxDistinct] {};
};
