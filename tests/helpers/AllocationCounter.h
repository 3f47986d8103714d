#pragma once

// Counts heap allocations made on the calling thread while a scope is open. The executable that
// links this replaces the global operator new, so everything JUCE and the plug-in allocate goes
// through the count.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    int allocations() const;

private:
    int startCount;
};
