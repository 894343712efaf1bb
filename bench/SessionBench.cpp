#include "platform/FileReplace.h"
#include "app/SessionDocument.h"
#include "app/XmlChildren.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// Saving and loading a large session: the engine's sections with a playlist of
// 10 000 tracks (and 100 000, to show the cost grows in step with the list).
// CPU time is the calling thread's, so each benchmark of the message thread's
// part reports exactly what the window waits for (budget: 16 ms a turn); the
// worker's part is measured on its own.
//   Save, message thread: the snapshot the main component takes (the document
//   without its tracks, the tracks copied, the companion document).
//   Save, worker: the tracks checked and added, both documents formatted,
//   written, synced and replaced.
//   Load, worker: the guarded read and the parse. Load, message thread: the
//   engine's sections applied (no deck files or pads, which load at their own
//   pace) and the document let go of.
namespace
{
constexpr int numTracks = 10000;

// A folder of empty files named as a music folder's: the save keeps only tracks
// whose files are there, so every path must be real. Made once per size.
const juce::StringArray& trackPaths (int count)
{
    static std::map<int, std::unique_ptr<juce::StringArray>> made;
    auto& paths = made[count];
    if (paths == nullptr)
    {
        paths = std::make_unique<juce::StringArray>();
        const auto folder = juce::File::createTempFile ("tracks" + juce::String (count));
        folder.createDirectory();
        for (int i = 0; i < count; ++i)
        {
            const auto file = folder.getChildFile ("Roots Version Skank " + juce::String (i) + ".flac");
            file.create();
            paths->add (file.getFullPathName());
        }
    }
    return *paths;
}

// What the main component hands to the worker for a save.
SessionSnapshot takeSnapshot (AudioEngine& engine, const juce::StringArray& paths)
{
    SessionSnapshot snapshot;
    snapshot.document = buildSessionDocument (engine);
    auto* playlist = snapshot.document->createNewChildElement ("Playlist");
    playlist->setAttribute ("autoPlay", 0);
    playlist->setAttribute ("autoSiren", 1);
    snapshot.tracks.reserve (static_cast<size_t> (paths.size()));
    for (int i = 0; i < paths.size(); ++i)
        snapshot.tracks.push_back ({ paths[i], i % 3 == 0 });
    snapshot.mappings = std::make_unique<juce::XmlElement> ("TarnWickHubMidi");
    return snapshot;
}

struct SessionFixture
{
    SessionFixture()
    {
        folder.getFile().createDirectory();
        engine.prepareToPlay (512, 48000.0);
    }
    const juce::TemporaryFile folder;
    const juce::File file = folder.getFile().getChildFile ("large.twh");
    AudioEngine engine;
};

void SessionSaveSnapshotOnMessageThread (benchmark::State& state)
{
    SessionFixture fixture;
    const auto& paths = trackPaths (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        auto snapshot = takeSnapshot (fixture.engine, paths);
        benchmark::DoNotOptimize (snapshot.tracks.data());
        state.PauseTiming();   // the snapshot is let go of on the worker
        snapshot = {};
        state.ResumeTiming();
    }
}
BENCHMARK (SessionSaveSnapshotOnMessageThread)->Arg (numTracks)->Unit (benchmark::kMillisecond);

void SessionSaveWriteOnWorker (benchmark::State& state)
{
    SessionFixture fixture;
    const auto& paths = trackPaths (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto snapshot = takeSnapshot (fixture.engine, paths);
        state.ResumeTiming();
        benchmark::DoNotOptimize (writeSessionFiles (fixture.file, snapshot));
    }
    state.counters["fileBytes"] = static_cast<double> (fixture.file.getSize());
}
BENCHMARK (SessionSaveWriteOnWorker)->Arg (numTracks)->Arg (10 * numTracks)->Unit (benchmark::kMillisecond);

void SessionLoadReadOnWorker (benchmark::State& state)
{
    SessionFixture fixture;
    auto snapshot = takeSnapshot (fixture.engine, trackPaths (numTracks));
    writeSessionFiles (fixture.file, snapshot);
    for (auto _ : state)
    {
        auto document = readSessionDocument (fixture.file);
        benchmark::DoNotOptimize (document.get());
        state.PauseTiming();   // the document is let go of on the message thread, after applying
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (SessionLoadReadOnWorker)->Unit (benchmark::kMillisecond);

void SessionLoadApplyOnMessageThread (benchmark::State& state)
{
    SessionFixture fixture;
    auto snapshot = takeSnapshot (fixture.engine, trackPaths (numTracks));
    writeSessionFiles (fixture.file, snapshot);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = readSessionDocument (fixture.file);
        state.ResumeTiming();
        if (document != nullptr)
            applySessionDocument (fixture.engine, *document);
        document.reset();   // let go of where the completion runs
    }
}
BENCHMARK (SessionLoadApplyOnMessageThread)->Unit (benchmark::kMillisecond);
}   // namespace
