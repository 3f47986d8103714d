#include "core/ProgramHandOver.h"

#include "parameters/ParameterWrites.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
constexpr int applyIntervalMs = 10;
} // namespace

ProgramHandOver::ProgramHandOver (juce::AudioProcessor& processorToUse, Apply applyToUse, Preview previewToUse)
    : processor (processorToUse), apply (std::move (applyToUse)), preview (std::move (previewToUse)),
      numParameters (processorToUse.getParameters().size()),
      writtenAfter (std::make_unique<std::atomic<juce::uint32>[]> ((size_t) juce::jmax (1, numParameters))),
      writtenValue (std::make_unique<std::atomic<float>[]> ((size_t) juce::jmax (1, numParameters))),
      programValue (std::make_unique<std::atomic<float>[]> ((size_t) juce::jmax (1, numParameters)))
{
    for (int i = 0; i < numParameters; ++i)
    {
        writtenAfter[(size_t) i].store (0);
        writtenValue[(size_t) i].store (0.0f);
        programValue[(size_t) i].store (std::numeric_limits<float>::quiet_NaN());
    }

    // Each parameter's own listener, added after the parameter tree's: a parameter calls its
    // latest listener first, so a write is known to be the host's before the tree reads the
    // parameter back (it reads getValue(), which shows the waiting program's value until then).
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
    HostParameters::showValuesFrom (processor, this);

    // Without a message loop (a command-line renderer) the thread that asked applies its own
    // request before it renders, and tests may call applyPending by hand.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (applyIntervalMs);
}

ProgramHandOver::~ProgramHandOver()
{
    stopTimer();
    HostParameters::showValuesFrom (processor, nullptr);
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

void ProgramHandOver::request (int number, bool onAudioThread)
{
    // The program's values are worked out before anything of the request is stored: while the
    // requester is stored but not yet the number, an apply running meanwhile would end the
    // request (the timer's apply forgets the requester), and the renderer's first block would
    // no longer play the program.
    std::vector<float> values;
    if (! onAudioThread && preview)
    {
        values.assign ((size_t) numParameters, std::numeric_limits<float>::quiet_NaN());
        if (! preview (juce::jmax (0, number), values) || values.size() != (size_t) numParameters)
            values.clear();
    }

    // Serial and requester first: a thread that sees the number also sees who asked for it and
    // which writes came after.
    const auto requestSerial = serial.fetch_add (1) + 1;
    if (! values.empty())
    {
        for (int i = 0; i < numParameters; ++i)
            programValue[(size_t) i].store (values[(size_t) i]);
        programValueSerial.store (requestSerial);
    }
    requester.store (onAudioThread ? nullptr : juce::Thread::getCurrentThreadId());
    pending.store (juce::jmax (0, number));
}

bool ProgramHandOver::shownValue (int index, float& normalised) const noexcept
{
    // Only while the request the values were worked out for waits, and not for a parameter
    // written since: that one reads back what was written.
    const auto requestSerial = serial.load();
    if (pending.load() < 0 || programValueSerial.load() != requestSerial || ! juce::isPositiveAndBelow (index, numParameters)
        || writtenAfter[(size_t) index].load() == requestSerial)
        return false;

    const auto value = programValue[(size_t) index].load();
    if (std::isnan (value))
        return false;
    normalised = value;
    return true;
}

void ProgramHandOver::parameterValueChanged (int index, float normalised)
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
