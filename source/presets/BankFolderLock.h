#pragma once

#include <juce_core/juce_core.h>

// Keeps other plug-in instances, in this process or any other, from changing the banks of a
// folder between the moment this one reads a bank and the moment it writes it back.
//
// An advisory lock (flock) on the folder of the banks itself, so that no lock file joins the
// user's banks and a folder without write access still locks. flock belongs to the open folder,
// so two instances in one host process exclude each other as two processes do.
// It is taken on the message thread only, never where audio runs, and waits a few seconds at most:
// an instance that hangs while holding it must not hang every other one.
class BankFolderLock
{
public:
    explicit BankFolderLock (const juce::File& folder, int timeoutMs = 5000);
    ~BankFolderLock();

    // False when the lock could not be had (no such folder, or the time ran out). Nothing is
    // written then: a write without the lock may land between another's read and write, and
    // whatever that one saved is gone.
    bool isLocked() const noexcept { return locked; }

private:
    int fd = -1;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (BankFolderLock)
};
