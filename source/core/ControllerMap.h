#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Hardware controllers mapped to parameters ("MIDI learn"), and MIDI program changes.
//
// The audio thread reads each block's MIDI: a mapped controller writes its parameter's raw value
// at once, so the sound follows within the block, and queues the move; a program change is queued
// as well. The message thread (a timer here) then sets the parameter objects, one host gesture per
// move, so the host, the editor and a saved project agree, and applies program changes. Nothing on
// the audio thread allocates or locks: the map is one atomic source number per parameter, and
// the queue is a fixed ring.
//
// Sources are controllers 0–119 on any channel and channel pressure. Sustain, sostenuto and soft
// (64, 66, 67) keep the synthesiser's own meaning and are never learnt.
class ControllerMap : private juce::Timer
{
public:
    static constexpr int channelPressure = 120;
    static constexpr int noSource = -1;

    static bool isLearnable (int source) noexcept
    {
        return source == channelPressure || (source >= 0 && source < 120 && source != 64 && source != 66 && source != 67);
    }

    // Applies a MIDI program number (as the host's program list numbers programs) on the message
    // thread.
    using ProgramSelector = std::function<void (int programNumber)>;

    // Runs the message thread's parameter writes of controller moves (so that they can be kept
    // out of the player's undo history).
    using WriteScope = std::function<void (const std::function<void()>& writes)>;

    ControllerMap (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state, ProgramSelector selectProgram,
                   WriteScope writeScope = {});
    ~ControllerMap() override;

    //==============================================================================================
    // Message thread.
    void startLearning (int parameterIndex);
    void cancelLearning();
    int getLearningParameter() const noexcept { return learning.load(); }

    int getSource (int parameterIndex) const noexcept;
    void map (int source, int parameterIndex);
    void forget (int parameterIndex);
    void forgetAll();

    bool isProgramChangeOn() const noexcept { return programChangeOn.load(); }
    void setProgramChangeOn (bool on) noexcept { programChangeOn.store (on); }

    // Carries out what the audio thread queued (the timer does this every few milliseconds).
    void dispatchPending();

    // Listeners hear of learnt, forgotten and restored mappings.
    juce::ChangeBroadcaster changes;

    //==============================================================================================
    // Saved with the host state: <MidiControl programChange="1"><Map parameter="ID" source="21"/>…
    static constexpr const char* stateTag = "MidiControl";
    juce::ValueTree toState() const;
    // Anything damaged in `stored` is skipped; a missing tree leaves nothing mapped.
    void fromState (const juce::ValueTree& stored);

    // The defaults new instances start from, in the user's settings folder.
    static juce::File defaultsFile();
    bool saveAsDefaults() const;
    void loadDefaults();

    //==============================================================================================
    // Audio thread.
    void handleMidi (const juce::MidiBuffer& midi) noexcept;

private:
    void timerCallback() override { dispatchPending(); }
    void handleSource (int source, float normalised) noexcept;
    bool push (int parameterIndex, int source, float normalised) noexcept;

    struct Move
    {
        int parameterIndex; // -1: a program change
        int source; // the controller, or the program number
        float normalised;
    };

    void write (const Move& move);

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    ProgramSelector selectProgram;
    WriteScope writeScope;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<std::atomic<float>*> rawValues;
    std::unique_ptr<std::atomic<int>[]> sources; // per parameter: its source, or noSource
    std::atomic<int> learning { -1 };
    std::atomic<bool> learnt { false }; // a mapping was learnt since the last dispatch
    std::atomic<bool> programChangeOn { true };

    static constexpr int queueSize = 1024;
    juce::AbstractFifo fifo { queueSize };
    std::array<Move, (size_t) queueSize> queue {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMap)
};
