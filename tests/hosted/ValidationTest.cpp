// Labels: gui threaded
// What plug-in validators and real hosts do to an instrument: many instances, every common
// sample rate and block size, parameter fuzzing, state calls from other threads, editors opened
// and closed while audio runs. Everything goes through the built VST3 bundle.

#include "HostedPlugin.h"
#include "helpers/BareXServer.h"
#include "helpers/ParameterFixture.h"
#include "helpers/StoppingThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <thread>

namespace
{
// Tallies what the hosted plug-in puts out: play() sends blocks with random notes to one instance
// and adds each buffer here, and expectClean() turns the tally into expectations. The tests load
// an instance, prepare it and then play; they differ in what goes on around the blocks, such as
// other rates and layouts, parameter changes through the beforeBlock hook, or state calls and
// editors on another thread. Where audio has its own thread, its results are read after a join or
// through atomics.
struct OutputCheck
{
    juce::int64 samples = 0;
    juce::int64 nonFinite = 0;
    float peak = 0.0f;

    void add (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = buffer.getSample (ch, i);
                // NaN and infinity are counted apart from the peak. std::max keeps its first
                // argument when the second is NaN, so a NaN would otherwise vanish from the tally.
                if (! std::isfinite (x))
                    ++nonFinite;
                else
                    peak = std::max (peak, std::abs (x));
            }
        }
        // Counts time, not channel values: a stereo block of 256 adds 256, not 512.
        samples += numSamples;
    }
};

void addRandomNotes (juce::MidiBuffer& midi, juce::Random& random, int numSamples)
{
    // An empty block has no valid position, and Random::nextInt needs a bound above zero, so
    // events for it go to 0.
    const auto at = [&] { return numSamples > 0 ? random.nextInt (numSamples) : 0; };
    // Each kind of event is drawn on its own, so one block can hold several or none. The velocity
    // starts at 1 because a note on with velocity 0 counts as a note off. Note offs below draw
    // their own pitch and often meet a note that isn't sounding.
    if (random.nextInt (4) == 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, 30 + random.nextInt (70), (juce::uint8) (1 + random.nextInt (127))), at());
    if (random.nextInt (5) == 0)
        midi.addEvent (juce::MidiMessage::noteOff (1, 30 + random.nextInt (70)), at());
    if (random.nextInt (40) == 0)
        midi.addEvent (juce::MidiMessage::allNotesOff (1), at());
    // The wheel takes 14 bits, 0 to 16383, with 8192 as the centre.
    if (random.nextInt (10) == 0)
        midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), at());
}

// Plays blocks of the given sizes (cycled) with random notes and checks every sample.
OutputCheck play (juce::AudioPluginInstance& plugin, const std::vector<int>& blockSizes, int blocks, juce::Random& random,
                  int channels = 2, const std::function<void (int)>& beforeBlock = {})
{
    OutputCheck check;
    // Allocated for the largest block, so that the setSize calls in the loop, which avoid
    // reallocating, only change the visible length. blockSizes must not be empty.
    juce::AudioBuffer<float> buffer (channels, *std::max_element (blockSizes.begin(), blockSizes.end()));
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        // With the sizes 128, 7, 300 and 1, block 5 gets 7 samples, since 5 % 4 is 1.
        const auto n = blockSizes[(size_t) b % blockSizes.size()];
        // The hook runs on the thread that processes, between two blocks, so what it changes is in
        // place before the next processBlock.
        if (beforeBlock)
            beforeBlock (b);
        midi.clear();
        addRandomNotes (midi, random, n);
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        plugin.processBlock (buffer, midi);
        check.add (buffer, n);
    }
    return check;
}

// Silence passes too, so a test that needs sound has to check the peak itself.
void expectClean (const OutputCheck& check, const juce::String& what)
{
    EXPECT_EQ (check.nonFinite, 0) << what;
    EXPECT_LE (check.peak, 1.0f) << what;
}

std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    // The expected rows are read on the first call and kept for the later ones.
    static const auto rows = loadExpectedParameters();
    std::vector<juce::AudioProcessorParameter*> result;
    for (const auto& [row, parameter] : hosted::catalogueOnHost (plugin, rows))
    {
        // A missing parameter fails the test but doesn't stop it. The result holds no null
        // pointers, so callers use its entries unchecked.
        if (parameter != nullptr)
            result.push_back (parameter);
        else
            ADD_FAILURE() << row->id << " is not listed by the host";
    }
    return result;
}

// Every effect in series, so that fuzzing reaches all of them.
void routeThroughAllEffects (juce::AudioPluginInstance& plugin)
{
    const auto byId = hosted::parametersByVst3Id (plugin);
    for (const auto& [id, value] : everyEffectInSeries())
        byId.at (hosted::vst3IdOf (id))->setValue (value);
}
} // namespace

TEST (Validation, ManyInstancesLoadAndUnloadInARowAndSideBySide)
{
    int loaded = 0;
    for (int i = 0; i < 12; ++i)
    {
        auto plugin = hosted::load();
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 256);
        // Seeded by the index, so each instance gets different notes that are the same on every
        // run.
        juce::Random random (i);
        expectClean (play (*plugin, { 256 }, 4, random), "instance " + juce::String (i));
        plugin->releaseResources();
        ++loaded;
    }

    // All four stay loaded until the clear() below, unlike the loop above, where each instance
    // goes before the next one is loaded.
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> together;
    for (int i = 0; i < 4; ++i)
    {
        together.push_back (hosted::load());
        ASSERT_NE (together.back(), nullptr);
        together.back()->prepareToPlay (44100.0, 128);
    }
    juce::Random random (99);
    // The instances play one after another on this thread, each with the other three still loaded
    // and prepared.
    for (auto& plugin : together)
        expectClean (play (*plugin, { 128 }, 20, random), "side by side");
    together.clear();
    EXPECT_EQ (loaded, 12);
}

TEST (Validation, EverySampleRateAndBlockSizeIncludingEmptyBlocks)
{
    // A VST3 host never sends more samples than it prepared for: JUCE's plug-in wrapper mixes
    // into buffers of exactly that size. Longer blocks reach the processor only when it is hosted
    // directly, which the unit tests cover.
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    juce::Random random (3);
    int cases = 0;

    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        for (const auto prepared : { 64, 512, 4096 })
        {
            // One instance goes through all the combinations, so each prepareToPlay also has to
            // cope with what the previous rate and size left behind.
            plugin->releaseResources();
            plugin->prepareToPlay (rate, prepared);

            std::vector<int> sizes;
            // Prepared for 64, the sizes left are 1, 7, 64, 0 and 33, and 40 blocks go through
            // them eight times. Prepared for 4096, all eight entries stay and come round five
            // times.
            for (const auto size : { 1, 7, 64, 512, 0, 4096, 33, 512 })
                if (size <= prepared)
                    sizes.push_back (size);

            const auto what = juce::String (rate) + " Hz, prepared " + juce::String (prepared);
            expectClean (play (*plugin, sizes, 40, random), what);
            ++cases;
        }
    }
    EXPECT_EQ (cases, 15);
}

TEST (Validation, MonoAndStereoLayouts)
{
    for (const auto& layout : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        auto plugin = hosted::load();
        ASSERT_NE (plugin, nullptr);
        // Only an output bus is asked for, and the layout is set before prepareToPlay. The buffer
        // given to play() must then have as many channels as the layout: 1 or 2.
        juce::AudioProcessor::BusesLayout buses;
        buses.outputBuses.add (layout);
        ASSERT_TRUE (plugin->setBusesLayout (buses));
        plugin->prepareToPlay (48000.0, 256);

        juce::Random random (5);
        const auto check = play (*plugin, { 256 }, 200, random, layout.size());
        expectClean (check, layout.getDescription());
        EXPECT_GT (check.peak, 0.0f) << layout.getDescription();
    }
}

TEST (Validation, ParameterFuzzWhileProcessing)
{
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    const auto parameters = ownParameters (*plugin);
    juce::Random random (11);
    int changes = 0;

    // Whole-block jumps of every parameter, routing included, then bursts of a few at a time.
    const auto check = play (*plugin, { 128, 7, 300, 1 }, 3000, random, 2, [&] (int block) {
        // Blocks 0, 100, 200 and so on move every parameter at once. The effect routing goes in
        // after the random values, which would otherwise overwrite it.
        if (block % 100 == 0)
        {
            for (auto* parameter : parameters)
                parameter->setValue (random.nextFloat());
            changes += (int) parameters.size();
            if (block % 200 == 0)
                routeThroughAllEffects (*plugin);
        }
        for (int i = 0; i < 8; ++i)
        {
            // Half the draws are anywhere in the range and half are exactly 0 or 1, ends that
            // nextFloat alone would hardly ever hit.
            parameters[(size_t) random.nextInt ((int) parameters.size())]->setValue (random.nextBool() ? random.nextFloat() : (float) random.nextInt (2));
            ++changes;
        }
    });
    expectClean (check, "fuzz");
    std::cout << "[ fuzz ] " << changes << " parameter changes over " << check.samples << " samples\n";
}

TEST (Validation, StateCallsFromAnotherThreadWhileProcessing)
{
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    const auto parameters = ownParameters (*plugin);

    // Taken before the threads start and only read afterwards, so the state thread can restore it
    // in each round without a lock.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    // Audio on one thread, state calls on another, and this thread stays the message thread,
    // free to serve them, as in a host.
    std::atomic<bool> audioDone { false }, stateDone { false };
    std::atomic<int> stateCalls { 0 };
    // Written by the audio thread alone and read after its join(), so it needs no atomic.
    OutputCheck check;

    std::thread audio ([&] {
        juce::Random random (23);
        check = play (*plugin, { 256, 64 }, 1500, random);
        audioDone = true;
    });

    std::thread other ([&] {
        // Each thread has a Random of its own, as the class isn't made for sharing between
        // threads.
        juce::Random random (21);
        // Runs until the audio is done, so the rounds overlap with processing however fast either
        // thread is.
        while (! audioDone.load())
        {
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            plugin->setStateInformation (saved.getData(), (int) saved.getSize());

            // Random and truncated blobs are ignored.
            juce::MemoryBlock junk (state.getData(), (size_t) random.nextInt ((int) state.getSize()));
            // The cut leaves between 0 and size - 1 bytes, and up to four of them are overwritten.
            // An empty blob skips the loop, because nextInt needs a bound above zero, and is still
            // passed on.
            for (int i = 0; i < 4 && junk.getSize() > 0; ++i)
                static_cast<char*> (junk.getData())[random.nextInt ((int) junk.getSize())] = (char) random.nextInt (256);
            plugin->setStateInformation (junk.getData(), (int) junk.getSize());

            parameters[(size_t) random.nextInt ((int) parameters.size())]->setValue (random.nextFloat());
            ++stateCalls;
        }
        stateDone = true;
    });

    // Waits for both flags before joining. If a state call needs the message thread while this
    // thread is already blocked in join(), neither could go on.
    while (! (audioDone.load() && stateDone.load()))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    audio.join();
    other.join();

    expectClean (check, "concurrent state");
    EXPECT_GT (stateCalls.load(), 0);
    std::cout << "[ state ] " << stateCalls.load() << " save/restore rounds during " << check.samples << " samples\n";
}

TEST (Validation, StateRoundTripIsExactWhileAudioRuns)
{
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    juce::Random random (31);
    play (*plugin, { 256 }, 20, random);

    juce::MemoryBlock first, second;
    plugin->getStateInformation (first);
    play (*plugin, { 256 }, 20, random);
    plugin->setStateInformation (first.getData(), (int) first.getSize());
    play (*plugin, { 256 }, 20, random);
    plugin->getStateInformation (second);
    // Compares size and bytes. The notes and pitch bends played between the two calls must leave
    // no trace in the state.
    EXPECT_EQ (first, second);
}

TEST (Validation, EditorOpensAndClosesWhileAudioAndAutomationRun)
{
    ASSERT_TRUE (prepareBareXServer()) << "the GUI tests need a display (run them under xvfb-run)";
    auto plugin = hosted::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    const auto parameters = ownParameters (*plugin);

    // Atomic because this thread reads the block count while the audio thread is still adding to
    // it.
    std::atomic<juce::int64> nonFinite { 0 }, blocks { 0 };
    // The audio thread automates too, as a host playing back an automation lane does.
    StoppingThread audio ([&] (const std::atomic<bool>& stop) {
        juce::Random random (41);
        // Called before each block, so one random parameter moves every 256 samples.
        const auto automate = [&] (int) { parameters[(size_t) random.nextInt ((int) parameters.size())]->setValue (random.nextFloat()); };
        while (! stop.load())
        {
            // Four blocks per call keep the time between two looks at the stop flag short.
            nonFinite += play (*plugin, { 256 }, 4, random, 2, automate).nonFinite;
            blocks += 4;
        }
    });

    juce::Random random (43);
    constexpr int rounds = 50;
    // Blocks played before the first editor opens don't count towards the check at the end.
    const auto blocksBefore = blocks.load();
    for (int i = 0; i < rounds; ++i)
    {
        SCOPED_TRACE (i);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        {
            juce::DocumentWindow window ("QuorlSynth", juce::Colours::black, 0);
            // The window doesn't own the editor, so it has to let go of it with
            // clearContentComponent() and be destroyed before editor.reset() deletes it.
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            if (random.nextBool())
                editor->setSize (800 + random.nextInt (500), 400 + random.nextInt (300)); // the plug-in constrains it
            // Opened at any moment, closed at any moment: sometimes before it has painted.
            const auto steps = random.nextInt (6);
            // With 0 steps the editor closes without the message loop having run for it; 5 steps
            // give it about 50 ms.
            for (int step = 0; step < steps; ++step)
            {
                // Moves parameters from the message thread and notifies listeners, while the audio
                // thread sets values of its own.
                parameters[(size_t) random.nextInt ((int) parameters.size())]->setValueNotifyingHost (random.nextFloat());
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            }
            window.clearContentComponent();
        }
        editor.reset();
    }
    const auto blocksDuringEditors = blocks.load() - blocksBefore;

    // Audio stops before the final check, so the count of bad samples is complete.
    audio.stop();
    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GT (blocksDuringEditors, 0) << "no audio ran while the editors opened and closed";
}
