// Costs of the equaliser's controller targets on the real main component: one
// band-gain setter with the panel's re-read it schedules, and a flood of
// 10 000 controller messages a second spread over the 31 graphic bands
// (message-thread CPU milliseconds per second of flood, and the longest single
// drain). The panel's re-read, queued by the setters, is run by the benchmark
// itself right after the setter or the drain: the message loop would also run
// every panel's timer and count it here.
#include <benchmark/benchmark.h>

#include "midi/MidiMapper.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include "support/TimeAllowance.h"

#include <random>

namespace
{
void BM_EqGainSetterWithPanelSync (benchmark::State& state)
{
    test::MainUnderTest main;
    main.stopTimer();
    const auto* target = main.midiMapper.findTarget ("eq_gain_3");
    if (target == nullptr)
    {
        state.SkipWithError ("eq_gain_3 is not registered");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        target->setter ((float) (step++ % 128) / 127.0f);   // every call designs the band anew
        main.eqPanel->syncFromEngine();                     // the re-read the setter queued, run here
    }
}
BENCHMARK (BM_EqGainSetterWithPanelSync)->Unit (benchmark::kMicrosecond);

// One second of flood, drained every 10 messages (a busy message thread).
void BM_MidiFloodSecondOnGraphicBands (benchmark::State& state)
{
    test::MainUnderTest main;
    main.stopTimer();
    constexpr int bands = ParametricEqualiser::numGraphicBands;
    for (int cc = 0; cc < bands; ++cc)
    {
        auto& m = main.midiMapper.midiMappings[midiMappingKey (cc, 0)];
        m.number = cc;
        m.channel = 0;
        m.param = "eq_geq_" + juce::String (cc);
    }
    std::mt19937 random (31);
    double longestDrainMs = 0.0, totalMs = 0.0;
    for (auto _ : state)
        for (int message = 0; message < 10000; message += 10)
        {
            for (int i = 0; i < 10; ++i)
                main.midiMapper.pushEvent ((int) (random() % bands), 0, (int) (random() % 128));
            const auto start = test::threadCpuMs();
            main.midiMapper.drainEvents();
            main.eqPanel->syncFromEngine();   // the one re-read the burst queued
            const auto spent = test::threadCpuMs() - start;
            longestDrainMs = std::max (longestDrainMs, spent);
            totalMs += spent;
        }
    state.counters["longestDrainMs"] = longestDrainMs;
    state.counters["cpuMsPerSecond"] = totalMs / (double) state.iterations();
}
BENCHMARK (BM_MidiFloodSecondOnGraphicBands)->Unit (benchmark::kMillisecond);
}   // namespace
