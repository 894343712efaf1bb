#include "app/FileReplace.h"
#include "app/SessionDocument.h"

#include <benchmark/benchmark.h>

// Saving and loading a session runs on the message thread, so both are measured
// in milliseconds for a large set: the engine's sections with a playlist of
// 10 000 tracks. Writing covers building the document and the one-step replace
// of the file; reading covers the guarded read, the parse and the engine's
// sections applied (no deck files or pads, which load at their own pace).
namespace
{
constexpr int numTracks = 10000;

std::unique_ptr<juce::XmlElement> largeSession (AudioEngine& engine)
{
    auto document = buildSessionDocument (engine);
    auto* playlist = document->createNewChildElement ("Playlist");
    playlist->setAttribute ("autoPlay", 0);
    playlist->setAttribute ("autoSiren", 1);
    for (int i = 0; i < numTracks; ++i)
    {
        auto* track = playlist->createNewChildElement ("Track");
        track->setAttribute ("path", "/home/selector/Music/Dub Plates/Roots Version Skank " + juce::String (i) + ".flac");
        track->setAttribute ("played", i % 3 == 0 ? 1 : 0);
    }
    return document;
}

struct SessionFixture
{
    SessionFixture() { folder.getFile().createDirectory(); }
    const juce::TemporaryFile folder;
    const juce::File file = folder.getFile().getChildFile ("large.twh");
    AudioEngine engine;
};

void SessionBuildAndWrite10000Tracks (benchmark::State& state)
{
    SessionFixture fixture;
    fixture.engine.prepareToPlay (512, 48000.0);
    for (auto _ : state)
    {
        const auto document = largeSession (fixture.engine);
        benchmark::DoNotOptimize (replaceFileWithXml (fixture.file, *document));
    }
    state.counters["fileBytes"] = static_cast<double> (fixture.file.getSize());
}
BENCHMARK (SessionBuildAndWrite10000Tracks)->Unit (benchmark::kMillisecond);

void SessionReadAndApply10000Tracks (benchmark::State& state)
{
    SessionFixture fixture;
    fixture.engine.prepareToPlay (512, 48000.0);
    replaceFileWithXml (fixture.file, *largeSession (fixture.engine));
    for (auto _ : state)
    {
        const auto document = readSessionDocument (fixture.file);
        if (document != nullptr)
            applySessionDocument (fixture.engine, *document);
        benchmark::DoNotOptimize (document.get());
    }
}
BENCHMARK (SessionReadAndApply10000Tracks)->Unit (benchmark::kMillisecond);
} // namespace
