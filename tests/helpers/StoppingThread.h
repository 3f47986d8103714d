#pragma once

#include <atomic>
#include <functional>
#include <thread>

// A background thread (audio, a host's state calls) that runs its body until asked to stop, and is
// stopped and joined when it leaves scope. A failed ASSERT in the test then returns through it
// cleanly; a std::thread still joinable at that point would call std::terminate and lose the message.
class StoppingThread
{
public:
    // `body` runs once on the new thread; it loops until the flag it is given reads true.
    explicit StoppingThread (std::function<void (const std::atomic<bool>& stopRequested)> body)
        : thread ([this, run = std::move (body)] { run (stopRequested); })
    {
    }

    ~StoppingThread() { stop(); }

    void stop()
    {
        stopRequested = true;
        if (thread.joinable())
            thread.join();
    }

    StoppingThread (const StoppingThread&) = delete;
    StoppingThread& operator= (const StoppingThread&) = delete;

private:
    std::atomic<bool> stopRequested { false };
    std::thread thread;
};
