#include "core/ProgramHandOver.h"

#include "parameters/ParameterWrites.h"

#include <utility>

namespace
{
constexpr int applyIntervalMs = 10;
} // namespace

ProgramHandOver::ProgramHandOver (juce::AudioProcessor& processorToUse, Apply applyToUse)
    : processor (processorToUse), apply (std::move (applyToUse)), numParameters (processorToUse.getParameters().size()),
      writtenAfter (std::make_unique<std::atomic<juce::uint32>[]> ((size_t) juce::jmax (1, numParameters))),
      writtenValue (std::make_unique<std::atomic<float>[]> ((size_t) juce::jmax (1, numParameters)))
{
    for (int i = 0; i < numParameters; ++i)
    {
        writtenAfter[(size_t) i].store (0);
        writtenValue[(size_t) i].store (0.0f);
    }

    processor.addListener (this);

    // Without a message loop (a command-line renderer) the thread that asked applies its own
    // request before it renders, and tests may call applyPending by hand.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (applyIntervalMs);
}

ProgramHandOver::~ProgramHandOver()
{
    stopTimer();
    processor.removeListener (this);
}

void ProgramHandOver::request (int number, bool onAudioThread) noexcept
{
    // Serial and requester first: a thread that sees the number also sees who asked for it and
    // which writes came after.
    serial.fetch_add (1);
    requester.store (onAudioThread ? nullptr : juce::Thread::getCurrentThreadId());
    pending.store (juce::jmax (0, number));
}

void ProgramHandOver::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised)
{
    // Any thread, the audio thread included: a few atomic reads and at most two stores.
    if ((pending.load() < 0 && ! applying.load()) || ! juce::isPositiveAndBelow (index, numParameters)
        || applyingThread.load() == juce::Thread::getCurrentThreadId())
        return;

    writtenValue[(size_t) index].store (normalised);
    writtenAfter[(size_t) index].store (serial.load());
}

bool ProgramHandOver::applyPending()
{
    // While the message thread applies a request, a state save or the renderer that asked waits
    // here for it to finish, so that neither takes half of the program.
    if (pending.load() < 0 && requester.load() == nullptr && ! applying.load())
        return false;

    const juce::ScopedLock scope (lock);
    applyingThread.store (juce::Thread::getCurrentThreadId());
    applying.store (true);
    const auto requestSerial = serial.load();
    const auto number = pending.exchange (-1);

    if (number >= 0)
        apply (number);

    // The host's writes since the request (those made while the program went in as well) are
    // newer than the program: they stay.
    applying.store (false);
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < numParameters; ++i)
        if (writtenAfter[(size_t) i].load() == requestSerial)
            ParameterWrites::setNormalisedExactly (*parameters[i], writtenValue[(size_t) i].load());
    for (int i = 0; i < numParameters; ++i)
        writtenAfter[(size_t) i].store (0);

    requester.store (nullptr);
    applyingThread.store (nullptr);
    return number >= 0;
}

void ProgramHandOver::cancel() noexcept
{
    pending.store (-1);
    requester.store (nullptr);
}
