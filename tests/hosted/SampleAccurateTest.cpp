// Labels: none
// Parameter changes at sample positions inside a block, as VST3 hosts send automation: several
// points per parameter queue, MIDI controller parameters (pitch bend, modulation wheel and the
// rest, which the VST3 wrapper turns into MIDI events at their offsets) and notes at their own
// offsets. JUCE's hosting only sends one value per parameter at the start of a block, so these
// tests call the bundle's IAudioProcessor::process themselves with queues and event lists of
// their own, after JUCE's hosting has set the processor up.

#include "HostedPlugin.h"
#include "helpers/ParameterFixture.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <algorithm>
#include <cmath>

namespace
{
using namespace Steinberg;

// The objects the host lends the plug-in for one process call; they live on the test's stack.
template <typename Interface>
struct Borrowed : public Interface
{
    tresult PLUGIN_API queryInterface (const TUID requested, void** object) override
    {
        if (FUnknownPrivate::iidEqual (requested, Interface::iid) || FUnknownPrivate::iidEqual (requested, FUnknown::iid))
        {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

struct Point
{
    int32 offset;
    double value;
};

struct ValueQueue final : public Borrowed<Vst::IParamValueQueue>
{
    Vst::ParamID id = 0;
    std::vector<Point> points;

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }

    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= (int32) points.size())
            return kResultFalse;
        offset = points[(size_t) index].offset;
        value = points[(size_t) index].value;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }
};

struct ParameterChanges : public Borrowed<Vst::IParameterChanges>
{
    std::vector<ValueQueue> queues;

    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }
};

struct EventList : public Borrowed<Vst::IEventList>
{
    std::vector<Vst::Event> events;

    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }

    tresult PLUGIN_API getEvent (int32 index, Vst::Event& event) override
    {
        if (index < 0 || index >= (int32) events.size())
            return kResultFalse;
        event = events[(size_t) index];
        return kResultTrue;
    }

    tresult PLUGIN_API addEvent (Vst::Event&) override { return kResultFalse; }

    void addNote (bool on, int32 offset, int16 pitch, float velocity)
    {
        Vst::Event event {};
        event.sampleOffset = offset;
        event.type = on ? Vst::Event::kNoteOnEvent : Vst::Event::kNoteOffEvent;
        if (on)
        {
            event.noteOn.pitch = pitch;
            event.noteOn.velocity = velocity;
            event.noteOn.noteId = -1;
        }
        else
        {
            event.noteOff.pitch = pitch;
            event.noteOff.velocity = velocity;
            event.noteOff.noteId = -1;
        }
        events.push_back (event);
    }
};

// Drives the bundle's audio processor directly, one block at a time, with a stereo output bus.
class DirectHost
{
public:
    DirectHost (juce::AudioPluginInstance& plugin, double sampleRateToUse, int maxBlock)
        : left ((size_t) maxBlock), right ((size_t) maxBlock), sampleRate (sampleRateToUse)
    {
        struct ComponentFinder : public juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override
            {
                component = static_cast<Vst::IComponent*> (client.getIComponentPtr());
            }
            Vst::IComponent* component = nullptr;
        } finder;

        plugin.getExtensions (finder);
        if (finder.component != nullptr)
            finder.component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
    }

    ~DirectHost()
    {
        if (processor != nullptr)
            processor->release();
    }

    bool isReady() const { return processor != nullptr; }

    tresult process (int numSamples, ParameterChanges& changes, EventList& events)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        float* channels[] { left.data(), right.data() };

        Vst::AudioBusBuffers output {};
        output.numChannels = 2;
        output.channelBuffers32 = channels;

        Vst::ProcessContext context {};
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
        context.sampleRate = sampleRate;
        context.projectTimeSamples = position;
        context.tempo = 120.0;

        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = 0;
        data.numOutputs = 1;
        data.outputs = &output;
        data.inputParameterChanges = &changes;
        data.inputEvents = &events;
        data.processContext = &context;

        position += numSamples;
        return processor->process (data);
    }

    std::vector<float> left, right;

private:
    double sampleRate;
    Vst::IAudioProcessor* processor = nullptr;
    int64 position = 0;
};

// Every VST3 parameter id the bundle reports: its own parameters, JUCE's bypass and its MIDI
// controller parameters.
std::vector<Vst::ParamID> allParameterIds (juce::AudioPluginInstance& plugin)
{
    std::vector<Vst::ParamID> ids;
    for (const auto& [id, parameter] : hosted::parametersByVst3Id (plugin))
        ids.push_back ((Vst::ParamID) id.getLargeIntValue());
    return ids;
}

Vst::ParamID idOf (const juce::String& parameterId) { return (Vst::ParamID) hosted::vst3IdOf (parameterId).getLargeIntValue(); }

void routeThroughAllEffects (ParameterChanges& changes)
{
    for (const auto& [id, value] : everyEffectInSeries())
    {
        ValueQueue queue;
        queue.id = idOf (id);
        queue.points = { { 0, (double) value } };
        changes.queues.push_back (std::move (queue));
    }
}

// Loads the bundle, lets JUCE's hosting prepare it, then hands the blocks to a DirectHost.
class SampleAccurate : public ::testing::Test
{
protected:
    void start (int maxBlock)
    {
        plugin = hosted::load (48000.0, maxBlock);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, maxBlock);
        directHost = std::make_unique<DirectHost> (*plugin, 48000.0, maxBlock);
        ASSERT_TRUE (directHost->isReady());
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<DirectHost> directHost;
};
} // namespace

TEST_F (SampleAccurate, AutomationPointsInsideBlocksForEveryParameter)
{
    ASSERT_NO_FATAL_FAILURE (start (512));
    auto& host = *directHost;

    const auto ids = allParameterIds (*plugin);
    ASSERT_GT (ids.size(), 484u); // the catalogue plus JUCE's bypass and MIDI controller parameters

    juce::Random random (29);
    const int blockSizes[] { 512, 64, 333, 1, 7, 200 };
    int points = 0, refused = 0;
    juce::int64 samples = 0, nonFinite = 0;
    float peak = 0.0f;

    for (int block = 0; block < 2500; ++block)
    {
        const auto n = blockSizes[block % (int) std::size (blockSizes)];
        ParameterChanges changes;
        EventList events;

        if (block % 500 == 0)
            routeThroughAllEffects (changes);

        // A few parameters per block, each with up to four points at rising offsets.
        for (int q = random.nextInt (6); --q >= 0;)
        {
            ValueQueue queue;
            queue.id = ids[(size_t) random.nextInt ((int) ids.size())];
            int32 offset = 0;
            for (int p = 1 + random.nextInt (4); --p >= 0 && offset < n; ++points)
            {
                queue.points.push_back ({ offset, random.nextBool() ? random.nextDouble() : (double) random.nextInt (2) });
                offset += 1 + random.nextInt (n);
            }
            changes.queues.push_back (std::move (queue));
        }

        for (int e = random.nextInt (3); --e >= 0;)
            events.addNote (random.nextInt (3) != 0, random.nextInt (n), (int16) (30 + random.nextInt (70)), random.nextFloat());
        std::sort (events.events.begin(), events.events.end(),
                   [] (const auto& a, const auto& b) { return a.sampleOffset < b.sampleOffset; });

        if (host.process (n, changes, events) != kResultOk)
            ++refused;

        for (const auto* channel : { &host.left, &host.right })
            for (int i = 0; i < n; ++i)
            {
                const auto x = (*channel)[(size_t) i];
                if (! std::isfinite (x))
                    ++nonFinite;
                else
                    peak = std::max (peak, std::abs (x));
            }
        samples += n;
    }

    EXPECT_EQ (refused, 0);
    EXPECT_EQ (nonFinite, 0);
    EXPECT_LE (peak, 1.0f);
    EXPECT_GT (peak, 0.0f); // notes did sound
    std::cout << "[ sample-accurate ] " << points << " automation points over " << samples << " samples\n";
}

// A queue's last point is the value the block ends on: master volume moved to 0 inside a block is
// silent from the next block, and moved back inside a later block sounds again.
TEST_F (SampleAccurate, LastPointOfAQueueHolds)
{
    constexpr int block = 256;
    ASSERT_NO_FATAL_FAILURE (start (block));
    auto& host = *directHost;

    const auto peakOf = [&] (int numBlocks, std::vector<Point> volumePoints, bool noteOn) {
        float peak = 0.0f;
        for (int b = 0; b < numBlocks; ++b)
        {
            ParameterChanges changes;
            EventList events;
            if (b == 0 && ! volumePoints.empty())
            {
                ValueQueue queue;
                queue.id = idOf ("volumegen");
                queue.points = std::move (volumePoints);
                changes.queues.push_back (std::move (queue));
            }
            if (b == 0 && noteOn)
                events.addNote (true, 17, 60, 0.9f);
            host.process (block, changes, events);
            if (b > 0)
                for (int i = 0; i < block; ++i)
                    peak = std::max ({ peak, std::abs (host.left[(size_t) i]), std::abs (host.right[(size_t) i]) });
        }
        return peak;
    };

    EXPECT_GT (peakOf (8, { { 0, 0.0 }, { 100, 0.7 } }, true), 0.01f);
    EXPECT_EQ (peakOf (8, { { 0, 0.7 }, { 120, 0.3 }, { 200, 0.0 } }, false), 0.0f);
    EXPECT_GT (peakOf (8, { { 10, 0.0 }, { 255, 0.8 } }, false), 0.01f);
}

// A note and an automation point act at their own sample inside the block. Two instances play the
// same note at offset 17; the second also gets a pitch-bend point (a MIDI controller parameter the
// wrapper turns into a MIDI event at its offset) at offset 200. The first is silent up to 17 and
// sounds from there; the two agree to the bit up to the bend and part right after it.
TEST_F (SampleAccurate, NoteAndAutomationPointActAtTheirOffsets)
{
    constexpr int block = 512, noteAt = 17, bendAt = 200;
    ASSERT_NO_FATAL_FAILURE (start (block));
    auto bentPlugin = hosted::load (48000.0, block);
    ASSERT_NE (bentPlugin, nullptr);
    bentPlugin->prepareToPlay (48000.0, block);
    DirectHost bentHost (*bentPlugin, 48000.0, block);
    ASSERT_TRUE (bentHost.isReady());

    // JUCE's VST3 wrapper: MIDI controller parameters from 'mdm*' on, 130 per channel, channel 1
    // first; the pitch bend is controller 129.
    const auto pitchBend = (Vst::ParamID) (0x6d636d00 + Vst::kPitchBend);
    const auto ids = allParameterIds (*bentPlugin);
    ASSERT_NE (std::find (ids.begin(), ids.end(), pitchBend), ids.end());

    ParameterChanges plain, bent;
    ValueQueue bend;
    bend.id = pitchBend;
    bend.points = { { bendAt, 1.0 } };
    bent.queues.push_back (bend);
    EventList notes;
    notes.addNote (true, noteAt, 69, 0.9f);

    ASSERT_EQ (directHost->process (block, plain, notes), kResultOk);
    ASSERT_EQ (bentHost.process (block, bent, notes), kResultOk);
    const auto& played = directHost->left;
    const auto& bentPlayed = bentHost.left;

    for (int i = 0; i < noteAt; ++i)
        ASSERT_EQ (played[(size_t) i], 0.0f) << "sound before the note, at sample " << i;
    float early = 0.0f;
    for (int i = noteAt; i < noteAt + 64; ++i)
        early = std::max (early, std::abs (played[(size_t) i]));
    EXPECT_GT (early, 0.0f) << "no sound in the 64 samples from the note on";

    int firstDifference = -1;
    for (int i = 0; i < block && firstDifference < 0; ++i)
        if (played[(size_t) i] != bentPlayed[(size_t) i])
            firstDifference = i;
    EXPECT_GE (firstDifference, bendAt) << "the bend acted before its point";
    EXPECT_LE (firstDifference, bendAt + 2) << "the bend acted late (or never: -1)";
}
