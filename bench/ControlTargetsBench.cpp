// Control targets on the message thread: building the whole registry on a core
// (and dropping it), and on the full-control window a scroll over a 10 000-row
// playlist and one move of the delay's TIME knob through its target. Times in
// microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "app/HubCore.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

namespace
{
void BM_RegisterMidiParams (benchmark::State& state)
{
    HubCore core;
    size_t registered = 0;
    for (auto _ : state)
    {
        const CoreTargets targets { core };
        registered = core.midiMapper.targets.size();
    }
    state.counters["targets"] = (double) registered;
}
BENCHMARK (BM_RegisterMidiParams)->Unit (benchmark::kMicrosecond);

// A fader swept over the list: each call selects one row and scrolls it into view.
void BM_PlaylistScroll10000Rows (benchmark::State& state)
{
    test::MainUnderTest main;
    juce::Array<PlaylistEntry> entries;
    for (int i = 0; i < 10000; ++i)
        entries.add (PlaylistEntry::forPath ("/nowhere/tune-" + juce::String (i) + ".wav"));
    main.playlistPanel->replaceEntries (entries);
    const auto& scroll = main.midiMapper.findTarget ("pl_scroll")->setter;
    float x = 0.0f;
    for (auto _ : state)
    {
        scroll (x);
        x = x >= 1.0f ? 0.0f : x + 1.0f / 127.0f;
    }
}
BENCHMARK (BM_PlaylistScroll10000Rows)->Unit (benchmark::kMicrosecond);

// The knob's handler sets the echo time, and both decks' knobs are refreshed.
void BM_DelayTimeSetter (benchmark::State& state)
{
    test::MainUnderTest main;
    const auto& time = main.midiMapper.findTarget ("delay_time")->setter;
    float x = 0.0f;
    for (auto _ : state)
    {
        time (x);
        x = x >= 1.0f ? 0.0f : x + 1.0f / 127.0f;
    }
}
BENCHMARK (BM_DelayTimeSetter)->Unit (benchmark::kMicrosecond);
}   // namespace
