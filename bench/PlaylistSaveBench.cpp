// Saving a long playlist. On the message thread (budget: no turn over 16 ms)
// only the list is copied for the worker; the worker builds the document,
// formats it, writes it, syncs it and renames it over the file, in time that
// grows in step with the list (compare 10 000 with 100 000). CPU time is the
// calling thread's; times per call in ms.

#include <benchmark/benchmark.h>

#include "PlaylistBenchRig.h"

#include "ui/playlist/PlaylistFile.h"

namespace
{
using bench::makeEntries;
using bench::PlaylistPanelRig;

// "SAVE" chosen on a new file: the question is skipped and the snapshot handed over.
void playlistSaveOnMessageThread (benchmark::State& state)
{
    PlaylistPanelRig p (static_cast<int> (state.range (0)));
    const juce::TemporaryFile target (".twhpl");
    for (auto _ : state)
    {
        p.panel->files.savePlaylist (target.getFile());
        state.PauseTiming();
        p.panel->worker.waitUntilIdle();
        target.getFile().deleteFile();
        state.ResumeTiming();
    }
}
BENCHMARK (playlistSaveOnMessageThread)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);

void playlistWriteOnWorker (benchmark::State& state)
{
    const auto entries = makeEntries (static_cast<int> (state.range (0)));
    const juce::TemporaryFile target (".twhpl");
    for (auto _ : state)
        benchmark::DoNotOptimize (PlaylistFile::write (target.getFile(), entries));
    state.counters["fileMB"] = static_cast<double> (target.getFile().getSize()) / (1024.0 * 1024.0);
}
BENCHMARK (playlistWriteOnWorker)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
}   // namespace
