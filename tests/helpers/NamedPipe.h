#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe where a reader expects a file. Opening one to read waits for a writer; a test that
// meets such a wait would hang, so a watchdog thread plays the writer after a few seconds (which
// ends the wait) and the test is told it had to.
class NamedPipe
{
public:
    explicit NamedPipe (const juce::File& where) : file (where)
    {
        file.deleteFile();
        created = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }

    ~NamedPipe() { ::unlink (file.getFullPathName().toRawUTF8()); }

    bool wasCreated() const noexcept { return created; }
    bool isStillAPipe() const
    {
        struct stat info
        {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }

    // Runs `work` on this thread; true when it finished without the watchdog's help.
    bool returnsUnaided (const std::function<void()>& work)
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false, helped = false;

        std::thread watchdog ([&] {
            std::unique_lock<std::mutex> lock (mutex);
            if (finished.wait_for (lock, std::chrono::seconds (5), [&] { return done; }))
                return;
            while (! done)
            {
                lock.unlock();
                const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                {
                    helped = true;
                    ::close (fd);
                }
                lock.lock();
                finished.wait_for (lock, std::chrono::milliseconds (50), [&] { return done; });
            }
        });

        work();
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        finished.notify_all();
        watchdog.join();
        return ! helped;
    }

private:
    juce::File file;
    bool created = false;
};
