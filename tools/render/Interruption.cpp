#include "Interruption.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace Interruption
{
namespace
{
volatile std::sig_atomic_t pending = 0;

// Written only while no path is published, read only by the handler once it is.
char pathToRemove[4096] = {};
std::atomic<bool> havePath { false };

constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void onSignal (int signal)
{
    if (pending == 0)
    {
        pending = signal;
        return;
    }

    if (havePath.load())
        ::unlink (pathToRemove);
    ::_exit (128 + signal);
}
} // namespace

void install()
{
    struct sigaction action
    {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART; // a write the signal lands in finishes; the loop then stops

    for (const auto signal : handledSignals)
        ::sigaction (signal, &action, nullptr);
}

int pendingSignal() noexcept { return (int) pending; }

void removeOnSecondSignal (const juce::File& file)
{
    havePath = false;
    const auto path = file.getFullPathName().toRawUTF8();
    if (std::strlen (path) >= sizeof (pathToRemove))
        return;
    std::strcpy (pathToRemove, path);
    havePath = true;
}

void forgetFileToRemove() noexcept { havePath = false; }

juce::String nameOf (int signal)
{
    switch (signal)
    {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + juce::String (signal);
    }
}
} // namespace Interruption
