#pragma once

#include "parameters/HostParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Program changes a host asks for on a thread other than the message thread.
//
// Applying a program writes every parameter, builds their identifiers and tells the host of each
// one: far too much for a host's audio thread, and on any host thread it would race the host's own
// parameter calls. Such a request only leaves its number here, without allocating or locking;
// the message thread (a timer here) applies it. The host's calls after the request keep their
// order with it:
// - a parameter the host writes after the request keeps the host's value when the program comes;
//   meanwhile the parameters read back the values the program will give them (a request off the
//   audio thread), since format wrappers pass on only a write that differs from the read-back;
// - a state restored after the request cancels it (Ardour chooses the program it remembers and
//   then restores the project's values on top of it);
// - a state saved after it holds the requested program (getStateInformation applies it first).
//
// One host thread is waited for: one that asks for a program before it has run a block itself
// and then renders (an offline renderer). It is no real-time thread, and the first block it asks
// for must already play the program, so that block applies the request on that thread.
class ProgramHandOver : private juce::AudioProcessorParameter::Listener, private juce::Timer, private HostParameters::ShownValues
{
public:
    // Applies program `number` as the host's program list numbers them. Called with the lock held.
    using Apply = std::function<void (int number)>;
    // Fills `normalised` (one per parameter, NaN for one the program leaves) with the values that
    // applying program `number` would give, writing nothing; false if applying it would change
    // nothing. Off the audio thread only.
    using Preview = std::function<bool (int number, std::vector<float>& normalised)>;

    ProgramHandOver (juce::AudioProcessor& processor, Apply apply, Preview preview = {});
    ~ProgramHandOver() override;

    // Any thread. `onAudioThread`: the request comes from the thread that runs the blocks, which
    // never applies it itself; there it allocates nothing and takes no lock. Off the audio thread
    // the program's values are worked out first, so that the parameters read them back at once.
    void request (int number, bool onAudioThread);

    // The number asked for last while it waits, or -1.
    int getPending() const noexcept { return pending.load(); }

    // Whether a request made on `thread` outside the audio path still waits or is being applied.
    // Lock-free.
    bool isWaitingFor (juce::Thread::ThreadID thread) const noexcept { return thread != nullptr && requester.load() == thread; }

    // Applies a waiting request now, on the calling thread (never the audio thread of a live host).
    // Returns whether one was applied.
    bool applyPending();

    // A request made before is dropped: what the caller does next replaces it. Call with the lock
    // held, or it may race an apply.
    void cancel() noexcept;

    // Held while a request is applied; the state calls hold it so that no apply runs inside them.
    juce::CriticalSection& getLock() noexcept { return lock; }

private:
    void timerCallback() override { applyPending(); }
    bool shownValue (int index, float& normalised) const noexcept override;
    void parameterValueChanged (int index, float) override;
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& processor;
    Apply apply;
    Preview preview;
    juce::CriticalSection lock;
    std::atomic<int> pending { -1 };
    std::atomic<juce::Thread::ThreadID> requester { nullptr };

    // Each request has a serial; a parameter written after it (by anyone but the apply, also
    // while the apply runs) carries that serial and the value written until the program is in.
    std::atomic<juce::uint32> serial { 0 };
    std::atomic<juce::Thread::ThreadID> applyingThread { nullptr };
    std::atomic<bool> applying { false };
    const int numParameters;
    std::unique_ptr<std::atomic<juce::uint32>[]> writtenAfter;
    std::unique_ptr<std::atomic<float>[]> writtenValue; // normalised, as the host wrote it

    // The values the waiting program will give, valid for the request whose serial they carry.
    std::unique_ptr<std::atomic<float>[]> programValue;
    std::atomic<juce::uint32> programValueSerial { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramHandOver)
};
