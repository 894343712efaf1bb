// Adding tracks and reading playlist files with long lists. On the message
// thread (budget: no turn over 16 ms): adding 500 dropped files to 10 000
// entries, one analysis result delivered, a read playlist swapped in and each
// later part of its requests. On the loader's worker: reading and checking a
// playlist file of 10 000 tracks. Times per call in ms (the delivered result in
// µs); the swap-in's are the message thread's CPU time.

#include <benchmark/benchmark.h>

#include "PlaylistBenchRig.h"

#include "platform/FrameClock.h"
#include "support/MessageLoop.h"
#include "support/TimeAllowance.h"
#include "ui/playlist/PlaylistFile.h"

#include <algorithm>

namespace juce
{
// The framework's step of its message loop (one pass over the messages and
// the window system's events); its dispatch loop is made of these.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}   // namespace juce

namespace
{
using bench::makeEntries;
using bench::PlaylistPanelRig;

// Empty files named as audio: adding checks names and the file system only, and
// every path of a playlist must name a regular file to be kept.
struct BenchFolder
{
    juce::TemporaryFile folder;
    juce::StringArray paths;

    BenchFolder (const juce::String& stem, int count)
    {
        folder.getFile().createDirectory();
        for (int i = 0; i < count; ++i)
        {
            const auto file = folder.getFile().getChildFile (stem + " " + juce::String (i) + ".wav");
            file.create();
            paths.add (file.getFullPathName());
        }
    }
    ~BenchFolder() { folder.getFile().deleteRecursively(); }
};

// Entries as a playlist file gives them: tempo and key known, length to come.
juce::Array<PlaylistEntry> asRead (juce::Array<PlaylistEntry> entries)
{
    for (auto& e : entries)
        e.durationText = "...";
    return entries;
}

// A read list as the loader's thread hands it over: its path index and what of
// it is to be measured made there.
PlaylistFile::ReadResult readOf (const juce::Array<PlaylistEntry>& entries)
{
    PlaylistFile::ReadResult read;
    read.loaded = true;
    read.entries = entries;
    for (int i = 0; i < entries.size(); ++i)
        read.pathIndex.emplace (playlistPathKey (entries.getReference (i).path), i);
    read.wanted = playlistMeasurementsWanted (entries);
    read.totals = playlistTotalsOf (entries);
    return read;
}

// Between rounds, off the clock: the earlier list's parts all asked for, what
// it held let go of, and the analyser's results for it (none of these paths
// exists) delivered and dropped, so no round's turns queue behind a pile of
// undelivered messages a real message loop would have run.
void settle (PlaylistPanel& panel)
{
    while (panel.measurements.hasUnasked())
        panel.measurements.requestNextPart();
    panel.measurements.analyser.cancelAll();
    panel.worker.waitUntilIdle();
    test::runPostedMessages();
}

void playlistAddFiveHundredToTenThousand (benchmark::State& state)
{
    PlaylistPanelRig p (10000);
    const BenchFolder dropped ("dropped", 500);
    const auto base = makeEntries (10000);
    for (auto _ : state)
    {
        state.PauseTiming();
        p.panel->replaceEntries (base);
        p.panel->entryIndexForPath ({});   // the path index as a list in use has it
        state.ResumeTiming();
        p.panel->addFiles (dropped.paths);
    }
}
BENCHMARK (playlistAddFiveHundredToTenThousand)->Unit (benchmark::kMillisecond)->UseRealTime();

// A length and then tempo and key, in turn, for an entry in the middle of 10 000.
void playlistDeliveredResult (benchmark::State& state)
{
    PlaylistPanelRig p (10000);
    const auto path = p.panel->getTrackPath (5000);
    TrackAnalyser::Result length, tempo;
    length.readerOpened = tempo.readerOpened = true;
    length.lengthSeconds = tempo.lengthSeconds = 251.0;
    length.stage = TrackAnalyser::Result::Stage::length;
    length.isLast = false;
    tempo.analysed = true;
    tempo.bpm = 128.0f;
    tempo.bpmText = "128";
    tempo.keyText = "Am";
    tempo.keyIndex = 21;
    bool lengthNext = true;
    for (auto _ : state)
        p.panel->measurementArrived (path, (lengthNext = ! lengthNext) ? length : tempo);
}
BENCHMARK (playlistDeliveredResult)->Unit (benchmark::kMicrosecond)->UseRealTime();

// The list a playlist read gives, swapped in as the loader hands it over (moved,
// with the path index and the wanted measurements the loader's thread made):
// the table, the filter, the totals and the first part of the length requests,
// in place of a list of the same length whose requests all still wait (the
// worst case: every one of them dropped); the old list, its index and its
// requests are let go of on the worker's thread. CPU time is the message thread's.
void playlistSwapInRead (benchmark::State& state)
{
    PlaylistPanelRig p (0);
    const auto read = readOf (asRead (makeEntries (static_cast<int> (state.range (0)))));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto handedOver = read;
        settle (*p.panel);
        p.panel->replaceEntries (readOf (asRead (makeEntries (static_cast<int> (state.range (0))))));
        while (p.panel->measurements.hasUnasked())   // all of its requests waiting
            p.panel->measurements.requestNextPart();
        state.ResumeTiming();
        p.panel->replaceEntries (std::move (handedOver));
    }
}
BENCHMARK (playlistSwapInRead)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);

// Each later message turn of that swap-in: the next part of the length requests.
void playlistSwapInLaterPart (benchmark::State& state)
{
    PlaylistPanelRig p (0);
    const auto read = readOf (asRead (makeEntries (100000)));
    for (auto _ : state)
    {
        if (! p.panel->measurements.hasUnasked())
        {
            state.PauseTiming();
            settle (*p.panel);
            p.panel->replaceEntries (PlaylistFile::ReadResult (read));
            state.ResumeTiming();
        }
        p.panel->measurements.requestNextPart();
    }
}
BENCHMARK (playlistSwapInLaterPart)->Unit (benchmark::kMillisecond);

// The whole swap-in of a read 100 000-track list, turn by turn as the message
// loop runs it: the first turn, then every part of the requests. Time is the
// whole's message-thread CPU time; "largestTurnMs" the largest single turn's
// over all repeats, "largestTurnAt" where it fell (0 the first turn, n the n-th
// part after it), "firstTurnMaxMs" and "laterTurnMaxMs" the largest of each kind.
void playlistSwapInWhole (benchmark::State& state)
{
    PlaylistPanelRig p (0);
    const auto read = readOf (asRead (makeEntries (100000)));
    double firstTurnMaxMs = 0.0, laterTurnMaxMs = 0.0;
    int largestTurnAt = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto handedOver = read;
        settle (*p.panel);
        p.panel->replaceEntries (readOf (asRead (makeEntries (100000))));
        while (p.panel->measurements.hasUnasked())   // all of its requests waiting
            p.panel->measurements.requestNextPart();
        state.ResumeTiming();
        auto start = test::threadCpuMs();
        p.panel->replaceEntries (std::move (handedOver));
        const auto first = test::threadCpuMs() - start;
        if (first > std::max (firstTurnMaxMs, laterTurnMaxMs))
            largestTurnAt = 0;
        firstTurnMaxMs = std::max (firstTurnMaxMs, first);
        for (int part = 1; p.panel->measurements.hasUnasked(); ++part)
        {
            start = test::threadCpuMs();
            p.panel->measurements.requestNextPart();
            const auto later = test::threadCpuMs() - start;
            if (later > std::max (firstTurnMaxMs, laterTurnMaxMs))
                largestTurnAt = part;
            laterTurnMaxMs = std::max (laterTurnMaxMs, later);
        }
    }
    state.counters["largestTurnMs"] = std::max (firstTurnMaxMs, laterTurnMaxMs);
    state.counters["largestTurnAt"] = largestTurnAt;
    state.counters["firstTurnMaxMs"] = firstTurnMaxMs;
    state.counters["laterTurnMaxMs"] = laterTurnMaxMs;
}
BENCHMARK (playlistSwapInWhole)->Unit (benchmark::kMillisecond);

// The first result delivered after that swap-in: found by path through the
// index the loader's thread made, not one made here for 100 000 entries. The
// swap-in between two results takes about a second off the clock, so the
// repeats are fixed: left to itself the library would run it for hours to fill
// its minimum time with microseconds.
void playlistFirstResultAfterSwapIn (benchmark::State& state)
{
    PlaylistPanelRig p (0);
    const auto read = readOf (asRead (makeEntries (100000)));
    TrackAnalyser::Result length;
    length.readerOpened = true;
    length.lengthSeconds = 251.0;
    length.stage = TrackAnalyser::Result::Stage::length;
    length.isLast = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        settle (*p.panel);
        p.panel->replaceEntries (PlaylistFile::ReadResult (read));
        state.ResumeTiming();
        p.panel->measurementArrived (read.entries.getReference (5000).path, length);
    }
}
BENCHMARK (playlistFirstResultAfterSwapIn)->Unit (benchmark::kMillisecond)->Iterations (20);

// One turn of the message loop as the program runs it: every posted message
// that is waiting (and those posted meanwhile), then the window system's
// events. The framework's own step, which its dispatch loop calls over and over.
bool oneTurnOfTheMessageLoop()
{
    return juce::dispatchNextMessageOnSystemQueue (true);
}

// A read playlist of 100 000 tracks swapped in and the analyser's answers for
// all of them taken, as the program's message loop runs them, turn by turn,
// with the panel in a window of its own that the framework paints as it
// paints the program's (none of the files is there, so each answer comes at
// once, the burst the window must take). Time is the whole's, from the swap-in
// to the last answer. "largestTurnMs" is the largest single turn's
// message-thread CPU time over all repeats (budget: 16 ms), the paint in it
// included, and "largestTurnParts" the parts of the answers it took: a turn
// that takes more than one has held the window's clicks, keys and pointer
// back for all of them. "turns" and "answers" count the turns that ran and the
// entries answered in the last repeat. Needs a display.
void playlistHundredThousandAnswers (benchmark::State& state)
{
    PlaylistPanelRig p (0);
    p.panel->startTimer (100);   // its tick shows what the answers changed, as in the program
    p.panel->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    p.panel->setVisible (true);
    if (p.panel->getPeer() == nullptr)
        return state.SkipWithError ("no display to show the panel on");
    // The window's refresh paces the frame clock, as in the program.
    const juce::VBlankAttachment frames (p.panel.get(), [] { FrameClock::shared().displayFrame(); });
    p.panel->getPeer()->performAnyPendingRepaintsNow();   // its first paint, before the clock runs
    auto entries = asRead (makeEntries (100000));
    for (auto& e : entries)
        e.path = "/nowhere/twh-bench" + e.path;
    const auto read = readOf (entries);
    double largestTurnMs = 0.0;
    int largestTurnParts = 0, turns = 0, answers = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        p.panel->clearPlaylist();
        test::runPostedMessages();
        state.ResumeTiming();
        p.panel->replaceEntries (PlaylistFile::ReadResult (read));
        turns = 0;
        while (p.panel->measurements.analyser.isBusy() || p.panel->measurements.hasUnasked())
        {
            const auto partsBefore = p.panel->measurements.analyser.deliveryTurnsTaken();
            const auto start = test::threadCpuMs();
            const auto ran = oneTurnOfTheMessageLoop();
            const auto turnMs = test::threadCpuMs() - start;
            if (! ran)
            {
                juce::Thread::sleep (1);
                continue;
            }
            ++turns;
            if (turnMs > largestTurnMs)
            {
                largestTurnMs = turnMs;
                largestTurnParts = p.panel->measurements.analyser.deliveryTurnsTaken() - partsBefore;
            }
        }
        state.PauseTiming();
        answers = 0;   // an unread file's entry shows "--:--"
        for (int i = 0; i < p.panel->getNumEntries(); ++i)
            answers += p.panel->getEntry (i).durationText == "--:--" ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["largestTurnMs"] = largestTurnMs;
    state.counters["largestTurnParts"] = largestTurnParts;
    state.counters["turns"] = turns;
    state.counters["answers"] = answers;
}
BENCHMARK (playlistHundredThousandAnswers)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();

// The loader's worker: the guarded read, the parse and a path check per track.
void playlistFileReadTenThousand (benchmark::State& state)
{
    const BenchFolder tracks ("track", 10000);
    auto entries = makeEntries (10000);
    for (int i = 0; i < entries.size(); ++i)
        entries.getReference (i).path = tracks.paths[i];
    const auto file = tracks.folder.getFile().getChildFile ("set.twhpl");
    if (! PlaylistFile::write (file, entries))
    {
        state.SkipWithError ("could not write the playlist");
        return;
    }
    for (auto _ : state)
    {
        const auto read = PlaylistFile::read (file);
        if (read.entries.size() != 10000)
            state.SkipWithError ("the playlist did not read back whole");
        benchmark::DoNotOptimize (read.entries.size());
    }
}
BENCHMARK (playlistFileReadTenThousand)->Unit (benchmark::kMillisecond)->UseRealTime();
}   // namespace
