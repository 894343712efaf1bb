// MIDI control's costs: the MIDI thread's push (nanoseconds, no allocation), a
// flood of 10 000 controller messages a second over 64 deck mappings on the
// real main component (message-thread milliseconds per second of flood, and the
// longest single drain), one feedback pass over 232 unchanged mappings, and
// reading the largest legal mapping document (4352 mappings).
#include <benchmark/benchmark.h>

#include "midi/MappingDocument.h"
#include "midi/MidiMapper.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include <ctime>
#include <random>

namespace
{
struct NullOutput final : OpenMidiOutput
{
    juce::String name() const override { return "bench"; }
    void sendNow (const juce::MidiMessage&) override { ++sent; }
    int sent = 0;
};

struct OneOutput final : MidiDeviceAccess
{
    juce::Array<juce::MidiDeviceInfo> listInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> listOutputs() override { return { juce::MidiDeviceInfo ("bench", "20-0") }; }
    std::unique_ptr<OpenMidiInput> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback&) override { return {}; }
    std::unique_ptr<OpenMidiOutput> openOutput (const juce::MidiDeviceInfo&) override { return std::make_unique<NullOutput>(); }
};

// Posted drains are collected, not run: the benchmark runs them when it wants.
MidiMapper::Poster collect (std::vector<std::function<void()>>& posted)
{
    return [&posted] (std::function<void()> call) { posted.push_back (std::move (call)); };
}

void BM_MidiThreadPush (benchmark::State& state)
{
    std::vector<std::function<void()>> posted;
    posted.reserve (1 << 16);
    MidiMapper mapper (nullptr, {}, collect (posted));
    const auto message = juce::MidiMessage::controllerEvent (1, 7, 64);
    constexpr int burst = 1024;
    for (auto _ : state)
    {
        for (int i = 0; i < burst; ++i)
            mapper.handleIncomingMidiMessage (nullptr, message);
        state.PauseTiming();
        mapper.drainEvents();   // empties the ring: the next burst pushes, never drops
        state.ResumeTiming();
    }
    state.SetItemsProcessed (state.iterations() * burst);
}
BENCHMARK (BM_MidiThreadPush)->Unit (benchmark::kMicrosecond);

constexpr const char* floodTargets[] = { "vol", "trim", "filter", "filter_q", "delay_send", "reverb_send", "phaser_rate",
                                         "pitch", "delay_on", "reverb_on", "filter_on", "filter_step", "phaser", "loop" };

// This thread's CPU time: on a loaded machine a drain's wall time also counts
// the time the thread was not running at all.
double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

// One second of a 10 000-message flood, drained every 10 messages (a busy
// message thread); reports the longest drain in CPU milliseconds.
void BM_MidiFloodSecondOnDeckTargets (benchmark::State& state)
{
    test::MainUnderTest main;
    main.stopTimer();
    for (int cc = 0; cc < 64; ++cc)
    {
        auto& m = main.midiMapper.midiMappings[midiMappingKey (cc, 0)];
        m.number = cc;
        m.channel = 0;
        m.param = juce::String ("d") + juce::String (1 + cc % 2) + "_" + floodTargets[(cc / 2) % std::size (floodTargets)];
    }
    std::mt19937 random (7);
    double longestDrainMs = 0.0;
    for (auto _ : state)
        for (int message = 0; message < 10000; message += 10)
        {
            for (int i = 0; i < 10; ++i)
                main.midiMapper.pushEvent ((int) (random() % 64), 0, (int) (random() % 128));
            const auto start = threadCpuMs();
            main.midiMapper.drainEvents();
            longestDrainMs = std::max (longestDrainMs, threadCpuMs() - start);
        }
    state.counters["longestDrainMs"] = longestDrainMs;
}
BENCHMARK (BM_MidiFloodSecondOnDeckTargets)->Unit (benchmark::kMillisecond);

void BM_FeedbackPass232Unchanged (benchmark::State& state)
{
    MidiMapper mapper (std::make_unique<OneOutput>());
    for (int i = 0; i < 232; ++i)
    {
        const auto id = "target_" + juce::String (i);
        mapper.registerTarget (
            id, id, [] (float) {}, [i] { return (float) (i % 128) / 127.0f; }, false, false);
        auto& m = mapper.midiMappings[midiMappingKey (i % 128, i / 128)];
        m.number = i % 128;
        m.channel = i / 128;
        m.param = id;
    }
    mapper.openMidiOutputs();
    mapper.stopTimer();
    mapper.sendAllFeedback();   // the first pass sends; the measured ones find nothing changed
    for (auto _ : state)
        mapper.sendAllFeedback();
}
BENCHMARK (BM_FeedbackPass232Unchanged)->Unit (benchmark::kMicrosecond);

void BM_ReadLargestMappingDocument (benchmark::State& state)
{
    MidiMapper source (nullptr);
    for (int channel = -1; channel < 16; ++channel)
        for (int number = 0; number < 256; ++number)
        {
            auto& m = source.midiMappings[midiMappingKey (number, channel)];
            m.number = number;
            m.channel = channel;
            m.param = "d1_filter_step";
        }
    const juce::TemporaryFile temporary (".xml");
    makeMappingDocument (source)->writeTo (temporary.getFile());
    MidiMapper reader (nullptr);
    const auto parseOnly = state.range (0) == 1;
    const auto parsed = readMappingDocument (temporary.getFile());
    for (auto _ : state)
        if (parseOnly)
            benchmark::DoNotOptimize (readMappingDocument (temporary.getFile()));
        else if (parsed != nullptr)
            reader.readFromXml (*parsed);
    state.counters["fileKB"] = (double) temporary.getFile().getSize() / 1024.0;
    state.counters["mappings"] = (double) reader.midiMappings.size();
}
// 0: a parsed document taken into the mapper, what the message thread does;
// 1: the guarded read and parse alone, what a session load's worker does for
// the companion.
BENCHMARK (BM_ReadLargestMappingDocument)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
}   // namespace
