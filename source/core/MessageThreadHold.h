#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// LV2 and VST3 hosts on Linux may destroy the plug-in on a thread of their own while JUCE's
// plug-in message thread keeps running. A timer callback there (the parameter state flushes its
// values into its tree several times a second) could then run inside members that are being
// destroyed: a host crashed now and then when it removed the plug-in. For the length of the
// destruction the message thread is held inside a message of its own, so no callback is in flight.
class MessageThreadHold
{
public:
    MessageThreadHold() = default;
    ~MessageThreadHold() { state->released.signal(); }

    // Returns once the message thread is held, or at once on the message thread itself. A host
    // that drives the message loop itself may be waiting for this thread, so the wait is bounded;
    // destruction then goes on unheld, as it did before.
    void hold (int timeoutMilliseconds = 500)
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager == nullptr || messageManager->isThisTheMessageThread()
            || messageManager->currentThreadHasLockedMessageManager())
            return;

        const auto shared = state;
        const auto posted = juce::MessageManager::callAsync ([shared] {
            shared->entered.signal();
            shared->released.wait (maximumHoldMilliseconds);
        });
        if (! posted || ! state->entered.wait (timeoutMilliseconds))
            state->released.signal(); // a late message passes straight through
    }

private:
    static constexpr int maximumHoldMilliseconds = 10000;

    struct State
    {
        juce::WaitableEvent entered;
        juce::WaitableEvent released { true }; // stays signalled once released
    };

    std::shared_ptr<State> state = std::make_shared<State>();

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
